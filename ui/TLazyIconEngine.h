#pragma once

#include "ui/TForwardingIconEngine.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <optional>

// An icon made when it is first drawn or measured, not when it is handed out; copies share the
// one made.
class TLazyIconEngine final : public TForwardingIconEngine
{
public:
    explicit TLazyIconEngine(std::function<QIcon()> make);

    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

protected:
    const QIcon& Current() override;

private:
    struct TMade
    {
        std::function<QIcon()> Make;
        std::optional<QIcon> Icon;
    };

    std::shared_ptr<TMade> FMade;
};
