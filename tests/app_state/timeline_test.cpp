// The timeline's rules without a window: where times sit on the bar, what a
// press picks and a drag moves, the trim buttons, cut removal, zoom, the time
// read-out, and the player calls each of the panel's actions makes.
#include "app_state/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app_state/audio_settings.h"
#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "app_state/worker_events.h"
#include "channel.h"
#include "ffmpeg/probing/probe.h"
#include "recording_player.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using Calls = std::vector<std::string>;

// A 10-second file trimmed to 2..8 on a bar whose times run from x = 100
// (0 s) to x = 1100 (10 s): 100 points per second at zoom 1.
CompressionSettings trimmed(double in = 2.0, double out = 8.0) {
    CompressionSettings settings;
    settings.trim_in = in;
    settings.trim_out = out;
    return settings;
}

BarScale ten_second_bar(const TimelineState& state = {}) { return bar_scale(92.0f, 1108.0f, state, 10.0); }

TEST(TimelineView, LengthSpanAndViewStartAreKeptWithinTheirBounds) {
    EXPECT_DOUBLE_EQ(timeline_length(12.5, 12.0), 12.5);
    EXPECT_DOUBLE_EQ(timeline_length(0.0, 7.25), 7.25);
    EXPECT_DOUBLE_EQ(timeline_length(0.0, 0.0), 0.1);

    EXPECT_DOUBLE_EQ(visible_span(10.0, 4.0), 2.5);
    EXPECT_DOUBLE_EQ(visible_span(10.0, 0.5), 10.0);   // zoom taken as 1
    EXPECT_DOUBLE_EQ(visible_span(600.0, 200.0), 10.0);  // zoom taken as 60
    EXPECT_DOUBLE_EQ(visible_span(1.0, 60.0), 0.2);

    TimelineState state{.zoom = 4.0, .view_start = 9.0};
    clamp_timeline_view(state, 10.0);
    EXPECT_DOUBLE_EQ(state.view_start, 7.5);
    state = {.zoom = 250.0, .view_start = -3.0};
    clamp_timeline_view(state, 10.0);
    EXPECT_DOUBLE_EQ(state.zoom, 60.0);
    EXPECT_DOUBLE_EQ(state.view_start, 0.0);
    // A file shorter than the smallest span shows from its start.
    state = {.zoom = 60.0, .view_start = 0.05};
    clamp_timeline_view(state, 0.1);
    EXPECT_DOUBLE_EQ(state.view_start, 0.0);
}

TEST(TimelineView, BarPositionsAndPointerTimesFollowTheVisibleSpan) {
    const BarScale whole = ten_second_bar();
    EXPECT_FLOAT_EQ(whole.left, 100.0f);
    EXPECT_FLOAT_EQ(whole.right, 1100.0f);
    EXPECT_FLOAT_EQ(whole.x_of(2.5), 350.0f);
    EXPECT_DOUBLE_EQ(whole.time_at(350.0f), 2.5);
    // Beyond the ends the pointer means the ends.
    EXPECT_DOUBLE_EQ(whole.time_at(20.0f), 0.0);
    EXPECT_DOUBLE_EQ(whole.time_at(2000.0f), 10.0);

    // Zoomed 4x from 6 s: 2.5 seconds over the same width.
    const BarScale zoomed = ten_second_bar({.zoom = 4.0, .view_start = 6.0});
    EXPECT_FLOAT_EQ(zoomed.x_of(6.0), 100.0f);
    EXPECT_FLOAT_EQ(zoomed.x_of(7.25), 600.0f);
    EXPECT_FLOAT_EQ(zoomed.x_of(2.0), -1500.0f);  // off the bar to the left
    EXPECT_DOUBLE_EQ(zoomed.time_at(600.0f), 7.25);
    EXPECT_DOUBLE_EQ(zoomed.time_at(5000.0f), 8.5);

    // A bar narrower than its insets still maps onto one point.
    const BarScale narrow = bar_scale(0.0f, 10.0f, {}, 10.0);
    EXPECT_FLOAT_EQ(narrow.right, narrow.left + 1.0f);
    EXPECT_DOUBLE_EQ(narrow.time_at(narrow.left + 0.5f), 5.0);
}

struct PickCase {
    const char* name;
    CompressionSettings settings;
    float pointer_x;
    TimelineDrag expected;
};

TEST(TimelineDrags, APressPicksCutEdgesFirstThenTheNearerHandleThenThePlayhead) {
    CompressionSettings overlapping = trimmed();
    overlapping.cuts = {{7, 3.0, 4.0}, {9, 3.05, 5.0}};
    CompressionSettings adjacent = trimmed();
    adjacent.cuts = {{7, 3.0, 4.0}, {9, 4.02, 5.0}, {11, 6.0, 7.92}};
    CompressionSettings together = trimmed(5.0, 5.0);
    CompressionSettings past_end = trimmed(0.0, 14.0);

    const std::vector<PickCase> cases = {
        {"in handle within 12 points", trimmed(), 311.0f, {TimelineDragKind::InPoint}},
        {"out handle within 12 points", trimmed(), 889.0f, {TimelineDragKind::OutPoint}},
        {"13 points away moves the playhead", trimmed(), 313.0f, {TimelineDragKind::Playhead}},
        {"in and out on one spot: the in handle", together, 603.0f, {TimelineDragKind::InPoint}},
        {"out handle at the end when out lies past it", past_end, 1095.0f, {TimelineDragKind::OutPoint}},
        {"the first cut in list order", overlapping, 402.0f, {TimelineDragKind::CutStart, 7}},
        {"a cut's start within 9 points", adjacent, 708.0f, {TimelineDragKind::CutStart, 11}},
        {"a cut's end within 9 points", adjacent, 608.0f, {TimelineDragKind::CutEnd, 9}},
        {"starts before ends", adjacent, 501.0f, {TimelineDragKind::CutStart, 9}},
        {"a cut edge wins over a trim handle", adjacent, 896.0f, {TimelineDragKind::CutEnd, 11}},
        {"10 points from a cut edge is too far", adjacent, 610.0f, {TimelineDragKind::Playhead}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pick_drag(c.settings, ten_second_bar(), c.pointer_x), c.expected) << c.name;
}

TEST(TimelineDrags, TrimHandlesStopAQuarterSecondApartAndAtTheEnds) {
    CompressionSettings settings = trimmed();
    const TimelineDrag in{TimelineDragKind::InPoint};
    const TimelineDrag out{TimelineDragKind::OutPoint};

    EXPECT_EQ(drag_to(settings, in, 3.5, 10.0), std::optional<TimelineAction>(TrimChange{}));
    EXPECT_DOUBLE_EQ(settings.trim_in, 3.5);
    drag_to(settings, in, 9.0, 10.0);  // past the out handle
    EXPECT_DOUBLE_EQ(settings.trim_in, 7.75);
    drag_to(settings, in, -1.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_in, 0.0);

    settings.trim_in = 4.0;
    EXPECT_EQ(drag_to(settings, out, 1.0, 10.0), std::optional<TimelineAction>(TrimChange{}));
    EXPECT_DOUBLE_EQ(settings.trim_out, 4.25);
    drag_to(settings, out, 12.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);
    // No room for the gap before the end: the out point stays at the end.
    settings.trim_in = 9.9;
    drag_to(settings, out, 5.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);
    // An out point closer than the gap to 0 lets the in point go only to 0.
    settings = trimmed(0.1, 0.2);
    drag_to(settings, in, 0.15, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_in, 0.0);
}

TEST(TimelineDrags, CutEdgesStayInsideTheRangeAndKeepTheirLength) {
    CompressionSettings settings = trimmed();
    settings.cuts = {{1, 3.0, 4.0}, {2, 5.0, 6.0}};
    const TimelineDrag start{TimelineDragKind::CutStart, 2};
    const TimelineDrag end{TimelineDragKind::CutEnd, 2};

    EXPECT_EQ(drag_to(settings, start, 4.5, 10.0), std::nullopt);  // no playback action
    EXPECT_DOUBLE_EQ(settings.cuts[1].start, 4.5);
    drag_to(settings, start, 5.95, 10.0);
    EXPECT_DOUBLE_EQ(settings.cuts[1].start, 5.85);
    drag_to(settings, start, 1.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.cuts[1].start, 2.05);

    EXPECT_EQ(drag_to(settings, end, 9.0, 10.0), std::nullopt);
    EXPECT_DOUBLE_EQ(settings.cuts[1].end, 7.95);
    drag_to(settings, end, 0.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.cuts[1].end, 2.2);
    EXPECT_EQ(settings.cuts[0], (CutSegment{1, 3.0, 4.0}));

    // A cut starting too near the out point: its end's bounds cross and the
    // lower one is its start + 0.15, the higher the out point - 0.05.
    settings.cuts = {{3, 7.9, 8.0}};
    drag_to(settings, {TimelineDragKind::CutEnd, 3}, 7.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.cuts[0].end, 7.95);
    drag_to(settings, {TimelineDragKind::CutEnd, 3}, 9.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.cuts[0].end, 8.05);

    // The cut went (a "✕" during the drag): nothing moves.
    const CompressionSettings before = settings;
    EXPECT_EQ(drag_to(settings, start, 4.0, 10.0), std::nullopt);
    EXPECT_EQ(drag_to(settings, end, 4.0, 10.0), std::nullopt);
    EXPECT_EQ(settings, before);

    EXPECT_EQ(drag_to(settings, {TimelineDragKind::Playhead}, 6.5, 10.0), std::optional<TimelineAction>(SeekTo{6.5}));
    EXPECT_EQ(drag_to(settings, {}, 6.5, 10.0), std::nullopt);
}

TEST(TimelineButtons, InOutAndResetKeepAFifthOfASecondAndTheWholeFile) {
    CompressionSettings settings = trimmed();
    EXPECT_EQ(set_in_point(settings, 7.9), TimelineAction(TrimChange{}));
    EXPECT_DOUBLE_EQ(settings.trim_in, 7.8);
    set_in_point(settings, -2.0);
    EXPECT_DOUBLE_EQ(settings.trim_in, 0.0);

    settings.trim_in = 3.0;
    EXPECT_EQ(set_out_point(settings, 3.1, 10.0), TimelineAction(TrimChange{}));
    EXPECT_DOUBLE_EQ(settings.trim_out, 3.2);
    set_out_point(settings, 11.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);
    settings.trim_in = 9.95;
    set_out_point(settings, 9.0, 10.0);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);

    EXPECT_FALSE(whole_file_kept(settings, 10.0));
    EXPECT_EQ(reset_trim_range(settings, 10.0), TimelineAction(TrimChange{}));
    EXPECT_DOUBLE_EQ(settings.trim_in, 0.0);
    EXPECT_DOUBLE_EQ(settings.trim_out, 10.0);
    EXPECT_TRUE(whole_file_kept(settings, 10.0));

    // "Reset" shows only once the range is more than a twentieth of a second
    // in from the start or a tenth from the end.
    EXPECT_TRUE(whole_file_kept(trimmed(0.05, 9.95), 10.0));
    EXPECT_FALSE(whole_file_kept(trimmed(0.06, 10.0), 10.0));
    EXPECT_FALSE(whole_file_kept(trimmed(0.0, 9.89), 10.0));
}

TEST(TimelineZoom, StepsOfOnePointSixBetweenOneAndSixty) {
    TimelineState state;
    zoom_in(state, 100.0, 50.0);
    EXPECT_DOUBLE_EQ(state.zoom, 1.6);
    EXPECT_DOUBLE_EQ(state.view_start, 50.0 - 62.5 / 2.0);  // the playhead in the middle
    zoom_in(state, 100.0, 99.0);
    EXPECT_NEAR(state.view_start, 100.0 - 100.0 / 2.56, 1e-9);  // the end stays in view
    zoom_in(state, 100.0, 1.0);
    EXPECT_DOUBLE_EQ(state.view_start, 0.0);

    for (int i = 0; i < 20; ++i) zoom_in(state, 100.0, 50.0);
    EXPECT_DOUBLE_EQ(state.zoom, 60.0);

    state.view_start = 90.0;
    zoom_out(state, 100.0);
    EXPECT_DOUBLE_EQ(state.zoom, 37.5);
    EXPECT_DOUBLE_EQ(state.view_start, 90.0);
    for (int i = 0; i < 20; ++i) zoom_out(state, 100.0);
    EXPECT_DOUBLE_EQ(state.zoom, 1.0);
    EXPECT_DOUBLE_EQ(state.view_start, 0.0);

    // The overview bar centres the span on where it is pressed.
    state.zoom = 4.0;
    scroll_overview(state, 0.5, 100.0);
    EXPECT_DOUBLE_EQ(state.view_start, 37.5);
    scroll_overview(state, 0.02, 100.0);
    EXPECT_DOUBLE_EQ(state.view_start, 0.0);
    scroll_overview(state, 1.7, 100.0);
    EXPECT_DOUBLE_EQ(state.view_start, 75.0);
}

TEST(TimelineReadOut, Times) {
    EXPECT_EQ(timeline_time_text(65.25), "01:05.25");
    EXPECT_EQ(timeline_time_text(0.0), "00:00.00");
    EXPECT_EQ(timeline_time_text(-3.0), "00:00.00");
    EXPECT_EQ(timeline_time_text(7.004), "00:07.00");
    EXPECT_EQ(timeline_time_text(59.999), "01:00.00");
    EXPECT_EQ(timeline_time_text(6000.5), "100:00.50");
}

class TimelineActions : public testing::Test {
protected:
    TimelineActions() {
        app.preview.player = &player;
        app.input.media = provisional_media_info("/media/clip.mp4");
        app.input.media->duration_secs = 10.0;
        app.input.media->fps = 30.0;
    }

    Calls apply(const TimelineAction& action) {
        apply_timeline_action(app, action);
        return player.take();
    }

    test::RecordingPlayer player;
    MainApp app;
};

TEST_F(TimelineActions, PlaybackRequestsReachThePlayer) {
    EXPECT_EQ(apply(PlayToggle{}), Calls{"toggle_pause"});
    EXPECT_EQ(apply(SeekTo{4.5}), Calls{"seek_to 4.500"});
    EXPECT_EQ(apply(PreviewMuteChange{true}), Calls{"set_mute true"});
    EXPECT_EQ(apply(PreviewVolumeChange{135.0}), Calls{"set_volume 135"});

    // Frame steps at the played rate, else the described one but at least 24.
    app.preview.playback.fps = 50.0;
    EXPECT_EQ(apply(FrameStep{-10}), Calls{"step_frames -10 50.000"});
    app.preview.playback.fps = 1.0;
    EXPECT_EQ(apply(FrameStep{1}), Calls{"step_frames 1 30.000"});
    app.input.media->fps = 12.0;
    EXPECT_EQ(apply(FrameStep{10}), Calls{"step_frames 10 24.000"});
}

TEST_F(TimelineActions, ATypedPreviewVolumeIsKeptWithinTheSliderAndMustBeANumber) {
    const auto typed = [&](double volume) -> std::optional<Calls> {
        const auto action = set_preview_volume(app.timeline, volume);
        if (!action) return std::nullopt;
        return apply(*action);
    };
    EXPECT_EQ(typed(300.0), Calls{"set_volume 150"});
    EXPECT_DOUBLE_EQ(app.timeline.preview_volume, 150.0);
    EXPECT_EQ(typed(-20.0), Calls{"set_volume 0"});
    EXPECT_EQ(typed(72.5), Calls{"set_volume 72.5"});
    EXPECT_EQ(typed(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
    EXPECT_EQ(typed(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_DOUBLE_EQ(app.timeline.preview_volume, 72.5);
}

TEST_F(TimelineActions, ATrimChangeLoopsWhatTheOutputKeepsAndJumpsToTheInPoint) {
    app.settings = trimmed(2.0, 8.0);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"set_ab_loop 2.000 8.000", "seek_to 2.000"}));
    app.settings = trimmed(0.0, 9.5);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"set_ab_loop 0.000 9.500", "seek_to 0.000"}));

    // The whole file plays freely: from 0 to within a tenth of the end.
    app.settings = trimmed(0.0, 9.95);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"clear_ab_loop", "seek_to 0.000"}));
    app.settings = trimmed(0.05, 10.0);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"clear_ab_loop", "seek_to 0.050"}));

    // The end is the longer of the described and the played duration.
    app.preview.playback.duration = 12.0;
    app.settings = trimmed(0.0, 10.0);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"set_ab_loop 0.000 10.000", "seek_to 0.000"}));
    // A file of at most 0.2 seconds is never looped from its start.
    app.preview.playback.duration = 0.0;
    app.input.media->duration_secs = 0.2;
    app.settings = trimmed(0.0, 0.05);
    EXPECT_EQ(apply(TrimChange{}), (Calls{"clear_ab_loop", "seek_to 0.000"}));

    // Without a described input the player is left alone.
    app.input.media.reset();
    EXPECT_TRUE(apply(TrimChange{}).empty());
}

TEST_F(TimelineActions, WithoutAPlayerNothingHappens) {
    app.preview.player = nullptr;
    for (const TimelineAction& action : std::vector<TimelineAction>{
             PlayToggle{}, SeekTo{1.0}, FrameStep{1}, TrimChange{}, PreviewMuteChange{true}, PreviewVolumeChange{5.0}})
        apply_timeline_action(app, action);
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(TimelineActions, ThePreviewFollowsTheOutputsMuteChoiceWhenItChanges) {
    set_mute_audio(app, true);  // the audio panel ticks "Mute Audio"
    EXPECT_TRUE(app.timeline.preview_mute);
    EXPECT_EQ(player.take(), Calls{"set_mute true"});

    // The speaker button mutes the preview alone; the output keeps its choice.
    EXPECT_EQ(toggle_preview_mute(app.timeline), TimelineAction(PreviewMuteChange{false}));
    EXPECT_FALSE(app.timeline.preview_mute);
    EXPECT_TRUE(app.settings.mute_audio);

    // A new file's description chooses again, even when the choice is the same.
    take_output_mute(app);
    EXPECT_TRUE(app.timeline.preview_mute);
    EXPECT_EQ(player.take(), Calls{"set_mute true"});
}

TEST_F(TimelineActions, ANewFileSetsTheSoundAsThePlayerHasItAndItsDescriptionResetsTheView) {
    app.timeline = {.drag = {TimelineDragKind::InPoint}, .zoom = 8.0, .view_start = 3.0,
                    .preview_volume = 40.0, .preview_mute = true};
    app.settings.mute_audio = true;
    const test::TempDir media;
    const std::filesystem::path clip = media.path() / "silent.mp4";
    test::write_file(clip, "described by hand below");
    open_input(app, clip, false);
    const Calls opened = player.take();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), "load_file " + clip.string());
    // The player's sound is set once, to on at full volume, and nothing after changes it.
    Calls sound;
    std::ranges::copy_if(opened, std::back_inserter(sound), [](const std::string& call) {
        return call.starts_with("set_mute ") || call.starts_with("set_volume ");
    });
    EXPECT_EQ(sound, (Calls{"set_mute false", "set_volume 100"}));
    EXPECT_FALSE(app.timeline.preview_mute);
    EXPECT_DOUBLE_EQ(app.timeline.preview_volume, 100.0);

    // The probe answers: a six-second file without sound.
    auto [sender, receiver] = make_channel<ProbeResult>();
    app.input.probe_rx = std::move(receiver);
    MediaInfo info = provisional_media_info(clip);
    info.duration_secs = 6.0;
    info.has_audio = false;
    sender.send({clip, info, false});
    receive_worker_events(app);

    EXPECT_DOUBLE_EQ(app.settings.trim_out, 6.0);
    EXPECT_EQ(app.timeline.drag, TimelineDrag{});
    EXPECT_DOUBLE_EQ(app.timeline.zoom, 1.0);
    EXPECT_DOUBLE_EQ(app.timeline.view_start, 0.0);
    // Muted by default as the output is, though the choice did not change.
    EXPECT_TRUE(app.settings.mute_audio);
    EXPECT_TRUE(app.timeline.preview_mute);
    // The crop goes again too, now that the frame size is known.
    EXPECT_EQ(player.take(), (Calls{"set_mute true", "set_crop none"}));
}

}  // namespace
}  // namespace vantrel
