#pragma once

#include "ui/TNotifyArea.h"

#include <memory>
#include <vector>

// A notification area for tests without a tray host: records each request and lets the test
// press the icon as the desktop would.
class TRecordingNotifyArea final : public TNotifyArea
{
public:
    struct TCall
    {
        TNotifyMessage Message;
        TNotifyIconData Data;
    };

    explicit TRecordingNotifyArea(bool available = true) : Available(available) {}

    bool IsAvailable() const override { return Available; }
    bool Notify(TNotifyMessage message, const TNotifyIconData& data) override
    {
        Calls->push_back({message, data});
        if (message == TNotifyMessage::Add)
            Present = Available;
        else if (message == TNotifyMessage::Delete)
            Present = false;
        return Available;
    }
    void SetCallback(TCallback callback) override { FCallback = std::move(callback); }
    void SetMenu(QMenu* menu) override { Menu = menu; }

    // Sends the icon's callback with one mouse message; returns the window's result.
    std::intptr_t Press(std::intptr_t mouseMessage)
    {
        const TNotifyIconData data = Calls->empty() ? TNotifyIconData{} : Calls->back().Data;
        return FCallback(data.CallbackMessage, data.Id, mouseMessage);
    }

    int Count(TNotifyMessage message) const
    {
        int count = 0;
        for (const TCall& call : *Calls)
            count += call.Message == message ? 1 : 0;
        return count;
    }

    bool Available;
    bool Present = false;
    QMenu* Menu = nullptr;
    // Shared, so that a test can read it after the icon has destroyed its layer.
    std::shared_ptr<std::vector<TCall>> Calls = std::make_shared<std::vector<TCall>>();

private:
    TCallback FCallback;
};
