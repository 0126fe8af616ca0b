// Batch runs from "▶ Compress All" to their end, the way the window drives
// them: each item is opened with auto_start, described by the real ffprobe
// and compressed when its description arrives; job endings advance the run.
// The job thread's body is a stand-in whose endings the tests choose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "job_control/batch_queue.h"
#include "job_control/start_compression.h"
#include "support/media_generator.h"
#include "support/scripted_job_runner.h"
#include "support/temp_dir.h"
#include "support/window_stand_in.h"

namespace vantrel {
namespace {

using std::filesystem::path;
using test::ScriptedJobs;
using test::ScriptedOutcome;
using test::TempDir;
using test::WindowStandIn;

const std::string B_FAILURE = "FFmpeg exited with code 1\nb.mp4: Invalid data found when processing input";

class BatchRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        media_dir = new TempDir();
        test::ClipShape shape;
        shape.width = 96;
        shape.height = 64;
        shape.fps = 10;
        shape.seconds = 0.5;
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            clips.push_back(test::make_video(media_dir->path(), name, shape));
    }
    static void TearDownTestSuite() {
        delete media_dir;
        media_dir = nullptr;
        clips.clear();
    }

    BatchRun() : jobs(output.path()), window(jobs.runner()) { window.open_files(clips); }

    void compress_all() {
        const auto first = start_batch(window.job);
        ASSERT_TRUE(first);
        window.open_input(*first, true);
    }

    std::string glyphs() const {
        std::string row;
        for (const auto& item : window.job.queue) row += batch_state_glyph(item.status.state);
        return row;
    }

    std::vector<std::string> ran_inputs() const {
        std::vector<std::string> names;
        for (const auto& ran : jobs.ran()) names.push_back(ran.job.media.file_name);
        return names;
    }

    // Where the stand-in reports the output of `clip`.
    path output_of(const path& clip) const {
        for (const auto& ran : jobs.ran())
            if (ran.job.media.path == clip) return ScriptedJobs::result_for(ran.job, output.path()).output_path;
        ADD_FAILURE() << clip << " was not compressed";
        return {};
    }

    static inline TempDir* media_dir = nullptr;
    static inline std::vector<path> clips;
    TempDir output;
    ScriptedJobs jobs;
    WindowStandIn window;
};

TEST_F(BatchRun, ItemsAdvanceUntilOneFailsAndCompressAllStartsOver) {
    ASSERT_EQ(glyphs(), "○○○");
    jobs.script("b.mp4", {ScriptedOutcome::Fail, B_FAILURE});
    compress_all();
    EXPECT_EQ(glyphs(), "⟳○○");
    EXPECT_EQ(batch_file_label(window.job), "Batch file 1 of 3");

    // The first item finishes: the next one opens, the result view stays hidden.
    JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Done);
    EXPECT_EQ(outcome.open_next, clips[1]);
    EXPECT_FALSE(outcome.show_result);
    ASSERT_TRUE(outcome.done_result);  // still reported for the statistics
    EXPECT_EQ(outcome.done_result->output_path, output_of(clips[0]));
    EXPECT_FALSE(window.job.result);
    EXPECT_EQ(glyphs(), "✓⟳○");
    EXPECT_EQ(batch_file_label(window.job), "Batch file 2 of 3");
    EXPECT_EQ(window.media->path, clips[1]);

    // The second fails: the run ends there.
    outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Failed);
    EXPECT_FALSE(outcome.open_next);
    EXPECT_EQ(glyphs(), "✓✕○");
    EXPECT_EQ(window.job.queue[1].status.error, B_FAILURE);
    EXPECT_EQ(window.job.error_message, B_FAILURE);
    EXPECT_FALSE(window.job.batch_position);
    EXPECT_FALSE(batch_file_label(window.job));
    EXPECT_EQ(window.media->path, clips[1]);
    EXPECT_EQ(ran_inputs(), (std::vector<std::string>{"a.mp4", "b.mp4"}));

    // Pressed again: every item is reset and the run starts at the first.
    jobs.script("b.mp4", {ScriptedOutcome::Done, {}});
    compress_all();
    EXPECT_EQ(glyphs(), "⟳○○");
    EXPECT_EQ(window.job.queue[1].status, BatchStatus{});
    EXPECT_EQ(window.run_until_job_ends().open_next, clips[1]);
    EXPECT_EQ(window.run_until_job_ends().open_next, clips[2]);
    EXPECT_EQ(glyphs(), "✓✓⟳");

    // Done on the last item ends the run and shows its result as for a single file.
    outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Done);
    EXPECT_TRUE(outcome.show_result);
    EXPECT_FALSE(outcome.open_next);
    EXPECT_EQ(glyphs(), "✓✓✓");
    EXPECT_FALSE(window.job.batch_position);
    ASSERT_TRUE(window.job.result);
    EXPECT_EQ(window.job.result->output_path, output_of(clips[2]));
    EXPECT_FLOAT_EQ(window.job.progress, 1.0f);
    EXPECT_FALSE(window.job.error_message);  // the new jobs cleared the old banner
    EXPECT_EQ(ran_inputs(), (std::vector<std::string>{"a.mp4", "b.mp4", "a.mp4", "b.mp4", "c.mp4"}));
}

TEST_F(BatchRun, CancellingMidRunOpensNothingFurther) {
    jobs.script("b.mp4", {ScriptedOutcome::WaitForCancel, {}});
    compress_all();
    ASSERT_EQ(window.run_until_job_ends().open_next, clips[1]);
    ASSERT_TRUE(window.run_until([&] { return window.job.compressing; }));

    request_cancel(window.job);
    const JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Cancelled);
    EXPECT_FALSE(outcome.open_next);
    EXPECT_FALSE(outcome.show_result);
    EXPECT_EQ(window.job.status_text, "Cancelled");
    EXPECT_FALSE(window.job.batch_position);
    // The cancelled item keeps showing that it was being compressed.
    EXPECT_EQ(glyphs(), "✓⟳○");

    EXPECT_EQ(window.media->path, clips[1]);
    EXPECT_EQ(ran_inputs(), (std::vector<std::string>{"a.mp4", "b.mp4"}));
}

TEST_F(BatchRun, ClearBetweenItemsEndsTheRunAndTheNextResultShowsAsForOneFile) {
    compress_all();
    ASSERT_EQ(window.run_until_job_ends().open_next, clips[1]);

    // The second file is still being described when the queue is cleared.
    clear_queue(window.job);
    EXPECT_TRUE(window.job.queue.empty());
    EXPECT_FALSE(window.job.batch_position);

    const JobEventsOutcome outcome = window.run_until_job_ends();
    EXPECT_EQ(outcome.ending, JobEnding::Done);
    EXPECT_TRUE(outcome.show_result);
    EXPECT_FALSE(outcome.open_next);
    ASSERT_TRUE(window.job.result);
    EXPECT_EQ(window.job.result->output_path, output_of(clips[1]));
    EXPECT_EQ(ran_inputs(), (std::vector<std::string>{"a.mp4", "b.mp4"}));
}

}  // namespace
}  // namespace vantrel
