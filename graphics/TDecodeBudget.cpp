/*
 * Keeps one running total of reserved bytes under a lock. Reserve and TryGrow add to it and hand
 * the amount to a move-only reservation, whose release subtracts it again and wakes the waiters.
 * With a broker set, the broker decides instead of the room, and the total here only records what
 * was granted.
 */
#include "graphics/TDecodeBudget.h"

#include <algorithm>
#include <utility>

TDecodeBudget::TReservation::TReservation(TReservation&& other) noexcept
    : FBudget(std::exchange(other.FBudget, nullptr)), FBytes(std::exchange(other.FBytes, 0))
{}

TDecodeBudget::TReservation& TDecodeBudget::TReservation::operator=(TReservation&& other) noexcept
{
    if (this != &other)
    {
        // What this one held goes back first, or its bytes would stay counted for ever.
        Release();
        FBudget = std::exchange(other.FBudget, nullptr);
        FBytes = std::exchange(other.FBytes, 0);
    }
    return *this;
}

void TDecodeBudget::TReservation::Release(std::int64_t bytes)
{
    bytes = std::clamp<std::int64_t>(bytes, 0, FBytes);
    if (FBudget != nullptr && bytes > 0)
        FBudget->GiveBack(bytes);
    FBytes -= bytes;
}

void TDecodeBudget::TReservation::Release()
{
    if (FBudget != nullptr)
        FBudget->GiveBack(FBytes);
    FBudget = nullptr;
    FBytes = 0;
}

TDecodeBudget& TDecodeBudget::Shared()
{
    static TDecodeBudget budget;
    return budget;
}

std::int64_t TDecodeBudget::Room() const
{
    const std::int64_t floor = std::min(MinimumRoom, FCapacity);
    // With 176 MB of capacity, 100 MB kept leaves 176 - (100 - 40) = 116 MB; 200 MB kept would
    // leave 16, so the 32 MB floor applies.
    return std::clamp(FCapacity - std::max<std::int64_t>(0, FKept - KeptAllowance), floor, FCapacity);
}

void TDecodeBudget::SetKept(std::int64_t bytes)
{
    {
        const std::lock_guard lock(FLock);
        FKept = bytes;
    }
    FRoom.notify_all();
}

TDecodeBudget::TReservation TDecodeBudget::Reserve(std::int64_t bytes)
{
    if (FBroker != nullptr)
    {
        // The program's budget gives the room; whatever it holds back, the whole is given back.
        bytes = std::clamp<std::int64_t>(bytes, 0, FCapacity);
        // Asked before FLock is taken, so a long wait for the grant does not block other threads'
        // releases.
        FBroker->Reserve(bytes);
        const std::lock_guard lock(FLock);
        FInUse += bytes;
        return TReservation(this, bytes);
    }
    std::unique_lock lock(FLock);
    FRoom.wait(lock, [&] {
        // Capped anew at each wake-up, since SetKept may have shrunk the room meanwhile; a cap
        // once applied stays, even if the room grows again.
        bytes = std::clamp<std::int64_t>(bytes, 0, Room());
        return FInUse + bytes <= Room();
    });
    FInUse += bytes;
    return TReservation(this, bytes);
}

bool TDecodeBudget::TryGrow(TReservation& reservation, std::int64_t more)
{
    if (more <= 0)
        return true;
    if (FBroker != nullptr && (reservation.FBudget != this || !FBroker->TryGrow(more)))
        return false;
    const std::lock_guard lock(FLock);
    if (reservation.FBudget != this || (FBroker == nullptr && FInUse + more > Room()))
        return false;
    FInUse += more;
    reservation.FBytes += more;
    return true;
}

std::int64_t TDecodeBudget::InUse() const
{
    const std::lock_guard lock(FLock);
    return FInUse;
}

void TDecodeBudget::GiveBack(std::int64_t bytes)
{
    if (FBroker != nullptr)
        FBroker->GiveBack(bytes);
    {
        const std::lock_guard lock(FLock);
        FInUse -= bytes;
    }
    // All are woken because waiters need different amounts, and the one that now fits may not be
    // the first.
    FRoom.notify_all();
}
