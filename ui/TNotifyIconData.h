#pragma once

#include "ui/TIconImage.h"

#include <cstdint>
#include <string>
#include <vector>

enum class TNotifyMessage : std::uint32_t
{
    Add = 0,
    Modify = 1,
    Delete = 2
};

namespace NotifyFlag {
constexpr std::uint32_t Message = 1;
constexpr std::uint32_t Icon = 2;
constexpr std::uint32_t Tip = 4;
} // namespace NotifyFlag

// What the notification area needs to show, change or remove one icon.
struct TNotifyIconData
{
    static constexpr std::size_t MaxTipLength = 63; // the shell's tip buffer holds 64 with the zero

    std::uint32_t Id = 0;
    std::uint32_t Flags = 0;
    std::uint32_t CallbackMessage = 0;
    std::vector<TIconImage> Icon; // empty: the system's logo icon
    std::string Tip;              // UTF-8; only meaningful with NotifyFlag::Tip
};

// The data for icon `id`: the callback message is the window's user message + id; a longer tip
// is cut to the limit on a character boundary.
TNotifyIconData MakeNotifyIconData(std::uint32_t id, const std::string& tip, std::vector<TIconImage> icon);
