/*
 * Implements CreateNotifyArea by handing the caller a new TNullNotifyArea to own.
 */
#include "ui/TNullNotifyArea.h"

std::unique_ptr<TNotifyArea> CreateNotifyArea()
{
    return std::make_unique<TNullNotifyArea>();
}
