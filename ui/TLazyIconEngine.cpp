/*
 * Postpones making an icon until it is first needed, then keeps it for all copies.
 */
#include "ui/TLazyIconEngine.h"

#include <utility>

TLazyIconEngine::TLazyIconEngine(std::function<QIcon()> make)
    : FMade(std::make_shared<TMade>(TMade{std::move(make), std::nullopt}))
{}

const QIcon& TLazyIconEngine::Current()
{
    if (!FMade->Icon)
        FMade->Icon = FMade->Make();
    return *FMade->Icon;
}

QIconEngine* TLazyIconEngine::clone() const
{
    // Copies the shared pointer, so whichever copy is used first makes the icon for all.
    return new TLazyIconEngine(*this);
}

QString TLazyIconEngine::key() const
{
    return QStringLiteral("TLazyIconEngine");
}

bool TLazyIconEngine::isNull()
{
    return Current().isNull();
}
