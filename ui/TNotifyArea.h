#pragma once

#include "ui/TNotifyIconData.h"

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QString;

// One icon in the desktop's notification area. The layer reports the icon's mouse messages
// through the callback as a window would: (data.CallbackMessage, id, mouse message) -> result.
class TNotifyArea
{
public:
    using TCallback =
        std::function<std::intptr_t(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;

    virtual ~TNotifyArea() = default;

    // A host that can show icons is running now.
    virtual bool IsAvailable() const = 0;
    // Adds, changes or removes the icon; true when the host accepted it.
    virtual bool Notify(TNotifyMessage message, const TNotifyIconData& data) = 0;
    virtual void SetCallback(TCallback callback) = 0;
    // The icon's menu, for a host that opens it by itself on a right click (a StatusNotifierItem
    // host reads it over D-Bus); null for none. Not owned.
    virtual void SetMenu(QMenu* menu) = 0;
};

// The layer of this platform, or the null one where there is none, for the program of this
// readable name (a host may show it beside the icon).
std::unique_ptr<TNotifyArea> CreateNotifyArea(const QString& programName);
