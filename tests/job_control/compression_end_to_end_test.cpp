// Job control with the real compression pipeline and the system's FFmpeg:
// files opened, described by ffprobe, compressed into the output folder under
// a temporary home, and a cancelled job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_folders.h"
#include "job_control/batch_queue.h"
#include "job_control/start_compression.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "support/window_stand_in.h"

namespace vantrel {
namespace {

using std::filesystem::path;
using test::WindowStandIn;

class CompressionEndToEnd : public testing::Test {
protected:
    CompressionEndToEnd() : window(compression_runner()) {}

    // Media may be present before its description is, so a duration above zero serves as the sign
    // that ffprobe's answer has arrived.
    bool described() const { return window.media && window.media->duration_secs > 0.0; }

    // Declared before window so that the temporary home is in place when the window is built and
    // outlasts it on destruction.
    test::TempHome home;  // the output folder lies below it
    test::TempDir inputs;
    WindowStandIn window;
};

// Both items share the typed output name, so the second is numbered.
TEST_F(CompressionEndToEnd, ABatchWithACustomNameWritesEveryFile) {
    const path first = test::make_mp4_with_audio(inputs.path(), "first.mp4");
    const path second = test::make_mp4_with_audio(inputs.path(), "second.mp4");
    window.settings.output_name_text = "holiday";
    window.open_files({first, second});
    ASSERT_TRUE(window.run_until([&] { return described(); }));
    // These settings follow from the description: the clip has sound, so it is not muted, and the
    // trim ends at its length of about one second.
    EXPECT_FALSE(window.settings.mute_audio);
    EXPECT_NEAR(window.settings.trim_out, 1.0, 0.1);

    const auto opened = start_batch(window.job);
    ASSERT_EQ(opened, first);
    // start_batch only updates the queue. Opening with true as the second argument is what makes
    // the item compress once it has been described.
    window.open_input(*opened, true);

    JobEventsOutcome outcome = window.run_until_job_ends();
    ASSERT_EQ(outcome.ending, JobEnding::Done) << window.job.error_message.value_or("");
    // The window opens this item by itself, so the second wait below needs no further call to
    // start it.
    EXPECT_EQ(outcome.open_next, second);

    outcome = window.run_until_job_ends();
    ASSERT_EQ(outcome.ending, JobEnding::Done) << window.job.error_message.value_or("");
    EXPECT_TRUE(outcome.show_result);
    EXPECT_EQ(window.job.queue[0].status.state, BatchState::Done);
    EXPECT_EQ(window.job.queue[1].status.state, BatchState::Done);
    EXPECT_FALSE(window.job.batch_position);
    EXPECT_FLOAT_EQ(window.job.progress, 1.0f);

    const path folder = output_dir();
    EXPECT_EQ(folder, home / "Downloads" / "Vantrel");
    EXPECT_GT(std::filesystem::file_size(folder / "holiday.mp4"), 0u);
    ASSERT_TRUE(window.job.result);
    // The first item already took holiday.mp4, so the second gets " (1)" instead of overwriting
    // it.
    EXPECT_EQ(window.job.result->output_path, folder / "holiday (1).mp4");
    EXPECT_EQ(window.job.result->output_size_bytes, std::filesystem::file_size(folder / "holiday (1).mp4"));
    // The result shown at the end belongs to the last item, so its input size is that of the
    // second clip.
    EXPECT_EQ(window.job.result->input_size_bytes, std::filesystem::file_size(second));
}

TEST_F(CompressionEndToEnd, ACancelledJobEndsCancelledAndLeavesNoResult) {
    test::ClipShape shape;
    shape.width = 320;
    shape.height = 240;
    // The cancel has to arrive before the job is finished, and a longer clip gives the encoder
    // more to do.
    shape.seconds = 4.0;
    const path clip = test::make_video(inputs.path(), "long.mp4", shape);
    window.open_files({clip});
    ASSERT_TRUE(window.run_until([&] { return described(); }));

    ASSERT_TRUE(window.compress_now());
    // Only asks for the cancel; the job ends later, and the wait below handles that ending.
    request_cancel(window.job);
    const JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Cancelled) << window.job.error_message.value_or("");
    EXPECT_EQ(window.job.status_text, "Cancelled");
    // A cancelled job leaves no result to show and clears the compressing flag.
    EXPECT_FALSE(window.job.result);
    EXPECT_FALSE(window.job.compressing);
    EXPECT_FALSE(std::filesystem::exists(output_dir() / "long (1).mp4"));
}

}  // namespace
}  // namespace vantrel
