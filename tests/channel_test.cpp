/*
 * Exercises the sender and receiver pair that make_channel returns. Values queued by a sender come
 * out in order, and the channel counts as closed only when no sender is left and the queue is
 * empty. Closing the receiver works the other way and makes later sends fail. The last test joins
 * these rules by draining four threads until closure ends the loop.
 */
#include "channel.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(Channel, DeliversInOrderAndPollsWithoutWaiting) {
    auto [sender, receiver] = make_channel<int>();
    EXPECT_FALSE(receiver.try_receive().has_value());
    EXPECT_TRUE(sender.send(1));
    EXPECT_TRUE(sender.send(2));
    EXPECT_EQ(receiver.try_receive(), 1);
    EXPECT_EQ(receiver.try_receive(), 2);
    EXPECT_FALSE(receiver.try_receive().has_value());
    EXPECT_FALSE(receiver.is_closed());
}

TEST(Channel, ClosedWhenAllSendersGoneAndDrained) {
    auto [sender, receiver] = make_channel<int>();
    {
        auto second = sender;
        second.send(7);
    }
    // The copy is gone with its block, but the original sender still keeps the channel open.
    EXPECT_FALSE(receiver.is_closed());
    { auto gone = std::move(sender); }
    EXPECT_FALSE(receiver.is_closed()) << "a value is still queued";
    EXPECT_EQ(receiver.try_receive(), 7);
    EXPECT_TRUE(receiver.is_closed());
    EXPECT_FALSE(receiver.receive_for(std::chrono::seconds(5)).has_value()) << "must not wait on a closed channel";
}

TEST(Channel, SendFailsOnceReceiverDropped) {
    auto [sender, receiver] = make_channel<std::string>();
    EXPECT_TRUE(sender.receiver_alive());
    receiver.close();
    EXPECT_FALSE(sender.receiver_alive());
    EXPECT_FALSE(sender.send("late"));
}

TEST(Channel, ManySendersOneReceiverLoseNothing) {
    auto [sender, receiver] = make_channel<int>();
    constexpr int threads = 4;
    constexpr int per_thread = 2000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each thread owns a copy of the sender, which goes away with it. The values never
        // overlap: thread 1 sends 2000 to 3999.
        workers.emplace_back([s = sender, t] {
            for (int i = 0; i < per_thread; ++i) s.send(t * per_thread + i);
        });
    }
    { auto drop = std::move(sender); }
    long long sum = 0;
    int count = 0;
    // Ends only because the original sender was moved into a block and destroyed above; while it
    // lived, the channel would never close.
    while (!receiver.is_closed()) {
        if (auto value = receiver.receive_for(std::chrono::milliseconds(100))) {
            sum += *value;
            ++count;
        }
    }
    for (auto& worker : workers) worker.join();
    // With n = 8000 the values are 0 to 7999, so the sum is 31996000. A lost or repeated value
    // changes the count or the sum.
    const long long n = threads * per_thread;
    EXPECT_EQ(count, n);
    EXPECT_EQ(sum, n * (n - 1) / 2);
}

}  // namespace
}  // namespace vantrel
