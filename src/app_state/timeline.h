// The timeline under the preview: what it keeps between frames, where times
// sit on its bar, and every change its bar and buttons make to the trim range,
// the cuts and the visible span. The view draws from these and reports at most
// one playback action per frame, which apply_timeline_action carries out on
// the player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// The panel adds and removes cuts and reads the kept length there.
#include "settings/trim_and_cuts.h"

namespace vantrel {

struct MainApp;

// What a pointer drag that started on the bar moves until it is released.
enum class TimelineDragKind { None, Playhead, InPoint, OutPoint, CutStart, CutEnd };

struct TimelineDrag {
    TimelineDragKind kind = TimelineDragKind::None;
    std::uint64_t cut_id = 0;  // whose edge a cut drag moves

    bool operator==(const TimelineDrag&) const = default;
};

inline constexpr double MAX_TIMELINE_ZOOM = 60.0;
inline constexpr double MAX_PREVIEW_VOLUME = 150.0;  // percent

struct TimelineState {
    TimelineDrag drag{};
    double zoom = 1.0;              // 1..60; 1 shows the whole file
    double view_start = 0.0;        // seconds at the left end of the bar
    double preview_volume = 100.0;  // percent, 0..150; never reaches the output
    bool preview_mute = false;      // what the speaker button shows
};

// The playback requests the panel makes, one per frame at most.
struct PlayToggle {
    bool operator==(const PlayToggle&) const = default;
};
struct SeekTo {
    double seconds = 0.0;
    bool operator==(const SeekTo&) const = default;
};
struct FrameStep {
    int frames = 0;
    bool operator==(const FrameStep&) const = default;
};
// The trim range moved: the preview jumps to the in point and loops the range.
struct TrimChange {
    bool operator==(const TrimChange&) const = default;
};
struct PreviewMuteChange {
    bool mute = false;
    bool operator==(const PreviewMuteChange&) const = default;
};
struct PreviewVolumeChange {
    double volume = 0.0;
    bool operator==(const PreviewVolumeChange&) const = default;
};
using TimelineAction =
    std::variant<PlayToggle, SeekTo, FrameStep, TrimChange, PreviewMuteChange, PreviewVolumeChange>;

// The timeline's length: the larger of the described and the played
// duration, at least 0.1 seconds.
double timeline_length(double media_duration, double player_duration);

// The span the bar shows: the length over the zoom (taken within 1..60), at
// least 0.2 seconds.
double visible_span(double length, double zoom);

// Before drawing: the zoom within 1..60 and the view start within
// 0..max(length - span, 0).
void clamp_timeline_view(TimelineState& state, double length);

// Back to the whole file, nothing dragged: a new file's trim range was set.
void reset_timeline_view(TimelineState& state);

// Where times sit on a bar: from 8 points inside its left end to 8 points
// inside its right end, over the visible span.
struct BarScale {
    float left = 0.0f;   // where view_start sits
    float right = 0.0f;  // where view_start + span sits; at least left + 1
    double view_start = 0.0;
    double span = 0.0;
    double length = 0.0;

    float x_of(double seconds) const;
    // The time under `x`, within the visible span and 0..length.
    double time_at(float x) const;
};

BarScale bar_scale(float bar_left, float bar_right, const TimelineState& state, double length);

// What a drag starting at `pointer_x` moves: a cut's start edge within 9
// points (the first in list order), else a cut's end edge within 9 points,
// else the in handle within 12 points and no farther than the out handle,
// else the out handle within 12 points, else the playhead.
TimelineDrag pick_drag(const CompressionSettings& settings, const BarScale& scale, float pointer_x);

// Moves what `drag` holds to `seconds`. The in and out points keep 0.25
// seconds between them and stay within 0..length; a cut's start stays 0.05
// after the in point and 0.15 before its end, its end 0.15 after its start
// and 0.05 before the out point. The playhead asks for a seek, the trim points
// report the trim change; cut edges and a cut that is gone ask for nothing.
std::optional<TimelineAction> drag_to(CompressionSettings& settings, const TimelineDrag& drag, double seconds,
                                      double length);

// "[ In": the in point at the playhead, at least 0.2 seconds before the out point.
TimelineAction set_in_point(CompressionSettings& settings, double playhead);
// "Out ]": the out point at the playhead, at least 0.2 seconds after the in
// point, within the length.
TimelineAction set_out_point(CompressionSettings& settings, double playhead, double length);
// "Reset": the whole file.
TimelineAction reset_trim_range(CompressionSettings& settings, double length);
// Whether the range is the whole file (in at most 0.05, out no earlier than
// 0.1 before the end), so that "Reset" has nothing to do.
bool whole_file_kept(const CompressionSettings& settings, double length);

// "+": 1.6 times closer (at most 60x), the playhead in the middle where the
// ends allow.
void zoom_in(TimelineState& state, double length, double playhead);
// "-": 1.6 times farther (at least 1x), keeping the view start where the
// end allows.
void zoom_out(TimelineState& state, double length);
// The overview bar pressed at `fraction` of its width: the visible span
// centred there where the ends allow.
void scroll_overview(TimelineState& state, double fraction, double length);

// The preview volume slider, dragged or typed: kept within 0..150; a value
// that is not a finite number changes nothing and asks for nothing.
std::optional<TimelineAction> set_preview_volume(TimelineState& state, double volume);

// The speaker button: the preview's mute flipped.
TimelineAction toggle_preview_mute(TimelineState& state);

// "mm:ss.ss" (minutes at least two digits); a negative time shows as 0.
std::string timeline_time_text(double seconds);

// Carries the action out on the player, when there is one. A trim change
// (with a described input) loops the preview over the range, or plays the
// whole file freely, and jumps to the in point.
void apply_timeline_action(MainApp& app, const TimelineAction& action);

// The preview's mute and the player's take the output's mute choice, when a
// new file was described or the audio panel changed it.
void take_output_mute(MainApp& app);

}  // namespace vantrel
