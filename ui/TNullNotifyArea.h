#pragma once

#include "ui/TNotifyArea.h"

// Where the platform has no notification area: every request is refused.
class TNullNotifyArea final : public TNotifyArea
{
public:
    bool IsAvailable() const override { return false; }
    bool Notify(TNotifyMessage, const TNotifyIconData&) override { return false; }
    void SetCallback(TCallback) override {}
    void SetMenu(QMenu*) override {}
};
