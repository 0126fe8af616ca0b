/*
 * Runs real programs through run_with_time_limit and checks the captured output, exit status and
 * timed_out flag, or the error text when the program cannot start. The tests share no state.
 */
#include "ffmpeg/tools/time_limited_run.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel {
namespace {

using namespace std::chrono_literals;

TEST(RunWithTimeLimit, FinishedChildGivesItsOutputAndStatus) {
    const auto run = run_with_time_limit("/bin/sh", {"-c", "printf 'one two'; printf noise >&2; exit 3"}, 60s);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exit_code, 3);
    EXPECT_EQ(run->stdout_bytes, "one two");  // standard error is discarded
    EXPECT_FALSE(run->timed_out);
}

TEST(RunWithTimeLimit, ChildThatOverrunsIsStopped) {
    const auto started = std::chrono::steady_clock::now();
    // The exec makes sleep replace the shell, so the process that is stopped is the one holding
    // the output pipe. A separate sleep could outlive the shell and keep the pipe open.
    const auto run = run_with_time_limit("/bin/sh", {"-c", "printf partial; exec sleep 600"}, 300ms);
    ASSERT_TRUE(run) << run.error();
    EXPECT_TRUE(run->timed_out);
    // A child ended by a signal reports 128 plus its number, and SIGKILL is 9, so 137.
    EXPECT_EQ(run->exit_code, 128 + 9);
    EXPECT_EQ(run->stdout_bytes, "partial");
    // Far below the child's own ten minutes: the limit ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

TEST(RunWithTimeLimit, QuickChildDoesNotWaitForTheLimit) {
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_with_time_limit("/bin/true", {}, 600s);
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_FALSE(run->timed_out);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
}

TEST(RunWithTimeLimit, MissingProgramIsAnError) {
    const auto run = run_with_time_limit("/nonexistent/ffmpeg", {"-encoders"}, 60s);
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().find("/nonexistent/ffmpeg"), std::string::npos) << run.error();
}

}  // namespace
}  // namespace vantrel
