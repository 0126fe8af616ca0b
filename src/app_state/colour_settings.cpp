/*
 * Converts between hues and positions on a strip that zoom narrows to part of the circle, and
 * applies the colour changes. A drag fixes the strip's range on its first call and reads every
 * later position against it until end_hue_strip_drag.
 */
#include "app_state/colour_settings.h"

#include <algorithm>
#include <cmath>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"

namespace vantrel {

HueStripRange hue_strip_range(float hue, float zoom) {
    const float span = 360.0f / std::clamp(zoom, 1.0f, 12.0f);
    // At hue 170 and zoom 5 the span is 72; centring would start at 134, but the right end limits
    // it to 180 − 72 = 108.
    return {span, std::min(180.0f - span, std::max(-180.0f, hue - span / 2.0f))};
}

float hue_marker_fraction(const HueStripRange& range, float hue) {
    // The lower bound on the span keeps an empty range from dividing by zero.
    return std::clamp((hue - range.left) / std::max(range.span, 0.1f), 0.0f, 1.0f);
}

float hue_at_fraction(const HueStripRange& range, float fraction) {
    const float hue = range.span * std::clamp(fraction, 0.0f, 1.0f) + range.left;
    return std::round(hue * 10.0f) / 10.0f;
}

float hue_strip_band_angle(const HueStripRange& range, int band) {
    // The added 360 keeps fmod's result from being negative: band 0 of the full strip gives 3.75 −
    // 180 + 360 = 183.75.
    const float angle = (static_cast<float>(band) + 0.5f) / HUE_STRIP_BANDS * range.span + range.left + 360.0f;
    return std::fmod(angle, 360.0f);
}

void drag_hue_strip(MainApp& app, float fraction) {
    PanelState& panels = app.panels;
    if (!panels.hue_drag_range) panels.hue_drag_range = hue_strip_range(app.settings.hue, panels.hue_zoom);
    set_setting(app, &CompressionSettings::hue, hue_at_fraction(*panels.hue_drag_range, fraction));
}

// Must follow every drag; otherwise the next press would still use the old range, even after a
// zoom change.
void end_hue_strip_drag(MainApp& app) { app.panels.hue_drag_range.reset(); }

bool colour_away_from_neutral(const CompressionSettings& settings) {
    return std::abs(settings.hue) > 0.05f || std::abs(settings.saturation - 100.0f) > 0.5f ||
           std::abs(settings.brightness) > 0.5f || std::abs(settings.contrast - 100.0f) > 0.5f ||
           std::abs(settings.gamma - 100.0f) > 0.5f;
}

void nudge_hue(CompressionSettings& settings, float degrees) {
    settings.hue = std::clamp(settings.hue + degrees, -180.0f, 180.0f);
}

void reset_colour(MainApp& app) {
    app.panels.hue_zoom = 1.0f;
    edit_settings(app, [](CompressionSettings& settings) {
        settings.hue = 0.0f;
        settings.saturation = 100.0f;
        settings.brightness = 0.0f;
        settings.contrast = 100.0f;
        settings.gamma = 100.0f;
    });
}

}  // namespace vantrel
