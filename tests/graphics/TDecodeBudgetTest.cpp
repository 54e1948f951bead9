#include "graphics/TDecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Many threads reserving at once never hold more than the capacity together, and all finish.
TEST(DecodeBudget, ConcurrentReservationsStayWithinTheCapacity)
{
    TDecodeBudget budget(100);
    std::atomic<std::int64_t> held{0}, peak{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
            {
                const std::int64_t cost = 10 + (t * 7 + i) % 50;
                const TDecodeBudget::TReservation reservation = budget.Reserve(cost);
                const std::int64_t now = held += cost;
                std::int64_t seen = peak;
                while (now > seen && !peak.compare_exchange_weak(seen, now))
                {}
                held -= cost;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_LE(peak, 100);
    EXPECT_GT(peak, 50); // they did run side by side
    EXPECT_EQ(budget.InUse(), 0);
}

// A reservation moved on keeps its bytes until its last owner goes; one over the capacity waits
// for the whole budget instead of for ever.
TEST(DecodeBudget, ReservationsAreGivenBackOnce)
{
    TDecodeBudget budget(100);
    EXPECT_TRUE(budget.Fits(100));
    EXPECT_FALSE(budget.Fits(101));
    {
        TDecodeBudget::TReservation a = budget.Reserve(60);
        TDecodeBudget::TReservation b = std::move(a);
        EXPECT_EQ(budget.InUse(), 60);
        a = budget.Reserve(40);
        EXPECT_EQ(budget.InUse(), 100);
        std::thread waiter([&] { EXPECT_EQ(budget.Reserve(1000).Bytes(), 100); });
        a.Release();
        b = {};
        waiter.join();
    }
    EXPECT_EQ(budget.InUse(), 0);
}

// A long list's thumbnails leave its decodes less room, never less than the minimum, and never
// make a picture that fits the capacity too large.
TEST(DecodeBudget, WhatTheListKeepsBeyondItsAllowanceLeavesLessRoom)
{
    constexpr std::int64_t MB = std::int64_t{1} << 20;
    TDecodeBudget budget(100 * MB);
    budget.SetKept(TDecodeBudget::KeptAllowance + 50 * MB);
    TDecodeBudget::TReservation held = budget.Reserve(40 * MB);
    EXPECT_FALSE(budget.TryGrow(held, 20 * MB));
    EXPECT_TRUE(budget.TryGrow(held, 10 * MB));
    held.Release();
    EXPECT_TRUE(budget.Fits(100 * MB));
    EXPECT_EQ(budget.Reserve(100 * MB).Bytes(), 50 * MB); // alone, within the room
    budget.SetKept(TDecodeBudget::KeptAllowance + 90 * MB);
    EXPECT_EQ(budget.Reserve(100 * MB).Bytes(), TDecodeBudget::MinimumRoom);
    budget.SetKept(0);
    EXPECT_EQ(budget.Reserve(100 * MB).Bytes(), 100 * MB);
}
