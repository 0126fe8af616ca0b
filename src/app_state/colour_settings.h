// The colour section's changes: the hue strip and its zoom, the hue nudges
// and "Reset". Each reaches the preview through change_settings.
#pragma once

#include <array>

#include "settings/compression_settings.h"

namespace vantrel {

struct MainApp;

// The hue strip's magnifications, left to right.
inline constexpr std::array<float, 4> HUE_ZOOMS = {1.0f, 2.0f, 5.0f, 12.0f};

// What the hue strip spans, in degrees: `span` wide from `left`.
struct HueStripRange {
    float span = 360.0f;
    float left = -180.0f;

    bool operator==(const HueStripRange&) const = default;
};

// 360 ÷ zoom (zoom within 1..12) degrees centred on `hue`, moved inwards where
// that would pass −180 or +180.
HueStripRange hue_strip_range(float hue, float zoom);

// Where `hue` sits on the strip, 0 (left) to 1 (right).
float hue_marker_fraction(const HueStripRange& range, float hue);

// The hue under a pointer at `fraction` (clamped to 0..1) of the strip's
// width, rounded to one decimal.
float hue_at_fraction(const HueStripRange& range, float fraction);

// A press or drag on the strip at `fraction` of its width. The strip keeps
// the range it had when the press began until the drag ends, so that a
// zoomed strip does not scroll under a pointer that holds still.
void drag_hue_strip(MainApp& app, float fraction);
void end_hue_strip_drag(MainApp& app);

// The hue strip is drawn as this many bands of even width.
inline constexpr int HUE_STRIP_BANDS = 48;

// The hue, in 0..360, that band `band` of the strip shows: the angle at its
// middle.
float hue_strip_band_angle(const HueStripRange& range, int band);

// "Reset" shows while any colour setting is away from neutral by more than
// its tolerance.
bool colour_away_from_neutral(const CompressionSettings& settings);

// Hue moved by `degrees`, kept within −180..180.
void nudge_hue(CompressionSettings& settings, float degrees);

// "Reset": neutral colour, the strip unzoomed, and the preview told.
void reset_colour(MainApp& app);

}  // namespace vantrel
