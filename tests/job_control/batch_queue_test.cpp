// The batch queue's own operations: what the intake does to it, starting a
// run, clearing it, and how items and the run are shown.
#include "job_control/batch_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using std::filesystem::path;

// One glyph per item in queue order, so the state of a whole queue compares as a single string: a
// started run of three reads "⟳○○".
std::string glyphs(const JobState& state) {
    std::string row;
    for (const auto& item : state.queue) row += batch_state_glyph(item.status.state);
    return row;
}

// Needs at least two paths to give a filled queue: queue_intake clears the queue for one path and
// does nothing for none.
JobState state_with_queue(const std::vector<path>& paths) {
    JobState state;
    queue_intake(state, paths);
    return state;
}

TEST(BatchItem, NamedAfterTheFileOrVideo) {
    const BatchItem item = make_batch_item("/clips/holiday 2024.mp4");
    EXPECT_EQ(item.path, path("/clips/holiday 2024.mp4"));
    EXPECT_EQ(item.name, "holiday 2024.mp4");
    EXPECT_EQ(item.status, BatchStatus{});
    // A path without a usable last component falls back to "video". That covers the root, which
    // has no file name, and "..", which std::filesystem does count as one.
    EXPECT_EQ(make_batch_item("/").name, "video");
    EXPECT_EQ(make_batch_item("/clips/..").name, "video");
    // The byte FF is never valid in UTF-8, so the shown name gets U+FFFD in its place, which is
    // the three bytes EF BF BD.
    EXPECT_EQ(make_batch_item(std::string("/clips/bad\xff.mp4")).name, "bad\xEF\xBF\xBD.mp4");
}

TEST(BatchItem, Glyphs) {
    EXPECT_EQ(batch_state_glyph(BatchState::Pending), "○");
    EXPECT_EQ(batch_state_glyph(BatchState::Processing), "⟳");
    EXPECT_EQ(batch_state_glyph(BatchState::Done), "✓");
    EXPECT_EQ(batch_state_glyph(BatchState::Failed), "✕");
}

TEST(QueueIntake, TwoOrMoreFilesReplaceTheQueueInOrder) {
    JobState state = state_with_queue({"/old/a.mp4", "/old/b.mp4", "/old/c.mp4"});
    // Leftovers of an earlier run, a failed item and a position, which the intake must not carry
    // over to the new queue.
    state.queue[0].status = {BatchState::Failed, "boom"};
    state.batch_position = 1;

    queue_intake(state, std::vector<path>{"/new/x.mkv", "/new/y.gif"});
    ASSERT_EQ(state.queue.size(), 2u);
    // Compares whole items, so a status surviving from the old queue would show up here.
    EXPECT_EQ(state.queue[0], make_batch_item("/new/x.mkv"));
    EXPECT_EQ(state.queue[1], make_batch_item("/new/y.gif"));
    EXPECT_EQ(glyphs(state), "○○");
    EXPECT_FALSE(state.batch_position);
}

// A single file is not treated as a batch: it is not queued itself, and the existing queue and
// position go away.
TEST(QueueIntake, OneFileClearsTheQueue) {
    JobState state = state_with_queue({"/a.mp4", "/b.mp4", "/c.mp4", "/d.mp4", "/e.mp4"});
    state.batch_position = 3;
    queue_intake(state, std::vector<path>{"/single.mp4"});
    EXPECT_TRUE(state.queue.empty());
    EXPECT_FALSE(state.batch_position);
}

TEST(QueueIntake, NoPathsChangeNothing) {
    JobState state = state_with_queue({"/a.mp4", "/b.mp4"});
    state.batch_position = 1;
    // An empty list is a no-op and not a clear, so a run in progress keeps both its queue and its
    // position.
    queue_intake(state, std::vector<path>{});
    EXPECT_EQ(state.queue.size(), 2u);
    EXPECT_EQ(state.batch_position, 1u);
}

TEST(StartBatch, ResetsEveryItemAndOpensTheFirst) {
    JobState state = state_with_queue({"/a.mp4", "/b.mp4", "/c.mp4"});
    state.queue[0].status = {BatchState::Done, {}};
    state.queue[1].status = {BatchState::Failed, "FFmpeg exited with code 1"};

    // Returns the path of the first item and marks that item as processing; opening the file is
    // left to the caller.
    const auto opened = start_batch(state);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, path("/a.mp4"));
    // Positions count from zero. The comparison also fails when the optional is empty, so it
    // proves that a run has begun.
    EXPECT_EQ(state.batch_position, 0u);
    EXPECT_EQ(glyphs(state), "⟳○○");
    EXPECT_EQ(state.queue[1].status, BatchStatus{});  // the failure text is gone too
    EXPECT_TRUE(batch_run_in_progress(state));
}

TEST(StartBatch, DoesNothingWhileCompressingOrWithAnEmptyQueue) {
    JobState running = state_with_queue({"/a.mp4", "/b.mp4"});
    running.queue[0].status = {BatchState::Done, {}};
    running.compressing = true;
    // The refusal must come before any reset: the finished item keeps its "✓" and no position is
    // set.
    EXPECT_FALSE(start_batch(running));
    EXPECT_EQ(glyphs(running), "✓○");
    EXPECT_FALSE(running.batch_position);

    JobState empty;
    EXPECT_FALSE(start_batch(empty));
    EXPECT_FALSE(empty.batch_position);
}

TEST(ClearQueue, EmptiesTheQueueAndEndsTheRunWhateverTheState) {
    JobState state = state_with_queue({"/a.mp4", "/b.mp4", "/c.mp4"});
    ASSERT_TRUE(start_batch(state));
    // Set by hand, as no job runs in this test. Clearing the queue must leave the flag alone,
    // because it describes the job and not the queue.
    state.compressing = true;
    clear_queue(state);
    EXPECT_TRUE(state.queue.empty());
    EXPECT_FALSE(state.batch_position);
    EXPECT_FALSE(batch_run_in_progress(state));
    EXPECT_TRUE(state.compressing);  // the running job goes on
}

TEST(BatchFileLabel, OneBasedPositionOfTheQueueLength) {
    JobState state = state_with_queue({"/a.mp4", "/b.mp4", "/c.mp4"});
    // There is no label until a run has a position, even though the queue is filled.
    EXPECT_FALSE(batch_file_label(state));
    ASSERT_TRUE(start_batch(state));
    EXPECT_EQ(batch_file_label(state), "Batch file 1 of 3");
    // The last zero-based index of three items, shown as 3.
    state.batch_position = 2;
    EXPECT_EQ(batch_file_label(state), "Batch file 3 of 3");
}

}  // namespace
}  // namespace vantrel
