// run_hidden with a time limit and a cancel flag: a helper that never answers
// is ended, and its caller learns why.
#include "ffmpeg/tools/tool_processes.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/child_processes.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(LimitedRun, FinishedChildGivesItsOutputAndStatus) {
    const auto run = run_hidden("/bin/sh", {"-c", "printf 'one two'; printf noise >&2; exit 3"}, {.time_limit = 60s});
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exit_code, 3);
    EXPECT_EQ(run->stdout_bytes, "one two");
    EXPECT_EQ(run->stderr_bytes, "noise");
    EXPECT_FALSE(run->timed_out);
    EXPECT_FALSE(run->cancelled);
}

TEST(LimitedRun, ChildThatOverrunsIsStopped) {
    const auto started = Clock::now();
    const auto run = run_hidden("/bin/sh", {"-c", "printf partial; exec sleep 600"}, {.time_limit = 300ms});
    ASSERT_TRUE(run) << run.error();
    EXPECT_TRUE(run->timed_out);
    EXPECT_FALSE(run->cancelled);
    EXPECT_EQ(run->exit_code, 128 + 9);
    EXPECT_EQ(run->stdout_bytes, "partial");
    // Far below the child's own ten minutes: the limit ended it.
    EXPECT_LT(Clock::now() - started, 60s);
    EXPECT_TRUE(test::child_pids().empty());
}

// A grandchild that keeps the child's pipes open must not hold the run: the
// child's own output is all there once it has gone.
TEST(LimitedRun, EndsWithTheChildWhileAGrandchildHoldsItsPipes) {
    const auto run = run_hidden("/bin/sh", {"-c", "sleep 600 & echo $!; printf noise >&2"}, {.time_limit = 600s});
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_FALSE(run->timed_out);
    EXPECT_EQ(run->stderr_bytes, "noise");
    const pid_t grandchild = std::stoi(run->stdout_bytes);
    EXPECT_EQ(::kill(grandchild, 0), 0) << "the grandchild ended first, so nothing was shown";
    ::kill(grandchild, SIGKILL);
}

TEST(LimitedRun, QuickChildDoesNotWaitForTheLimit) {
    const auto started = Clock::now();
    const auto run = run_hidden("/bin/true", {}, {.time_limit = 600s});
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_FALSE(run->timed_out);
    EXPECT_LT(Clock::now() - started, 60s);
}

TEST(LimitedRun, MissingProgramIsAnError) {
    const auto run = run_hidden("/nonexistent/ffmpeg", {"-encoders"}, {.time_limit = 60s});
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().find("/nonexistent/ffmpeg"), std::string::npos) << run.error();
}

// A child that writes nothing and never ends, cancelled from another thread
// while the caller waits; and a flag raised before the start.
TEST(LimitedRun, CancelEndsASilentChild) {
    for (const auto delay : {0ms, 200ms}) {
        const CancelFlag cancel = make_cancel_flag();
        if (delay == 0ms) cancel->store(true);
        std::jthread canceller([&] {
            std::this_thread::sleep_for(delay);
            cancel->store(true);
        });
        const auto started = Clock::now();
        const auto run = run_hidden("/bin/sleep", {"600"}, {.time_limit = std::nullopt, .cancel_flag = cancel});
        ASSERT_TRUE(run) << run.error();
        EXPECT_TRUE(run->cancelled) << "delay " << delay.count();
        EXPECT_FALSE(run->timed_out);
        EXPECT_EQ(run->exit_code, 128 + 9);
        EXPECT_LT(Clock::now() - started, 30s);
        EXPECT_TRUE(test::child_pids().empty());
    }
}

}  // namespace
}  // namespace vantrel
