// The timeline panel and the batch queue view in Dear ImGui frames without a
// window: a press on the bar picks what it moves until release, the frame's
// action is the last control's, the overview bar scrolls, and the queue's
// buttons act only when they should.
#include "ui/timeline_panel.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "headless_ui.h"
#include "ui/batch_queue_view.h"
#include "ui/look/styled_button.h"

namespace vantrel {
namespace {

// A 10-second file on a bar 600 points wide at (0, 0): times run from x = 8
// to x = 592.
class TimelinePanel : public testing::Test {
protected:
    TimelinePanel() : ui(ImVec2(600.0f, 400.0f)) {
        settings.trim_in = 0.0;
        settings.trim_out = 10.0;
    }

    std::optional<TimelineAction> frame(ImVec2 pointer, bool pressed) {
        std::optional<TimelineAction> action;
        ui.frame([&] { test::in_plain_window([&] { action = draw_timeline_panel(settings, state, playback); }); },
                 pointer, pressed);
        return action;
    }

    static float x_of(double seconds) { return 8.0f + 584.0f * static_cast<float>(seconds / 10.0); }

    test::HeadlessUi ui;
    CompressionSettings settings;
    TimelineState state;
    TimelinePlayback playback{.length = 10.0, .playhead = 5.0, .paused = true};
};

TEST_F(TimelinePanel, ADragOnTheInHandleMovesItUntilReleaseEvenPastThePlayhead) {
    frame(ImVec2(x_of(0.0), 15.0f), false);
    EXPECT_EQ(frame(ImVec2(x_of(0.0) + 3.0f, 15.0f), true), std::optional<TimelineAction>(TrimChange{}));
    EXPECT_EQ(state.drag, TimelineDrag{TimelineDragKind::InPoint});
    // Across the playhead's spot and beyond: still the in point.
    frame(ImVec2(x_of(5.0), 15.0f), true);
    EXPECT_EQ(frame(ImVec2(x_of(6.5), 15.0f), true), std::optional<TimelineAction>(TrimChange{}));
    EXPECT_NEAR(settings.trim_in, 6.5, 0.02);  // the toolkit puts the pointer on whole points
    EXPECT_EQ(frame(ImVec2(x_of(6.5), 15.0f), false), std::nullopt);
    EXPECT_EQ(state.drag, TimelineDrag{});

    // Past the out handle it stops a quarter second before it.
    frame(ImVec2(x_of(6.5), 15.0f), true);
    frame(ImVec2(590.0f, 15.0f), true);
    frame(ImVec2(590.0f, 15.0f), false);
    EXPECT_DOUBLE_EQ(settings.trim_in, 9.75);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);
}

TEST_F(TimelinePanel, APressAwayFromTheHandlesSeeksAndCutEdgesAskForNothing) {
    frame(ImVec2(x_of(3.0), 15.0f), false);
    const auto pressed = frame(ImVec2(x_of(3.0), 15.0f), true);
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(std::holds_alternative<SeekTo>(*pressed));
    EXPECT_NEAR(std::get<SeekTo>(*pressed).seconds, 3.0, 0.02);
    frame(ImVec2(x_of(3.0), 15.0f), false);

    settings.cuts = {{4, 2.0, 3.0}};
    frame(ImVec2(x_of(3.0), 15.0f), false);
    EXPECT_EQ(frame(ImVec2(x_of(3.0), 15.0f), true), std::nullopt);
    EXPECT_EQ(state.drag, (TimelineDrag{TimelineDragKind::CutEnd, 4}));
    frame(ImVec2(x_of(4.0), 15.0f), true);
    frame(ImVec2(x_of(4.0), 15.0f), false);
    EXPECT_NEAR(settings.cuts[0].end, 4.0, 0.02);
    EXPECT_DOUBLE_EQ(settings.cuts[0].start, 2.0);
}

TEST_F(TimelinePanel, WhileZoomedTheOverviewBarScrollsTheBar) {
    state.zoom = 4.0;  // 2.5 seconds shown
    // The overview lies 4 points under the 30-point bar, 10 points high.
    frame(ImVec2(450.0f, 39.0f), false);
    frame(ImVec2(450.0f, 39.0f), true);
    frame(ImVec2(450.0f, 39.0f), false);
    EXPECT_NEAR(state.view_start, 450.0 / 600.0 * 10.0 - 1.25, 1e-6);
    EXPECT_EQ(settings.trim_in, 0.0);  // the bar itself was not pressed
}

class BatchQueueView : public testing::Test {
protected:
    BatchQueueView() : ui(ImVec2(600.0f, 300.0f)) {
        app.job.queue = {make_batch_item("/media/a.mp4"), make_batch_item("/media/b.mp4"),
                         make_batch_item("/media/c.mp4")};
        app.job.queue[1].status = {BatchState::Failed, "FFmpeg exited with code 1"};
    }

    void click(ImVec2 point) {
        ui.click([&] { test::in_plain_window([&] { draw_batch_queue(app); }); }, point);
    }

    // The buttons' centres: "Clear" ends 12 points from the card's right
    // edge, "▶ Compress All" 6 points before it; the header row starts 8
    // points down.
    ImVec2 clear_button() const { return ImVec2(600.0f - 12.0f - 10.0f, 16.0f); }
    ImVec2 compress_all_button() {
        float clear_width = 0.0f;
        ui.frame([&] { clear_width = styled_button_size("Clear", {.text = {.size = 11.0f}}).x; });
        return ImVec2(600.0f - 12.0f - clear_width - 6.0f - 20.0f, 16.0f);
    }

    test::HeadlessUi ui;
    MainApp app;
};

TEST_F(BatchQueueView, CompressAllRestartsTheRunOnlyWhileNoJobRuns) {
    app.job.compressing = true;
    click(compress_all_button());
    EXPECT_EQ(app.job.queue[1].status.state, BatchState::Failed);
    EXPECT_FALSE(app.job.batch_position);
    EXPECT_FALSE(app.input.media);

    app.job.compressing = false;
    click(compress_all_button());
    EXPECT_EQ(app.job.batch_position, 0u);
    EXPECT_EQ(app.job.queue[0].status.state, BatchState::Processing);
    EXPECT_EQ(app.job.queue[1].status, BatchStatus{});
    ASSERT_TRUE(app.input.media);
    EXPECT_EQ(app.input.media->path, "/media/a.mp4");
}

TEST_F(BatchQueueView, ClearEmptiesTheQueueWhateverItsState) {
    app.job.batch_position = 1;
    click(clear_button());
    EXPECT_TRUE(app.job.queue.empty());
    EXPECT_FALSE(app.job.batch_position);
}

TEST(BatchStateColours, EachStateHasItsColour) {
    EXPECT_EQ(batch_state_colour(BatchState::Pending), IM_COL32(0x94, 0xA3, 0xB8, 255));
    EXPECT_EQ(batch_state_colour(BatchState::Processing), IM_COL32(0x38, 0xBD, 0xF8, 255));
    EXPECT_EQ(batch_state_colour(BatchState::Done), IM_COL32(0x34, 0xD3, 0x99, 255));
    EXPECT_EQ(batch_state_colour(BatchState::Failed), IM_COL32(0xF8, 0x71, 0x71, 255));
}

}  // namespace
}  // namespace vantrel
