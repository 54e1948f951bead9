/*
 * Builds the data for one tray icon, with a callback message derived from its id and a tip flag
 * only when there is text.
 */
#include "ui/TNotifyIconData.h"

#include "ui/TrayDispatch.h"

namespace {

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

std::string CutTip(const std::string& tip)
{
    if (tip.size() <= TNotifyIconData::MaxTipLength)
        return tip;
    std::size_t end = TNotifyIconData::MaxTipLength;
    // tip[end] is the first byte dropped. If it continues a character, the cut moves back to that
    // character's first byte, so the character goes as a whole.
    while (end > 0 && IsUtf8Continuation(tip[end]))
        --end;
    return tip.substr(0, end);
}

} // namespace

TNotifyIconData MakeNotifyIconData(std::uint32_t id, const std::string& tip, std::vector<TIconImage> icon)
{
    TNotifyIconData data;
    data.Id = id;
    data.Flags = NotifyFlag::Message | NotifyFlag::Icon;
    data.CallbackMessage = TrayUserMessage + id;
    data.Icon = std::move(icon);
    if (!tip.empty())
    {
        data.Flags |= NotifyFlag::Tip;
        data.Tip = CutTip(tip);
    }
    return data;
}
