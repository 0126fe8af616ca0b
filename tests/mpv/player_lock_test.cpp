/*
 * Checks that PlayerLock admits one holder at a time, and that an exception leaving a hold makes
 * the lock unusable for later holders.
 */
#include "mpv/player_lock.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PlayerLock, HoldersTakeTurns) {
    PlayerLock lock;
    int counter = 0;
    auto add = [&] {
        for (int i = 0; i < 10000; ++i) {
            PlayerLock::Held held(lock);
            ASSERT_TRUE(held.usable());
            // A plain int on purpose: without mutual exclusion the two threads would lose
            // additions and miss 20000.
            ++counter;
        }
    };
    std::thread other(add);
    add();
    other.join();
    EXPECT_EQ(counter, 20000);
}

TEST(PlayerLock, AHolderLeavingByAnExceptionMakesItUnusable) {
    PlayerLock lock;
    {
        PlayerLock::Held held(lock);
        EXPECT_TRUE(held.usable());
    }
    try {
        PlayerLock::Held held(lock);
        throw std::runtime_error("failed half way");
    } catch (const std::runtime_error&) {
    }
    PlayerLock::Held later(lock);
    EXPECT_FALSE(later.usable());
}

TEST(PlayerLock, AnExceptionAlreadyInFlightDoesNotCount) {
    PlayerLock lock;
    struct TakesLockWhileUnwinding {
        PlayerLock& lock;
        // This hold begins and ends while "unrelated" is unwinding, so a mere check for an
        // exception in flight would wrongly mark the lock.
        ~TakesLockWhileUnwinding() { PlayerLock::Held held(lock); }
    };
    try {
        TakesLockWhileUnwinding guard{lock};
        throw std::runtime_error("unrelated");
    } catch (const std::runtime_error&) {
    }
    PlayerLock::Held later(lock);
    EXPECT_TRUE(later.usable());
}

}  // namespace
}  // namespace vantrel
