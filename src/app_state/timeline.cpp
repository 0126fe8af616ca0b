/*
 * Turns pointer positions and button presses into changes of the trim range, the cuts and the
 * visible span, and passes playback requests to the player. For a drag, bar_scale maps times to
 * positions, pick_drag decides what the pointer holds, and drag_to moves it to a time such as
 * time_at gives. The editing functions write to the settings or state they are handed and never
 * touch the player; it follows once the returned action reaches apply_timeline_action.
 */
#include "app_state/timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app_state/main_app.h"

namespace vantrel {

namespace {

// Keeps the length above zero while neither duration is known.
constexpr double MIN_TIMELINE_LENGTH = 0.1;
constexpr double MIN_VISIBLE_SPAN = 0.2;
constexpr double ZOOM_STEP = 1.6;
constexpr float BAR_END_INSET = 8.0f;
constexpr float CUT_EDGE_REACH = 9.0f;
constexpr float HANDLE_REACH = 12.0f;
// Between the in and out points while dragging them, and through the buttons.
constexpr double DRAGGED_TRIM_GAP = 0.25;
constexpr double BUTTON_TRIM_GAP = 0.2;
// A cut keeps inside the trim range and keeps some length.
constexpr double CUT_INSET = 0.05;
constexpr double MIN_DRAGGED_CUT = 0.15;
// A range this close to the file's ends is the whole file.
constexpr double WHOLE_FILE_START = 0.05;
constexpr double WHOLE_FILE_END_GAP = 0.1;
constexpr double MIN_LOOPED_FILE = 0.2;
constexpr double FALLBACK_STEP_RATE = 24.0;

// std::clamp without its precondition: `low` wins when the bounds cross.
double clamp_between(double value, double low, double high) { return std::max(std::min(value, high), low); }

// The finite test comes first because std::clamp would let a NaN through.
double clamped_zoom(double zoom) { return std::isfinite(zoom) ? std::clamp(zoom, 1.0, MAX_TIMELINE_ZOOM) : 1.0; }

// The pointer leads into settings.cuts and holds until that list changes; it is null when no cut
// has the id.
CutSegment* find_cut(CompressionSettings& settings, std::uint64_t id) {
    const auto found = std::ranges::find(settings.cuts, id, &CutSegment::id);
    return found == settings.cuts.end() ? nullptr : &*found;
}

// Loops the preview over exactly what the output keeps, or lets it play
// freely when that is the whole file; then jumps to the in point.
void show_trim_range(const MainApp& app, PreviewControl& player) {
    const CompressionSettings& settings = app.settings;
    // Either duration may still be 0, so the larger one counts.
    const double whole = std::max(app.input.media->duration_secs, app.preview.playback.duration);
    // For a 10 second file, 0.04 to 9.95 plays freely, while 0.04 to 9.8 is looped.
    const bool trimmed = settings.trim_in > WHOLE_FILE_START ||
                         (whole > MIN_LOOPED_FILE && settings.trim_out < whole - WHOLE_FILE_END_GAP);
    if (trimmed)
        player.set_ab_loop(settings.trim_in, settings.trim_out);
    else
        player.clear_ab_loop();
    player.seek_to(settings.trim_in);
}

double step_rate(const MainApp& app) {
    // The player's own rate wins once it is above 1; with no rate from either source, steps use
    // 24.
    if (app.preview.playback.fps > 1.0) return app.preview.playback.fps;
    return std::max(app.input.media ? app.input.media->fps : 0.0, FALLBACK_STEP_RATE);
}

}  // namespace

double timeline_length(double media_duration, double player_duration) {
    return std::max({media_duration, player_duration, MIN_TIMELINE_LENGTH});
}

// 60 seconds at zoom 4 show 15; 1 second at zoom 60 would show about 0.017 and is raised to 0.2.
double visible_span(double length, double zoom) { return std::max(length / clamped_zoom(zoom), MIN_VISIBLE_SPAN); }

void clamp_timeline_view(TimelineState& state, double length) {
    // The zoom is corrected first because the latest start depends on it: 100 seconds at zoom 4
    // show 25, so a start of 90 moves back to 75.
    state.zoom = clamped_zoom(state.zoom);
    const double latest = std::max(length - visible_span(length, state.zoom), 0.0);
    state.view_start = std::isfinite(state.view_start) ? std::clamp(state.view_start, 0.0, latest) : 0.0;
}

// The preview volume and mute are left alone, so they carry over to the next file.
void reset_timeline_view(TimelineState& state) {
    state.drag = {};
    state.zoom = 1.0;
    state.view_start = 0.0;
}

float BarScale::x_of(double seconds) const {
    const double shown = span > 0.001 ? span : 0.001;
    // Not clamped: a time outside the visible span lands beyond the bar's ends. With left 8, right
    // 1008, start 10 and span 20, second 15 sits at 258.
    return left + static_cast<float>((right - left) * (seconds - view_start) / shown);
}

double BarScale::time_at(float x) const {
    // A pointer past either end counts as that end, so a drag leaving the bar stops at the edge of
    // the visible span.
    const double fraction = std::clamp((x - left) / std::max(right - left, 1.0f), 0.0f, 1.0f);
    // The span can exceed a very short file's length (0.2 against 0.1), hence the second limit.
    return std::clamp(fraction * span + view_start, 0.0, length);
}

BarScale bar_scale(float bar_left, float bar_right, const TimelineState& state, double length) {
    const float left = bar_left + BAR_END_INSET;
    return {
        .left = left,
        .right = std::max(bar_right - BAR_END_INSET, left + 1.0f),
        .view_start = state.view_start,
        .span = visible_span(length, state.zoom),
        .length = length,
    };
}

TimelineDrag pick_drag(const CompressionSettings& settings, const BarScale& scale, float pointer_x) {
    const auto distance = [&](double seconds) { return std::fabs(scale.x_of(seconds) - pointer_x); };
    // All start edges are tried before any end edge, so where one cut ends and another starts at
    // the same place, the start is taken.
    for (const CutSegment& cut : settings.cuts)
        if (distance(cut.start) <= CUT_EDGE_REACH) return {TimelineDragKind::CutStart, cut.id};
    for (const CutSegment& cut : settings.cuts)
        if (distance(cut.end) <= CUT_EDGE_REACH) return {TimelineDragKind::CutEnd, cut.id};
    const float to_in = distance(settings.trim_in);
    // An out point beyond the length is measured where the bar's time ends, so its handle can
    // still be reached.
    const float to_out = distance(std::min(settings.trim_out, scale.length));
    // On a tie the in point wins; if the out point is nearer, the next test takes it.
    if (to_in <= HANDLE_REACH && to_in <= to_out) return {TimelineDragKind::InPoint};
    if (to_out <= HANDLE_REACH) return {TimelineDragKind::OutPoint};
    return {TimelineDragKind::Playhead};
}

std::optional<TimelineAction> drag_to(CompressionSettings& settings, const TimelineDrag& drag, double seconds,
                                      double length) {
    switch (drag.kind) {
        case TimelineDragKind::None: return std::nullopt;
        case TimelineDragKind::Playhead: return SeekTo{seconds};
        case TimelineDragKind::InPoint:
            // With the out point at 10, dragging to 12 stops at 9.75. With it at 0.1 the upper
            // bound becomes 0, and so does the in point.
            settings.trim_in = clamp_between(seconds, 0.0, std::max(settings.trim_out - DRAGGED_TRIM_GAP, 0.0));
            return TrimChange{};
        case TimelineDragKind::OutPoint:
            // With the in point at 9.9 in a 10 second file, the gap would end at 10.15, so the
            // lower bound drops to 10 and the out point stays there.
            settings.trim_out = clamp_between(seconds, std::min(settings.trim_in + DRAGGED_TRIM_GAP, length), length);
            return TrimChange{};
        case TimelineDragKind::CutStart:
            if (CutSegment* cut = find_cut(settings, drag.cut_id)) {
                const double earliest = settings.trim_in + CUT_INSET;
                // With the in point at 2 and the cut ending at 5, the start moves between 2.05 and
                // 4.85.
                cut->start = clamp_between(seconds, earliest, std::max(cut->end - MIN_DRAGGED_CUT, earliest));
            }
            return std::nullopt;
        case TimelineDragKind::CutEnd:
            if (CutSegment* cut = find_cut(settings, drag.cut_id)) {
                const double after_start = cut->start + MIN_DRAGGED_CUT;
                const double before_out = settings.trim_out - CUT_INSET;
                // A cut starting at 3 with the out point at 10 can end between 3.15 and 9.95. The
                // min and max keep the bounds in order when there is little room.
                cut->end = clamp_between(seconds, std::min(after_start, before_out), std::max(after_start, before_out));
            }
            return std::nullopt;
    }
    return std::nullopt;
}

TimelineAction set_in_point(CompressionSettings& settings, double playhead) {
    // With the out point at 10, a playhead at 12 sets the in point to 9.8.
    settings.trim_in = std::min(std::max(playhead, 0.0), std::max(settings.trim_out - BUTTON_TRIM_GAP, 0.0));
    return TrimChange{};
}

TimelineAction set_out_point(CompressionSettings& settings, double playhead, double length) {
    settings.trim_out = clamp_between(playhead, std::min(settings.trim_in + BUTTON_TRIM_GAP, length), length);
    return TrimChange{};
}

TimelineAction reset_trim_range(CompressionSettings& settings, double length) {
    settings.trim_in = 0.0;
    settings.trim_out = length;
    return TrimChange{};
}

bool whole_file_kept(const CompressionSettings& settings, double length) {
    // Uses the same limits as show_trim_range, so the two should change together.
    return !(settings.trim_in > WHOLE_FILE_START || settings.trim_out < length - WHOLE_FILE_END_GAP);
}

void zoom_in(TimelineState& state, double length, double playhead) {
    state.zoom = std::min(clamped_zoom(state.zoom) * ZOOM_STEP, MAX_TIMELINE_ZOOM);
    const double span = length / state.zoom;
    // From zoom 1, 100 seconds then show 62.5: a playhead at 50 gives a start of 18.75, and one at
    // 95 is held to 37.5 by the file's end.
    state.view_start = std::min(std::max(length - span, 0.0), std::max(playhead - span / 2.0, 0.0));
}

void zoom_out(TimelineState& state, double length) {
    state.zoom = std::max(clamped_zoom(state.zoom) / ZOOM_STEP, 1.0);
    // The left end stays put unless the wider span would run past the file's end; then it moves
    // left, down to 0 at zoom 1.
    state.view_start = std::min(std::max(length - length / state.zoom, 0.0), std::max(state.view_start, 0.0));
}

void scroll_overview(TimelineState& state, double fraction, double length) {
    const double span = visible_span(length, state.zoom);
    // Pressing the middle of 100 seconds with 25 visible starts the view at 37.5.
    state.view_start =
        std::clamp(std::clamp(fraction, 0.0, 1.0) * length - span / 2.0, 0.0, std::max(length - span, 0.0));
}

std::optional<TimelineAction> set_preview_volume(TimelineState& state, double volume) {
    if (!std::isfinite(volume)) return std::nullopt;
    state.preview_volume = std::clamp(volume, 0.0, MAX_PREVIEW_VOLUME);
    // The action carries the clamped value, so the player and the slider agree.
    return PreviewVolumeChange{state.preview_volume};
}

TimelineAction toggle_preview_mute(TimelineState& state) {
    state.preview_mute = !state.preview_mute;
    return PreviewMuteChange{state.preview_mute};
}

std::string timeline_time_text(double seconds) {
    // Rounded to hundredths first, so 59.999 reads 01:00.00 and not 00:60.00.
    const long long hundredths = seconds > 0.0 ? std::llround(seconds * 100.0) : 0;
    // 75.5 seconds are 7550 hundredths: 1 minute and 1550 left over, shown as 01:15.50.
    return fmt::format("{:02}:{:05.2f}", hundredths / 6000, static_cast<double>(hundredths % 6000) / 100.0);
}

void apply_timeline_action(MainApp& app, const TimelineAction& action) {
    PreviewControl* player = app.preview.player;
    // Whatever the action reports is already stored in the settings or state, so without a player
    // just the playback side is skipped.
    if (!player) return;
    if (std::holds_alternative<PlayToggle>(action)) {
        player->toggle_pause();
    } else if (const auto* seek = std::get_if<SeekTo>(&action)) {
        player->seek_to(seek->seconds);
    } else if (const auto* step = std::get_if<FrameStep>(&action)) {
        player->step_frames(step->frames, step_rate(app));
    } else if (std::holds_alternative<TrimChange>(action)) {
        // show_trim_range reads the description without checking it, so this test has to stay in
        // front.
        if (app.input.media) show_trim_range(app, *player);
    } else if (const auto* mute = std::get_if<PreviewMuteChange>(&action)) {
        player->set_mute(mute->mute);
    } else if (const auto* volume = std::get_if<PreviewVolumeChange>(&action)) {
        player->set_volume(volume->volume);
    }
}

void take_output_mute(MainApp& app) {
    // Stored even without a player, so the speaker button still shows the output's choice.
    app.timeline.preview_mute = app.settings.mute_audio;
    if (app.preview.player) app.preview.player->set_mute(app.timeline.preview_mute);
}

}  // namespace vantrel
