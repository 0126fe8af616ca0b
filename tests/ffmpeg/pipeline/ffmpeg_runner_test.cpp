/*
 * Checks that an FFmpeg run turns the tool's output into progress messages, failure texts and
 * prompt cancellation. Exact fractions and error texts are checked against a small helper program
 * whose first argument picks its behaviour; real encodes, disk errors and cancels use the system
 * FFmpeg. A run blocks until its process ends, so most tests start it directly and read the
 * channel afterwards, while the cancel tests put it on another thread and raise a shared flag.
 * Those tests find FFmpeg by listing this program's children, so no other child may be alive at
 * that time. The parsing, fraction, cause and tail helpers are also tested on their own, without a
 * process.
 */
#include "ffmpeg/pipeline/ffmpeg_runner.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <expected>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/pipeline/ffmpeg_failure.h"
#include "platform/system_queries.h"
#include "support/child_processes.h"
#include "support/helper_program.h"
#include "support/media_generator.h"
#include "support/scoped_stdin.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

// Handed to the runs and expected back unchanged in the status of the progress messages.
constexpr const char* STATUS = "Pass 2/2 encoding (libx264)...";
// The runner ends FFmpeg within 50 ms of a cancel; the rest is room for a
// loaded machine running the sanitized build.
constexpr auto CANCEL_TIME_LIMIT = 5s;

// The first argument selects what this program does: "progress" takes the lines to print, "fail" a
// line count and an exit code, and "stdin-at-eof" nothing more.
fs::path fake_ffmpeg() { return test::helper_program("fake_ffmpeg_runner"); }

// Everything the run sent, in order; any message other than JobProgress
// fails the test, since the runner sends no terminal message.
std::vector<JobProgress> drain_progress(Receiver<JobEvent>& events) {
    std::vector<JobProgress> progress;
    // Takes only what is already queued and does not wait, so call it after the run has returned;
    // earlier it could stop short of the later messages.
    while (auto event = events.try_receive()) {
        if (auto* message = std::get_if<JobProgress>(&*event))
            progress.push_back(*message);
        else
            ADD_FAILURE() << "the runner sent a message other than JobProgress";
    }
    return progress;
}

// Drops the status texts so that a whole run can be compared with a plain list of numbers.
std::vector<float> fractions(const std::vector<JobProgress>& progress) {
    std::vector<float> result;
    for (const auto& message : progress) result.push_back(message.fraction);
    return result;
}

using test::child_pids;

// Waits for this program's one child to appear.
std::optional<pid_t> wait_for_single_child() {
    // Polls every 10 ms for at most 10 s. The steady clock keeps a change of the system time from
    // stretching or cutting the wait.
    for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
        // Exactly one child is required: with two there would be no telling which is FFmpeg, so
        // the loop goes on and ends in nullopt.
        if (auto pids = child_pids(); pids.size() == 1) return pids.front();
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

// Signal 0 delivers nothing and only asks whether the pid exists. An ended but unreaped child
// still exists, so ESRCH also shows that the runner has waited for it; EPERM would mean a live
// process and counts as not gone.
bool process_gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

std::vector<std::string> lavfi_encode_args(const std::string& source, const fs::path& output) {
    // The order matters to callers: index 2 is the first place after the general flags and before
    // the input, where they insert "-re". The output path must stay last, and "-y" keeps FFmpeg
    // from asking before it overwrites a file.
    return {"-y", "-hide_banner", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "ultrafast", output.string()};
}

// --- with a stand-in for exact output -------------------------------------------------

struct ProgressCase {
    // Also becomes the last part of the test's name, so it may hold only letters and digits and
    // must be unique within the suite.
    const char* name;
    // Passed one per argument, so an entry can hold characters such as a trailing carriage return.
    std::vector<std::string> stdout_lines;
    double duration_secs;
    // One fraction for each message, in order; a line that yields no message has no entry here.
    std::vector<float> expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failed case would be described
// by the raw bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.name; }

class RunnerProgress : public testing::TestWithParam<ProgressCase> {};

TEST_P(RunnerProgress, SendsAFractionForEachOutputTimeLine) {
    const auto& c = GetParam();
    auto [sender, receiver] = make_channel<JobEvent>();
    std::vector<std::string> args{"progress"};
    // The lines follow the mode word, each as an argument of its own.
    args.insert(args.end(), c.stdout_lines.begin(), c.stdout_lines.end());

    auto result = run_ffmpeg(fake_ffmpeg(), args, c.duration_secs, make_cancel_flag(), sender, STATUS);

    ASSERT_TRUE(result.has_value()) << result.error();
    // The run has returned, so the messages it sent are all in the queue by now.
    const auto progress = drain_progress(receiver);
    // Pointwise compares the lengths as well as the pairs, so a surplus or lost message fails too.
    // FloatEq allows the rounding of the division.
    EXPECT_THAT(fractions(progress), testing::Pointwise(testing::FloatEq(), c.expected));
    for (const auto& message : progress) EXPECT_EQ(message.status, STATUS);
}

// In the first case 500000 us of 2 s gives 0.25 and 1000000 us gives 0.5, even with a carriage
// return at the end; the out_time_ms and out_time lines between them add no message. In the second
// the 0.05 s duration counts as 0.1 s: 5000 us gives 0.05, 99000 us gives 0.99, and 200000 us
// would give 2.0 but is held at 0.99. A negative time still sends a message, with fraction 0.
INSTANTIATE_TEST_SUITE_P(
    StandIn, RunnerProgress,
    testing::Values(
        ProgressCase{"OtherKeysAndNotANumberAreIgnored",
                     {"frame=0", "out_time_us=N/A", "out_time_ms=N/A", "progress=continue", "out_time_us=500000",
                      "out_time_ms=1000000", "out_time=00:00:01.000000", "out_time_us=abc", "out_time_us=1000000\r",
                      "progress=end"},
                     2.0,
                     {0.25f, 0.5f}},
        ProgressCase{"ShortDurationUsesAFloorOfATenthAndCapsBelowOne",
                     {"out_time_us=5000", "out_time_us=99000", "out_time_us=200000"},
                     0.05,
                     {0.05f, 0.99f, 0.99f}},
        ProgressCase{"TimeBeforeTheStartCountsAsZero", {"out_time_us=-23220", "out_time_us=0"}, 3.0, {0.0f, 0.0f}},
        ProgressCase{"NoProgressLinesNoMessages", {"progress=end"}, 3.0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // How many numbered lines the helper program writes to standard error before it exits.
    int stderr_lines;
    int exit_code;
    // The whole error text, compared exactly, including the newline after the exit code.
    std::string expected;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// "{prefix}{first}\n...\n{prefix}{last}"
std::string numbered_lines(std::string_view prefix, int first, int last) {
    std::string text;
    // The newline goes before each line but the first, so the text has none at its end; a range
    // with last below first gives an empty string. The prefix is copied into a std::string because
    // a string_view cannot be joined with +.
    for (int i = first; i <= last; ++i) text += (i > first ? "\n" : "") + std::string(prefix) + std::to_string(i);
    return text;
}

// Matches the wording and the numbering from 1 that the helper program uses in its "fail" mode.
std::string stderr_lines(int first, int last) { return numbered_lines("stderr line ", first, last); }

class RunnerFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RunnerFailure, ReportsTheExitCodeAndTheLastTwelveLinesOfStandardError) {
    const auto& c = GetParam();
    auto [sender, receiver] = make_channel<JobEvent>();

    auto result = run_ffmpeg(fake_ffmpeg(), {"fail", std::to_string(c.stderr_lines), std::to_string(c.exit_code)}, 1.0,
                             make_cancel_flag(), sender, STATUS);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.expected);
}

// With 30 lines the last twelve start at 30 - 12 + 1 = 19. Exactly 12 lines are kept whole, from
// 1. With no lines at all the text still ends in the newline that follows the exit code.
INSTANTIATE_TEST_SUITE_P(
    StandIn, RunnerFailure,
    testing::Values(FailureCase{"ThirtyLinesKeepTheLastTwelve", 30, 1, "FFmpeg exited with code 1\n" + stderr_lines(19, 30)},
                    FailureCase{"FewLinesAreAllKept", 3, 7, "FFmpeg exited with code 7\n" + stderr_lines(1, 3)},
                    FailureCase{"NoStandardError", 0, 1, "FFmpeg exited with code 1\n"},
                    FailureCase{"HighExitCode", 12, 255, "FFmpeg exited with code 255\n" + stderr_lines(1, 12)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunFfmpeg, StandardInputIsNotConnected) {
    // An FFmpeg that inherits a terminal reads keys from it, and from its own
    // process group would be stopped for touching the terminal.
    test::ScopedStdin stdin_with_keys("q\n");
    auto [sender, receiver] = make_channel<JobEvent>();
    // The helper program does the checking and the result carries its verdict. The keys placed on
    // this test's own standard input are what a child that inherited it would read instead of end
    // of file.
    auto result = run_ffmpeg(fake_ffmpeg(), {"stdin-at-eof"}, 1.0, make_cancel_flag(), sender, STATUS);
    EXPECT_TRUE(result.has_value()) << result.error();
}

TEST(RunFfmpeg, AProgramThatCannotStartIsReported) {
    TempDir dir;
    // The temporary channel lives until the end of the full expression, so its receiver is still
    // there while the run goes on; nobody reads from it.
    auto missing = run_ffmpeg(dir / "no such ffmpeg", {}, 1.0, make_cancel_flag(), make_channel<JobEvent>().first, STATUS);
    ASSERT_FALSE(missing.has_value());
    EXPECT_THAT(missing.error(), StartsWith("Failed to start FFmpeg: "));
    EXPECT_THAT(missing.error(), HasSubstr("No such file or directory"));

    // A directory exists but cannot be executed, which is a different failure from a path that is
    // not there. Only the common prefix is checked, not the system's wording.
    fs::create_directory(dir / "ffmpeg");
    auto directory = run_ffmpeg(dir / "ffmpeg", {}, 1.0, make_cancel_flag(), make_channel<JobEvent>().first, STATUS);
    ASSERT_FALSE(directory.has_value());
    EXPECT_THAT(directory.error(), StartsWith("Failed to start FFmpeg: "));
}

// --- with the real FFmpeg -----------------------------------------------------------

TEST(RunFfmpeg, RealEncodeReportsRisingFractionsBelowOneAndSucceeds) {
    TempDir dir;
    auto [sender, receiver] = make_channel<JobEvent>();
    const auto output = dir / "out.mp4";
    // Read at its own pace (-re), so FFmpeg reports several times on the way.
    auto args = lavfi_encode_args("testsrc2=size=160x120:rate=25:duration=1.5", output);
    // "-re" is an input option and works only ahead of the "-i" it belongs to; index 2 lies just
    // after "-hide_banner".
    args.insert(args.begin() + 2, "-re");

    // The duration equals that of the generated source, so the fractions cover the whole range.
    auto result = run_ffmpeg(test::system_ffmpeg(), args, 1.5, make_cancel_flag(), sender, STATUS);

    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_GT(fs::file_size(output), 0u);
    const auto progress = drain_progress(receiver);
    // Two messages are the least that lets the loop below compare one with the one before it.
    ASSERT_GE(progress.size(), 2u);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].status, STATUS);
        EXPECT_GE(progress[i].fraction, 0.0f);
        EXPECT_LE(progress[i].fraction, 0.99f);
        if (i > 0) {
            // Equal neighbours are allowed, because times near the end can all be held at 0.99.
            EXPECT_GE(progress[i].fraction, progress[i - 1].fraction) << "at message " << i;
        }
    }
    // Of 1.5 s, 0.6 is 0.9 s. The bound is loose because the last reported time need not reach the
    // full duration.
    EXPECT_GT(progress.back().fraction, 0.6f);
}

// The first line says what happened in plain words; the Part's text, with the
// tail of standard error, follows for a bug report.
void expect_reason_first(const std::expected<void, std::string>& result, const std::string& reason) {
    // A fatal check leaves only this function; the calling test goes on with its next statement.
    ASSERT_FALSE(result.has_value());
    const auto& text = result.error();
    EXPECT_EQ(text.substr(0, text.find('\n')), reason) << text;
    // If the text has no newline, npos + 1 wraps to 0 and the whole text is examined, so the check
    // fails with a message instead of throwing.
    EXPECT_THAT(text.substr(text.find('\n') + 1), StartsWith("FFmpeg exited with code ")) << text;
}

std::expected<void, std::string> run_real(const std::vector<std::string>& args) {
    // For runs expected to fail: the duration only scales progress, and the progress goes to a
    // channel nobody reads.
    return run_ffmpeg(test::system_ffmpeg(), args, 1.0, make_cancel_flag(), make_channel<JobEvent>().first, STATUS);
}

TEST(RunFfmpeg, RealFailuresSayTheirCauseFirst) {
    TempDir dir;
    // Only the path is made; no file is created there, so FFmpeg finds nothing to open.
    const auto missing = dir / "missing input.mp4";
    // The file exists and can be read but holds no media, which separates a decoding failure from
    // one of opening.
    test::write_file(dir / "junk.mp4", std::string(4096, 'x'));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {"vanished input", {"-y", "-hide_banner", "-i", missing.string(), (dir / "out.mp4").string()},
         "The input file is no longer there: it was moved or deleted."},
        {"missing encoder",
         {"-y", "-hide_banner", "-f", "lavfi", "-i", "testsrc2=duration=1", "-c:v", "vantrel_no_such_encoder",
          (dir / "out.mp4").string()},
         "This FFmpeg has no vantrel_no_such_encoder encoder: choose another codec, or use an FFmpeg built with it."},
        {"undecodable input", {"-y", "-hide_banner", "-i", (dir / "junk.mp4").string(), (dir / "out.mp4").string()},
         "FFmpeg cannot decode the input: the file is damaged or in a format this FFmpeg does not read."},
    };
    for (const auto& c : cases) {
        // The checks fail inside a shared helper, whose line number is the same for each case; the
        // trace adds which case it was.
        SCOPED_TRACE(c.name);
        expect_reason_first(run_real(c.args), c.reason);
    }
}

// FFmpeg 5.1 ends with 0 when only closing the file finds the disk full; the
// run still fails, and says why.
TEST(RunFfmpeg, RealFullDiskIsNamedWithItsFolder) {
    // Declared before the disk and therefore destroyed after it, so the folder outlives the disk
    // placed inside it.
    const test::TempDir folder;
    const test::SmallDisk disk(folder / "disk", 256 * 1024);
    // Whether a disk can be mounted depends on the machine and its rights, so a refusal skips the
    // test instead of failing it.
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    // Twenty seconds of 640x480 video must outgrow the disk; a shorter or smaller source could fit
    // and let the run succeed.
    const auto result = run_real(lavfi_encode_args("testsrc2=size=640x480:rate=25:duration=20", disk / "out.mp4"));
    expect_reason_first(result, fmt::format("The disk is full: no space left in {}.", disk.path().string()));
}

TEST(RunFfmpeg, RealReadOnlyDiskIsNamed) {
    const test::TempDir folder;
    const test::SmallDisk disk(folder / "disk", 64 * 1024, test::SmallDisk::Access::ReadOnly);
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    // One second is enough here, since the failure comes from creating the output file and not
    // from its size.
    expect_reason_first(run_real(lavfi_encode_args("testsrc2=duration=1", disk / "out.mp4")),
                        fmt::format("{} is on a read-only disk: choose another output folder.", disk.path().string()));
}

// Lines as FFmpeg writes them around a failure, and the cause found among them.
TEST(FailureSigns, TheWeightiestCauseAnywhereInStandardErrorCounts) {
    // The order of the lines does not decide. In the second case the disk-full line comes before
    // "Invalid data" and wins; in the third "Permission denied" comes after it and wins as well.
    // "Conversion failed!" alone names no cause.
    const struct {
        std::vector<std::string> lines;
        std::optional<FailureCause> cause;
    } cases[] = {
        {{"frame=  10 fps=0.0", "[libx264 @ 0x1] kb/s:55.68", "Conversion failed!"}, std::nullopt},
        {{"Error writing trailer of /o/out.mp4: No space left on device", "[libx264 @ 0x1] frame I:1",
          "Error closing file /o/out.mp4: Invalid data found when processing input", "Conversion failed!"},
         FailureCause::DiskFull},
        {{"/in.mp4: Invalid data found when processing input", "/o/out.mp4: Permission denied"},
         FailureCause::NoPermission},
        {{"Unknown encoder 'libsvtav1'"}, FailureCause::MissingEncoder},
        {{"/o/x.mp4: Read-only file system"}, FailureCause::ReadOnlyDisk},
    };
    for (const auto& c : cases) {
        // Signs accumulate with each added line, so each case needs a fresh object or it would see
        // the causes of the case before.
        FailureSigns signs;
        for (const auto& line : c.lines) signs.add(line);
        // Without any sign, weightiest() is empty and must not be dereferenced; both branches
        // become an optional so that "no cause" can be compared like a cause.
        EXPECT_EQ(signs.weightiest() ? std::optional(signs.weightiest()->cause) : std::nullopt, c.cause)
            << c.lines.front();
    }
}

TEST(FailureReason, NamesTheInputOrTheOutputFolderFromTheArguments) {
    const std::vector<std::string> args = {"-i", "/in/clip.mp4", "-c:v", "libx264", "/out/clip.mp4"};
    // The first two cases share a cause and differ only in the path within the line: the value
    // after "-i" makes it a reading problem, the last argument a writing one. For "/out/clip.mp4"
    // the reason names the folder, "/out".
    const struct {
        FailureSign sign;
        std::string reason;
    } cases[] = {
        {{FailureCause::NoPermission, "/in/clip.mp4: Permission denied"}, "No permission to read the input file."},
        {{FailureCause::NoPermission, "/out/clip.mp4: Permission denied"}, "No permission to write in /out."},
        {{FailureCause::InputVanished, "/in/clip.mp4: No such file or directory"},
         "The input file is no longer there: it was moved or deleted."},
        {{FailureCause::ReadOnlyDisk, "/out/clip.mp4: Read-only file system"},
         "/out is on a read-only disk: choose another output folder."},
    };
    for (const auto& c : cases) EXPECT_EQ(failure_reason(c.sign, args), c.reason) << c.sign.line;
    // An output to the null device has no folder worth naming, so the sentence ends without one.
    EXPECT_EQ(failure_reason({FailureCause::DiskFull, "x: No space left on device"}, {"-f", "null", NULL_DEVICE}),
              "The disk is full.");
}

TEST(RunFfmpeg, AClosedReceiverDoesNotDisturbTheRun) {
    TempDir dir;
    auto [sender, receiver] = make_channel<JobEvent>();
    // Closed before the run starts, so even the first progress message meets a closed channel.
    receiver.close();
    const auto output = dir / "out.mp4";
    auto result = run_ffmpeg(test::system_ffmpeg(), lavfi_encode_args("testsrc2=size=160x120:rate=25:duration=1", output),
                             1.0, make_cancel_flag(), sender, STATUS);
    ASSERT_TRUE(result.has_value()) << result.error();
    // Success alone would not show that the encode went on; the written file does.
    EXPECT_GT(fs::file_size(output), 0u);
}

using RealRun = std::future<std::expected<void, std::string>>;

// Gives a cancelled run twice its time limit to end: one that runs on fails
// the test and has its FFmpeg killed, so that the run, and the test, can end.
void wait_for_cancelled_run(RealRun& run) {
    // Returns as soon as the run is over. The limit is doubled, to 10 s, so that a run that is
    // merely slow still finishes and is judged by the caller's own time check.
    if (run.wait_for(2 * CANCEL_TIME_LIMIT) == std::future_status::ready) return;
    // A non-fatal failure, because the kill below must still happen: the caller's next step is
    // get(), which blocks until the run ends.
    ADD_FAILURE() << "the run did not stop";
    for (const pid_t pid : child_pids()) kill(pid, SIGKILL);
}

// Cancels a real run once it is under way, then checks that it ends promptly
// with "Cancelled" and leaves no process behind, neither running nor unreaped.
void expect_cancel_stops(const std::vector<std::string>& args, bool wait_for_progress) {
    auto [sender, receiver] = make_channel<JobEvent>();
    auto cancel = make_cancel_flag();
    // launch::async is needed: a deferred run would not start before get(), and no child would
    // ever appear. The init-capture gives the lambda a sender of its own instead of a reference to
    // a structured binding, which some compilers refuse to capture.
    RealRun run = std::async(std::launch::async, [&, sender = sender] {
        return run_ffmpeg(test::system_ffmpeg(), args, 600.0, cancel, sender, STATUS);
    });
    // A failed check below must not leave the run, and this test, waiting.
    struct CancelOnExit {
        CancelFlag flag;
        // Locals are destroyed in reverse order, so this raises the flag before the future's
        // destructor, which blocks until the async run has ended. Declared ahead of the future, it
        // would act too late and an early return would wait for the run first.
        ~CancelOnExit() { flag->store(true); }
    } cancel_on_exit{cancel};

    const auto pid = wait_for_single_child();
    ASSERT_TRUE(pid.has_value()) << "FFmpeg did not start";
    if (wait_for_progress) {
        // The first message shows that FFmpeg is really encoding, so the cancel hits a run in
        // progress and not one starting up.
        auto first = receiver.receive_for(10s);
        ASSERT_TRUE(first.has_value()) << "FFmpeg reported no progress";
    } else {
        std::this_thread::sleep_for(300ms);  // let FFmpeg settle into its wait
    }
    // A wait of zero only reads the state. A run that had already failed by itself would otherwise
    // be mistaken for a cancelled one.
    ASSERT_EQ(run.wait_for(0s), std::future_status::timeout) << "the run ended before the cancel";

    // Read before the flag is raised, so the measured time includes the whole reaction of the
    // runner.
    const auto raised = std::chrono::steady_clock::now();
    cancel->store(true);
    wait_for_cancelled_run(run);
    const auto took = std::chrono::steady_clock::now() - raised;

    auto result = run.get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Cancelled");
    EXPECT_LT(took, CANCEL_TIME_LIMIT);
    // This looks at the pid seen earlier, while the next check also catches any other child left
    // behind.
    EXPECT_TRUE(process_gone(*pid)) << "FFmpeg " << *pid << " is still there";
    EXPECT_TRUE(child_pids().empty());
}

TEST(RunFfmpeg, CancelStopsALongRealEncode) {
    TempDir dir;
    auto args = lavfi_encode_args("testsrc2=size=160x120:rate=25:duration=600", dir / "long.mp4");
    // At its own pace the source lasts 600 s, so the encode cannot finish before the cancel
    // arrives.
    args.insert(args.begin() + 2, "-re");
    expect_cancel_stops(args, true);
}

TEST(RunFfmpeg, CancelStopsAnFfmpegThatWritesNothing) {
    // FFmpeg waits, silent, to open a named pipe that no one ever writes.
    TempDir dir;
    // Opening a named pipe for reading blocks until some process opens it for writing, which keeps
    // FFmpeg alive without output.
    const auto fifo = dir / "never written";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // No progress will come, so waiting for a message would only run into its time limit; a short
    // sleep is used instead.
    expect_cancel_stops({"-y", "-hide_banner", "-i", fifo.string(), (dir / "out.mp4").string()}, false);
}

TEST(RunFfmpeg, AFlagRaisedBeforeTheRunStopsIt) {
    TempDir dir;
    auto cancel = make_cancel_flag();
    // Raised before the run is even called, so a runner that only reacted to a change of the flag
    // would miss it.
    cancel->store(true);
    auto args = lavfi_encode_args("testsrc2=size=160x120:rate=25:duration=600", dir / "long.mp4");
    args.insert(args.begin() + 2, "-re");
    const auto started = std::chrono::steady_clock::now();
    // Run on another thread so that a run that ignores the flag ends in a reported failure instead
    // of holding the test for ten minutes.
    RealRun run = std::async(std::launch::async, [&] {
        return run_ffmpeg(test::system_ffmpeg(), args, 600.0, cancel, make_channel<JobEvent>().first, STATUS);
    });
    wait_for_cancelled_run(run);
    EXPECT_LT(std::chrono::steady_clock::now() - started, CANCEL_TIME_LIMIT);
    const auto result = run.get();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Cancelled");
    // Holds whether or not the runner started FFmpeg before it looked at the flag.
    EXPECT_TRUE(child_pids().empty());
}

// --- reading the progress protocol ----------------------------------------------------

struct OutTimeCase {
    std::string line;
    // nullopt means that the line gives no usable time, which is different from a time of 0.
    std::optional<std::int64_t> expected;
};

class ParseOutTimeUs : public testing::TestWithParam<OutTimeCase> {};

TEST_P(ParseOutTimeUs, ReadsOnlyWholeNumbersOfTheOutputTimeKey) {
    EXPECT_EQ(parse_out_time_us(GetParam().line), GetParam().expected) << GetParam().line;
}

// Blanks are accepted around the value but not before the key, so " out_time_us=5" is refused. The
// number must fill the whole value: "12abc" does not count as 12, nor "1.5" as 1. A value beyond
// the signed 64-bit maximum of 9223372036854775807 is refused, not clamped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOutTimeUs,
    testing::Values(OutTimeCase{"out_time_us=1500000", 1'500'000}, OutTimeCase{"out_time_us=0", 0},
                    OutTimeCase{"out_time_us= 42 \t", 42},  // the value is trimmed
                    OutTimeCase{"out_time_us=-23220", -23'220},
                    OutTimeCase{"out_time_us=N/A", std::nullopt},  // before the first frame
                    OutTimeCase{"out_time_us=", std::nullopt}, OutTimeCase{"out_time_us=   ", std::nullopt},
                    OutTimeCase{"out_time_us=12abc", std::nullopt}, OutTimeCase{"out_time_us=1.5", std::nullopt},
                    OutTimeCase{"out_time_us=99999999999999999999", std::nullopt},  // beyond 64 bits
                    OutTimeCase{"out_time_ms=1500000", std::nullopt}, OutTimeCase{"out_time=00:00:01.5", std::nullopt},
                    OutTimeCase{" out_time_us=5", std::nullopt}, OutTimeCase{"progress=end", std::nullopt},
                    OutTimeCase{"", std::nullopt}));

struct FractionCase {
    std::int64_t out_time_us;
    // In seconds, while the time is in microseconds; zero, negative, NaN and infinite values are
    // all valid inputs.
    double duration_secs;
    float expected;
};

class ProgressFraction : public testing::TestWithParam<FractionCase> {};

TEST_P(ProgressFraction, DividesByTheDurationWithAFloorAndStaysBelowOne) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(progress_fraction(c.out_time_us, c.duration_secs), c.expected)
        << c.out_time_us << " us of " << c.duration_secs << " s";
}

// 1500000 us of 3 s is 0.5, and 2970000 us is 0.99, just at the cap; 3000000 us would be 1.0 and
// is held at 0.99. Durations of 0, -4 and NaN fall to the 0.1 s floor, so 5000 us gives 0.05 for
// each. NaN needs its own case because it compares neither below nor above the floor. An infinite
// duration gives 0, and so does a negative time.
INSTANTIATE_TEST_SUITE_P(
    Values, ProgressFraction,
    testing::Values(FractionCase{1'500'000, 3.0, 0.5f}, FractionCase{0, 3.0, 0.0f},
                    FractionCase{2'970'000, 3.0, 0.99f}, FractionCase{3'000'000, 3.0, 0.99f},
                    FractionCase{60'000'000, 3.0, 0.99f},
                    // Below 0.1 s the duration counts as 0.1 s.
                    FractionCase{5'000, 0.05, 0.05f}, FractionCase{50'000, 0.05, 0.5f},
                    FractionCase{1'000'000, 0.05, 0.99f}, FractionCase{5'000, 0.0, 0.05f},
                    FractionCase{5'000, -4.0, 0.05f},
                    FractionCase{5'000, std::numeric_limits<double>::quiet_NaN(), 0.05f},
                    FractionCase{-23'220, 3.0, 0.0f},
                    FractionCase{1'000'000, std::numeric_limits<double>::infinity(), 0.0f}));

// --- the end of standard error -------------------------------------------------------

StderrTail tail_of(int lines) {
    StderrTail tail;
    // Numbered from 1, so a kept line's number tells how many were added before it.
    for (int i = 1; i <= lines; ++i) tail.add("line " + std::to_string(i));
    return tail;
}

TEST(StderrTail, KeepsTheLastTwelveLinesInOrder) {
    // Of 30 lines, 19 to 30 remain; 13 is the smallest count that drops a line, and 12 the largest
    // that drops none.
    EXPECT_EQ(tail_of(30).text(), numbered_lines("line ", 19, 30));
    EXPECT_EQ(tail_of(13).text(), numbered_lines("line ", 2, 13));
    EXPECT_EQ(tail_of(12).text(), numbered_lines("line ", 1, 12));
}

TEST(StderrTail, FewerLinesAreAllKept) {
    // No lines give an empty text, and a single line gets no newline after it.
    EXPECT_EQ(tail_of(0).text(), "");
    EXPECT_EQ(tail_of(1).text(), "line 1");
    EXPECT_EQ(tail_of(5).text(), numbered_lines("line ", 1, 5));
}

TEST(StderrTail, EmptyLinesCountAsLines) {
    StderrTail tail;
    tail.add("first");
    tail.add("");
    tail.add("third");
    EXPECT_EQ(tail.text(), "first\n\nthird");
    // Twelve empty lines push out all three earlier ones. What remains is twelve empty strings
    // joined by eleven newlines; if empty lines were skipped, "first" and "third" would still be
    // there.
    for (int i = 0; i < 12; ++i) tail.add("");
    EXPECT_EQ(tail.text(), std::string(11, '\n'));
}

}  // namespace
}  // namespace vantrel
