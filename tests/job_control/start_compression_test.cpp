// Starting a compression: the two refusals, the state of a started job, and
// what the job thread is given (copies taken at the start).
#include "job_control/start_compression.h"

#include <gtest/gtest.h>

#include "settings/build_job.h"
#include "settings/output_base_name.h"
#include "support/media_generator.h"
#include "support/scripted_job_runner.h"
#include "support/temp_dir.h"
#include "support/window_stand_in.h"

namespace vantrel {
namespace {

using std::filesystem::path;
using test::RanJob;
using test::ScriptedEnding;
using test::ScriptedJobs;
using test::ScriptedOutcome;
using test::WindowStandIn;

// Returns a fresh value on each call, so tests can edit window.media and still compare against an
// unchanged clip. The file name is also the key under which the tests script the job's ending, and
// the path's stem is what the derived output name starts from.
MediaInfo holiday_clip() {
    return MediaInfo{.path = "/videos/holiday.mp4",
                     .file_name = "holiday.mp4",
                     .video_codec = "h264",
                     .audio_codec = "aac",
                     .size_bytes = 4'000'000,
                     .duration_secs = 12.0,
                     .fps = 25.0,
                     .bitrate_kbps = 2666.0,
                     .width = 1280,
                     .height = 720,
                     .has_audio = true,
                     .is_image = false,
                     .is_gif = false,
                     .unreadable = false,
                     .stamp = {}};
}

// Fixture whose window already holds a described clip, set directly instead of by opening a file.
// Tests then either provoke a refusal or start a job whose ending ScriptedJobs decides.
class StartCompression : public testing::Test {
protected:
    StartCompression() : jobs(output.path()), window(jobs.runner()) { window.media = holiday_clip(); }

    // A state a previous job left behind.
    void leave_previous_job() {
        // Each value differs from what a start sets (0.4 against 0, "Cancelled" against "Starting
        // FFmpeg...", a result against none), so both an unwanted reset and a forgotten one show
        // up.
        window.job.status_text = "Cancelled";
        window.job.progress = 0.4f;
        window.job.result.emplace();
        window.job.result->output_path = "/out/earlier (1).mp4";
        window.job.queue = {make_batch_item("/videos/a.mp4"), make_batch_item("/videos/b.mp4")};
        window.job.batch_position = 1;
    }

    // Everything but the banner is as leave_previous_job() left it.
    void expect_previous_job_untouched() const {
        // The banner is left to the callers because the two refusals differ on it: one replaces
        // the message, the other keeps the older one.
        const JobState& state = window.job;
        EXPECT_FALSE(state.compressing);
        EXPECT_EQ(state.status_text, "Cancelled");
        EXPECT_FLOAT_EQ(state.progress, 0.4f);
        // Guards the dereference below. A failed ASSERT returns from this helper only, so the
        // calling test still runs on.
        ASSERT_TRUE(state.result);
        EXPECT_EQ(state.result->output_path, "/out/earlier (1).mp4");
        EXPECT_EQ(state.queue.size(), 2u);
        EXPECT_EQ(state.batch_position, 1u);
        // leave_previous_job() sets neither of these two, so a refused start must not have created
        // a channel or a flag.
        EXPECT_FALSE(state.job_rx);
        EXPECT_FALSE(state.cancel_flag);
    }

    // Declaration order matters: jobs is built from output's path and window from jobs' runner.
    // Destruction runs the other way, so the window goes first and the directory last.
    test::TempDir output;
    ScriptedJobs jobs;
    WindowStandIn window;
};

TEST_F(StartCompression, WithoutFfmpegOnlyTheBannerChanges) {
    leave_previous_job();
    // The clip stays in place, so the missing ffmpeg path is the only reason to refuse.
    window.ffmpeg_path.reset();
    const CompressionSettings settings_before = window.settings;

    EXPECT_FALSE(window.compress_now());
    EXPECT_EQ(window.job.error_message, "ffmpeg not found.");
    EXPECT_EQ(ffmpeg_missing_message(), "ffmpeg not found.");
    expect_previous_job_untouched();
    EXPECT_EQ(window.settings, settings_before);
    EXPECT_EQ(window.media, holiday_clip());
}

TEST_F(StartCompression, WithoutAnInputNothingHappens) {
    leave_previous_job();
    window.media.reset();
    // This refusal is silent: an earlier message must be neither cleared nor replaced.
    window.job.error_message = "an older error";

    EXPECT_FALSE(window.compress_now());
    EXPECT_EQ(window.job.error_message, "an older error");
    expect_previous_job_untouched();
}

TEST_F(StartCompression, AStartedJobRunsWhatTheWindowHeldAndReportsBack) {
    leave_previous_job();
    window.job.error_message = "an older error";
    const CancelFlag old_flag = make_cancel_flag();
    window.job.cancel_flag = old_flag;
    // The sender stays in the test while the receiver moves into the job state. That lets the test
    // ask later whether the start destroyed the old receiver.
    auto [old_sender, old_receiver] = make_channel<JobEvent>();
    window.job.job_rx.emplace(std::move(old_receiver));

    window.settings.output_format = OutputFormat::Mkv;
    // Deliberately unlike the derived name, so that using the hidden text would fail the base name
    // check below.
    window.settings.output_name_text = "typed name";
    window.visible.output_filename = false;  // a hidden name control gives the derived name
    window.export_mode = ExportMode::Both;
    // Keeps the job from finishing by itself, so the running state can be examined before the test
    // cancels it.
    jobs.script("holiday.mp4", {ScriptedOutcome::WaitForCancel, {}});

    ASSERT_TRUE(window.compress_now());
    const JobState& state = window.job;
    EXPECT_TRUE(state.compressing);
    EXPECT_FLOAT_EQ(state.progress, 0.0f);
    EXPECT_EQ(state.status_text, "Starting FFmpeg...");
    EXPECT_FALSE(state.result);
    EXPECT_FALSE(state.error_message);
    ASSERT_TRUE(state.cancel_flag);
    // Compares the handles, not their values: a new job needs its own flag, or cancelling through
    // the old handle would reach it too.
    EXPECT_NE(state.cancel_flag, old_flag);
    EXPECT_FALSE(state.cancel_flag->load());
    EXPECT_TRUE(state.job_rx);
    EXPECT_FALSE(old_sender.receiver_alive());  // the previous job's channel was dropped
    EXPECT_EQ(state.queue.size(), 2u);          // the queue is not the job's business
    EXPECT_EQ(state.batch_position, 1u);

    // The thread's progress arrives while it runs.
    ASSERT_TRUE(window.run_until([&] { return window.job.progress >= 0.5f; }));
    EXPECT_TRUE(window.job.compressing);
    EXPECT_FLOAT_EQ(window.job.progress, 0.5f);
    EXPECT_EQ(window.job.status_text, "Encoding...");

    request_cancel(window.job);
    const JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Cancelled);

    const std::vector<RanJob> ran = jobs.ran();
    ASSERT_EQ(ran.size(), 1u);
    // The settings have not changed since the start, so the name can be derived again here:
    // "/videos/holiday.mp4" gives "holiday (1)", and "typed name" is ignored.
    const std::string base_name = output_base_name(window.settings, window.visible, holiday_clip().path);
    EXPECT_EQ(base_name, "holiday (1)");
    EXPECT_EQ(ran[0].job, build_job(window.settings, window.visible, ExportMode::Both, holiday_clip(), base_name,
                                    std::nullopt));
    EXPECT_EQ(ran[0].ffmpeg_path, test::system_ffmpeg());
}

TEST_F(StartCompression, AFinishedJobsResultArrives) {
    // With no ending scripted for this clip, the job is expected to end as Done.
    ASSERT_TRUE(window.compress_now());
    const JobEventsOutcome outcome = window.run_until_job_ends();
    ASSERT_EQ(outcome.ending, JobEnding::Done);
    ASSERT_EQ(jobs.ran().size(), 1u);
    const path expected = ScriptedJobs::result_for(jobs.ran()[0].job, output.path()).output_path;
    ASSERT_TRUE(outcome.done_result && window.job.result);
    EXPECT_EQ(outcome.done_result->output_path, expected);
    EXPECT_EQ(window.job.result->output_path, expected);
    // Pins the helper's answer to a literal path, so the comparisons above do not rest on
    // result_for() alone.
    EXPECT_EQ(expected, output.path() / "holiday (1).mp4");
    // No batch is under way here; in the middle of one, a finished item leaves this false.
    EXPECT_TRUE(outcome.show_result);
}

// Hardware detection answering, another file being opened or the settings
// being edited while a job runs do not reach that job.
TEST_F(StartCompression, ARunningJobKeepsTheCopiesTakenAtItsStart) {
    jobs.script("holiday.mp4", {ScriptedOutcome::WaitForCancel, {}});
    // A copy, because the window's own output format is changed to WebM below while the job runs.
    const CompressionSettings settings_at_start = window.settings;
    ASSERT_TRUE(window.compress_now());
    // Keeps the flag reachable after the job ends, when the window's own handle is cleared.
    const CancelFlag flag = window.job.cancel_flag;

    // Each edit has a counterpart in the checks at the end: the width becomes 640 here, for
    // example, yet the job must still report the clip's 1280.
    window.hw_encoders.h264_nvenc = true;
    window.hw_encoders.hevc_nvenc = true;
    window.media->path = "/videos/other.mp4";
    window.media->width = 640;
    window.settings.output_format = OutputFormat::WebM;
    window.ffmpeg_path = "/elsewhere/ffmpeg";

    request_cancel(window.job);
    EXPECT_TRUE(flag->load());
    const JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Cancelled);
    EXPECT_EQ(window.job.status_text, "Cancelled");
    EXPECT_FALSE(window.job.cancel_flag);

    const std::vector<RanJob> ran = jobs.ran();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].hw_encoders, HardwareEncoders{});
    EXPECT_EQ(ran[0].job.media, holiday_clip());
    EXPECT_EQ(ran[0].job.output_format, settings_at_start.output_format);
    EXPECT_EQ(ran[0].ffmpeg_path, test::system_ffmpeg());
}

TEST(CancelRequest, WithoutARunningJobDoesNothing) {
    JobState state;
    // A default state has no flag to raise, and the request must not create one.
    request_cancel(state);
    EXPECT_FALSE(state.cancel_flag);
}

}  // namespace
}  // namespace vantrel
