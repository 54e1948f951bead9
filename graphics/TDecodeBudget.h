#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// The memory every decode in the process shares: before a picture is decoded, its cost (the
// file's bytes, the pixels made, the decoder's own working memory) is reserved here, so the
// intake's workers and the wallpaper change together never hold more than the capacity. A
// decode that cannot fit even alone is refused; others wait until enough is given back.
class TDecodeBudget
{
public:
    // The program's own 50 MB and the thumbnails of a 2,000-entry list (60 MB) beside it keep the
    // process within 300 MB while it decodes: two progressive 24-megapixel photos at a time.
    static constexpr std::int64_t DefaultCapacity = std::int64_t{176} << 20;

    // Bytes held from a budget, given back when it goes.
    class TReservation
    {
    public:
        TReservation() = default;
        TReservation(TReservation&& other) noexcept;
        TReservation& operator=(TReservation&& other) noexcept;
        ~TReservation() { Release(); }
        TReservation(const TReservation&) = delete;
        TReservation& operator=(const TReservation&) = delete;

        std::int64_t Bytes() const { return FBytes; }
        void Release();
        // Gives back part of what is held (at most all of it).
        void Release(std::int64_t bytes);

    private:
        friend class TDecodeBudget;
        TReservation(TDecodeBudget* budget, std::int64_t bytes) : FBudget(budget), FBytes(bytes) {}
        TDecodeBudget* FBudget = nullptr;
        std::int64_t FBytes = 0;
    };

    // Where a decoder worker keeps the program's budget: reservations are asked of the program,
    // so that its workers together hold no more than one budget.
    class TBroker
    {
    public:
        virtual ~TBroker() = default;
        virtual void Reserve(std::int64_t bytes) = 0; // waits until granted
        virtual bool TryGrow(std::int64_t more) = 0;
        virtual void GiveBack(std::int64_t bytes) = 0;
    };

    explicit TDecodeBudget(std::int64_t capacity = DefaultCapacity) : FCapacity(capacity) {}
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

    // The budget of this process, shared by every decoder.
    static TDecodeBudget& Shared();

    // What the list keeps beside the decodes without taking from them: about 2,000 thumbnails.
    static constexpr std::int64_t KeptAllowance = std::int64_t{40} << 20;
    // The least room a long list leaves the decodes.
    static constexpr std::int64_t MinimumRoom = std::int64_t{32} << 20;

    std::int64_t Capacity() const { return FCapacity; }
    // The memory the process keeps besides its decodes (the list's thumbnails). What is kept
    // beyond KeptAllowance is taken from the room decodes are given, down to MinimumRoom, so that
    // a long list and its intake stay within the same peak; only the room shrinks, so a picture
    // that fits the capacity is still decoded, alone if need be.
    void SetKept(std::int64_t bytes);
    // Whether a decode of this cost can ever run.
    bool Fits(std::int64_t bytes) const { return bytes <= FCapacity; }
    // Waits until `bytes` are free and holds them. The caller asks Fits() first: a cost over the
    // room is capped to it, so it waits for the whole room instead of for ever.
    TReservation Reserve(std::int64_t bytes);
    // Adds `more` bytes to a reservation of this budget if they are free now; never waits, so a
    // decode that holds some bytes never waits for others while holding them.
    bool TryGrow(TReservation& reservation, std::int64_t more);
    // What is held now, for measuring.
    std::int64_t InUse() const;
    // From now on the bytes are the broker's to grant (null: this budget's own again).
    void SetBroker(TBroker* broker) { FBroker = broker; }

private:
    void GiveBack(std::int64_t bytes);
    // The room decodes are given now; FLock held.
    std::int64_t Room() const;

    const std::int64_t FCapacity;
    std::int64_t FKept = 0;
    mutable std::mutex FLock;
    std::condition_variable FRoom;
    std::int64_t FInUse = 0;
    TBroker* FBroker = nullptr;
};
