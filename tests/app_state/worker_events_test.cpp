// The frame loop's handling of the background threads' messages, without a
// window: probe results, hardware flags and job endings, through the same
// function the window calls each frame.
#include "app_state/worker_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "ffmpeg/tools/tool_processes.h"
#include "job_control/start_compression.h"
#include "support/https_test_server.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using std::filesystem::path;

// Calls receive_worker_events until `done` holds; false after a minute.
bool run_frames_until(MainApp& app, const std::function<bool()>& done) {
    // A limit makes a stuck worker fail the test instead of hanging it. The condition is tested
    // before each receive, and the short sleep stands in for the pause between two frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        receive_worker_events(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Starts from the provisional description and overwrites what a probe would find, so the result
// differs from the provisional one and a test can tell which of the two the app holds.
MediaInfo described(const path& file, double duration, bool has_audio) {
    MediaInfo info = provisional_media_info(file);
    info.duration_secs = duration;
    info.has_audio = has_audio;
    info.width = 160;
    info.height = 120;
    info.video_codec = "h264";
    return info;
}

class WorkerEventsTest : public testing::Test {
protected:
    // A probe channel as open_input creates one; the test plays the probe.
    Sender<ProbeResult> expect_probe() {
        // The receiving end goes to the app and replaces any earlier one; the caller gets the
        // sending end. Most tests send from the temporary and drop it in the same statement, so a
        // sent message must still be readable after its sender is gone.
        auto [sender, receiver] = make_channel<ProbeResult>();
        app.input.probe_rx = std::move(receiver);
        return sender;
    }

    // Sets up what the app holds while a job runs: the channel, the cancel flag and the
    // compressing mark. No thread stands behind it, so the test decides when and how the job ends.
    Sender<JobEvent> running_job() {
        auto [sender, receiver] = make_channel<JobEvent>();
        app.job.job_rx = std::move(receiver);
        app.job.cancel_flag = make_cancel_flag();
        app.job.compressing = true;
        return sender;
    }

    MainApp app;
    const path clip = "/media/clip.mp4";
};

TEST_F(WorkerEventsTest, ProbeOfTheCurrentInputSetsTrimMuteAndDescription) {
    // The result is applied only when its path equals that of the current input, so both must name
    // the same clip.
    app.input.media = provisional_media_info(clip);
    app.settings.mute_audio = true;  // left from a previous file
    // Also left from a previous file. Like the mute, it must not be applied to the new one.
    app.settings.cuts.push_back({1, 2.0, 3.0});
    const MediaInfo info = described(clip, 12.5, true);
    // The last value asks for an automatic start. It is false here, so no compression may follow.
    expect_probe().send({clip, info, false});

    receive_worker_events(app);

    EXPECT_FALSE(app.input.probe_rx);
    EXPECT_EQ(app.input.media, info);
    EXPECT_EQ(app.settings.trim_in, 0.0);
    EXPECT_EQ(app.settings.trim_out, 12.5);
    EXPECT_TRUE(app.settings.cuts.empty());
    EXPECT_FALSE(app.settings.mute_audio);
    EXPECT_FALSE(app.job.compressing);
}

TEST_F(WorkerEventsTest, ProbeOfAFileNoLongerCurrentChangesNothing) {
    const MediaInfo newer = provisional_media_info("/media/newer.mp4");
    app.input.media = newer;
    // A duration of 12.5 and no audio would set the out point and the mute if the result were
    // applied, so the checks below would notice it. The channel is dropped all the same, because
    // its one answer has come.
    expect_probe().send({clip, described(clip, 12.5, false), false});

    receive_worker_events(app);

    EXPECT_FALSE(app.input.probe_rx);
    EXPECT_EQ(app.input.media, newer);
    EXPECT_EQ(app.settings.trim_out, 0.0);
    EXPECT_FALSE(app.settings.mute_audio);
}

TEST_F(WorkerEventsTest, ProbeChannelWithoutAMessageStaysAndChangesNothing) {
    app.input.media = provisional_media_info(clip);
    { auto sender = expect_probe(); }  // the probe thread ended without a word

    // Two frames, because a channel whose sender is gone must be harmless each time it is polled,
    // not just the first time.
    receive_worker_events(app);
    receive_worker_events(app);

    EXPECT_TRUE(app.input.probe_rx);
    EXPECT_EQ(app.input.media, provisional_media_info(clip));
}

TEST_F(WorkerEventsTest, MuteDefaultFollowsTheNewInputWhateverThePreviousOne) {
    // In every row the previous mute is the opposite of the expected one, so a handler that leaves
    // the setting alone fails each case.
    const struct {
        const char* name;
        bool is_image;
        bool is_gif;
        bool has_audio;
        bool previous_mute;
        bool expected_mute;
    } cases[] = {
        {"still image", true, false, false, false, true},
        {"gif", false, true, false, false, true},
        {"video without audio", false, false, false, false, true},
        {"video with audio", false, false, true, true, false},
    };
    for (const auto& c : cases) {
        // The previous round replaced the description with a probed one, so each round starts
        // again from the provisional input and a new channel.
        app.input.media = provisional_media_info(clip);
        app.settings.mute_audio = c.previous_mute;
        MediaInfo info = described(clip, 4.0, c.has_audio);
        info.is_image = c.is_image;
        info.is_gif = c.is_gif;
        expect_probe().send({clip, info, false});
        receive_worker_events(app);
        EXPECT_EQ(app.settings.mute_audio, c.expected_mute) << c.name;
    }
}

TEST_F(WorkerEventsTest, TrimRangeIsSetOnlyOnAnUntrimmedFileWithADuration) {
    // Tiny values count as untouched: an in point of 0.01 and an out point of 0.1 are replaced by
    // 0 and 12.5. An in point of 0.02 already counts as the user's own, and then neither end is
    // changed, even though the out point is still 0. Without a duration there is nothing to set
    // the out point to.
    const struct {
        const char* name;
        double trim_in;
        double trim_out;
        double duration;
        double expected_in;
        double expected_out;
    } cases[] = {
        {"untrimmed", 0.0, 0.0, 12.5, 0.0, 12.5},
        {"almost untouched", 0.01, 0.1, 12.5, 0.0, 12.5},
        {"in point set", 0.02, 0.0, 12.5, 0.02, 0.0},
        {"out point set", 0.0, 5.0, 12.5, 0.0, 5.0},
        {"no duration known", 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        app.input.media = provisional_media_info(clip);
        app.settings.trim_in = c.trim_in;
        app.settings.trim_out = c.trim_out;
        expect_probe().send({clip, described(clip, c.duration, true), false});
        receive_worker_events(app);
        EXPECT_EQ(app.settings.trim_in, c.expected_in) << c.name;
        EXPECT_EQ(app.settings.trim_out, c.expected_out) << c.name;
    }
}

TEST_F(WorkerEventsTest, AutoStartProbeStartsACompressionUnlessOneRuns) {
    // Without FFmpeg the start is refused with its banner, which shows it was tried.
    app.input.media = provisional_media_info(clip);
    // The last value asks for an automatic start, and the paths of the tools were never set in
    // this app.
    expect_probe().send({clip, described(clip, 3.0, true), true});
    receive_worker_events(app);
    EXPECT_EQ(app.job.error_message, ffmpeg_missing_message());

    // The banner of the first try has to go, or the last check would see it and fail.
    app.job.error_message.reset();
    // The same probe result arrives while a job is marked as running. A second start would bring
    // the banner back, so its absence shows that none was tried.
    app.job.compressing = true;
    expect_probe().send({clip, described(clip, 3.0, true), true});
    receive_worker_events(app);
    EXPECT_FALSE(app.job.error_message);
}

TEST_F(WorkerEventsTest, HardwareFlagsSetHardwareAccelerationFromTheH264Encoders) {
    // One H.264 encoder of any of the three kinds is enough. An HEVC encoder alone is stored in
    // the flags but does not switch the setting on.
    const struct {
        const char* name;
        HardwareEncoders flags;
        bool expected;
    } cases[] = {
        {"none", {}, false},
        {"NVENC", {.h264_nvenc = true}, true},
        {"AMF", {.h264_amf = true}, true},
        {"QSV", {.h264_qsv = true}, true},
        {"HEVC only", {.hevc_nvenc = true}, false},
    };
    for (const auto& c : cases) {
        auto [sender, receiver] = make_channel<HardwareEncoders>();
        app.tools.hw_probe_rx = std::move(receiver);
        // Starts from the opposite value, so the handler must write the setting both when it turns
        // on and when it turns off.
        app.settings.hardware_acceleration = !c.expected;
        sender.send(c.flags);
        receive_worker_events(app);
        EXPECT_EQ(app.tools.hw_encoders, c.flags) << c.name;
        EXPECT_EQ(app.settings.hardware_acceleration, c.expected) << c.name;
        // The hardware probe answers once, so its channel is dropped after the message.
        EXPECT_FALSE(app.tools.hw_probe_rx) << c.name;
    }
}

TEST_F(WorkerEventsTest, JobProgressThenEndings) {
    // The sender is kept, because the progress and the ending travel through the same channel.
    auto sender = running_job();
    sender.send(JobProgress{0.25f, "Pass 1 of 2"});
    receive_worker_events(app);
    EXPECT_TRUE(app.job.compressing);
    EXPECT_FLOAT_EQ(app.job.progress, 0.25f);
    EXPECT_EQ(app.job.status_text, "Pass 1 of 2");

    JobResult result;
    result.output_path = "/out/clip (1).mp4";
    result.input_size_bytes = 100;
    result.output_size_bytes = 40;
    sender.send(JobDone{result});
    receive_worker_events(app);
    // An ending must clear the mark, the channel and the cancel flag together, or the app would go
    // on polling a finished job.
    EXPECT_FALSE(app.job.compressing);
    EXPECT_FALSE(app.job.job_rx);
    EXPECT_FALSE(app.job.cancel_flag);
    ASSERT_TRUE(app.job.result);
    EXPECT_EQ(app.job.result->output_path, "/out/clip (1).mp4");
    // No message reported full progress; the ending itself lifts it from 0.25 to 1.
    EXPECT_FLOAT_EQ(app.job.progress, 1.0f);

    // Each call sets up a new running job, so the failure and the cancellation each have to clear
    // the compressing mark anew.
    running_job().send(JobFailed{"FFmpeg exited with code 1"});
    receive_worker_events(app);
    EXPECT_FALSE(app.job.compressing);
    EXPECT_EQ(app.job.error_message, "FFmpeg exited with code 1");

    running_job().send(JobCancelled{});
    receive_worker_events(app);
    EXPECT_FALSE(app.job.compressing);
    EXPECT_EQ(app.job.status_text, "Cancelled");
}

TEST_F(WorkerEventsTest, FinishedJobSendsTheStatisticsReportWhenAllowed) {
    // The server comes first because the variables take their values from it. They are restored
    // before it shuts down, and until then the reports go to it.
    test::HttpsTestServer server;
    const test::ScopedEnvVar trust("VANTREL_CA_FILE", server.ca_file().string());
    const test::ScopedEnvVar report_url("VANTREL_REPORT_URL", server.base_url());
    JobResult result;
    result.output_path = "/out/clip (1).mp4";

    // Not allowed: a finished job sends nothing.
    running_job().send(JobDone{result});
    receive_worker_events(app);
    // Allowed: failed and cancelled jobs send nothing, finished ones one each.
    app.consent.privacy.share_global_stats = true;
    running_job().send(JobFailed{"FFmpeg exited with code 1"});
    receive_worker_events(app);
    running_job().send(JobCancelled{});
    receive_worker_events(app);
    running_job().send(JobDone{result});
    receive_worker_events(app);

    // The report may arrive after the frame that handled the ending, so the test waits for it, for
    // at most twenty seconds.
    const auto requests = server.wait_for_requests(1, std::chrono::seconds(20));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/usage");
    // The whole body is compared, so a file name or size added to the report would fail here.
    EXPECT_EQ(requests[0].body, R"({"includeInStats":true})");
    // The wait above can return as soon as one request is in. The extra second gives an unwanted
    // second report time to show up before the count is checked again.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(server.requests().size(), 1u) << "one report per finished job, none otherwise";
}

// A real batch of two clips: each finished job opens the next item with
// auto-start, whose probe result starts the next job; the result view only
// follows the last one. The second clip is longer than the first, so a trim
// range carried over from the first would cut it short.
TEST(BatchThroughTheFrameLoop, FinishedItemOpensTheNextWhichStartsWhenDescribed) {
    test::TempHome home;
    test::TempDir media;
    test::ClipShape shape;
    shape.width = 96;
    shape.height = 64;
    shape.fps = 10;
    shape.seconds = 0.5;
    const path first = test::make_video(media.path(), "first.mp4", shape);
    // Four times the length of the first clip, so a range of 0 to 0.5 left over from it would be
    // plain to see in the output.
    shape.seconds = 2.0;
    const path second = test::make_video(media.path(), "second.mp4", shape);

    MainApp app;
    app.tools.ffmpeg_path = test::system_ffmpeg();
    app.tools.ffprobe_path = test::system_ffprobe();
    app.job.queue = {make_batch_item(first), make_batch_item(second)};
    // Sets by hand the state of a batch at its first item: position 0, that item processing, and
    // its file opened with auto-start. From here on the test only runs frames.
    app.job.batch_position = 0;
    app.job.queue[0].status.state = BatchState::Processing;
    open_input(app, first, true);

    ASSERT_TRUE(run_frames_until(app, [&] { return app.job.compressing; }));
    // The position moves on when the first job ends, and the checks below look at the state in
    // that same frame, with the second file open and no result shown yet.
    ASSERT_TRUE(run_frames_until(app, [&] { return app.job.batch_position == 1u; }));
    EXPECT_EQ(app.job.queue[0].status.state, BatchState::Done);
    EXPECT_EQ(app.job.queue[1].status.state, BatchState::Processing);
    ASSERT_TRUE(app.input.media);
    EXPECT_EQ(app.input.media->path, second);
    EXPECT_FALSE(app.job.result);

    // Both conditions are needed. Between two items no job runs while the next file is probed, so
    // the compressing mark alone could end the wait too early.
    ASSERT_TRUE(run_frames_until(app, [&] { return !app.job.batch_position && !app.job.compressing; }));
    EXPECT_EQ(app.job.queue[1].status.state, BatchState::Done);
    // The message after the check is evaluated only when the check fails, and then the optional
    // holds a value.
    EXPECT_FALSE(app.job.error_message) << *app.job.error_message;
    ASSERT_TRUE(app.job.result);
    EXPECT_TRUE(std::filesystem::exists(app.job.result->output_path));
    EXPECT_EQ(app.job.result->output_path.parent_path(), home / "Downloads" / "Vantrel");
    const ProbeResult output = probe_media(app.job.result->output_path, app.tools.ffprobe_path, false);
    // Measures the written file and not the app's own idea of it. The clip has 10 frames a second,
    // so the tolerance is about one frame of 0.1 seconds, while a trim range carried over would
    // give about 0.5 instead of 2.
    EXPECT_NEAR(output.info.duration_secs, 2.0, 0.15);
}

}  // namespace
}  // namespace vantrel
