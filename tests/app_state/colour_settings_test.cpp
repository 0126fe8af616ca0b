// The colour section's rules without a window: what the hue strip spans at
// each zoom, where its marker sits, the hue a pointer picks, the strip held
// still during a drag, "Reset" and its preview update.
#include "app_state/colour_settings.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "recording_player.h"

namespace vantrel {
namespace {

struct StripCase {
    float hue, zoom;
    HueStripRange expected;
};

TEST(ColourSettings, TheStripCentresTheHueUnlessThatPassesAnEnd) {
    const StripCase cases[] = {
        {0.0f, 1.0f, {360.0f, -180.0f}},   {120.0f, 1.0f, {360.0f, -180.0f}},
        {0.0f, 2.0f, {180.0f, -90.0f}},    {175.0f, 12.0f, {30.0f, 150.0f}},
        {-175.0f, 12.0f, {30.0f, -180.0f}}, {50.0f, 5.0f, {72.0f, 14.0f}},
        // Zooms outside 1..12 are held to them.
        {0.0f, 0.5f, {360.0f, -180.0f}},   {0.0f, 24.0f, {30.0f, -15.0f}},
    };
    for (const StripCase& c : cases) {
        const HueStripRange range = hue_strip_range(c.hue, c.zoom);
        EXPECT_FLOAT_EQ(range.span, c.expected.span) << c.hue << " at " << c.zoom;
        EXPECT_FLOAT_EQ(range.left, c.expected.left) << c.hue << " at " << c.zoom;
    }
}

TEST(ColourSettings, MarkerAndPointerMapToTheStrip) {
    const HueStripRange zoomed = hue_strip_range(175.0f, 12.0f);
    EXPECT_FLOAT_EQ(hue_marker_fraction(zoomed, 175.0f), 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(hue_marker_fraction(zoomed, 100.0f), 0.0f) << "off the strip: at its end";
    const HueStripRange whole = hue_strip_range(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(hue_marker_fraction(whole, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(hue_at_fraction(whole, 0.75f), 90.0f);
    EXPECT_FLOAT_EQ(hue_at_fraction(whole, 1.5f), 180.0f);
    EXPECT_FLOAT_EQ(hue_at_fraction(whole, -1.0f), -180.0f);
    EXPECT_FLOAT_EQ(hue_at_fraction(whole, 0.123456f), -135.6f) << "one decimal";
    EXPECT_FLOAT_EQ(hue_at_fraction(zoomed, 0.5f), 165.0f);

    // The bands show the hue at their middles, within 0..360.
    EXPECT_FLOAT_EQ(hue_strip_band_angle(whole, 0), 183.75f);
    EXPECT_FLOAT_EQ(hue_strip_band_angle(whole, HUE_STRIP_BANDS - 1), 176.25f);
    EXPECT_FLOAT_EQ(hue_strip_band_angle(zoomed, 0), 150.3125f);
}

TEST(ColourSettings, ADragOnAZoomedStripHoldsItsRange) {
    MainApp app;
    app.panels.hue_zoom = 12.0f;
    // A pointer held at three quarters of a strip around 0 picks 7.5 and
    // keeps picking it: the strip does not recentre under the pointer.
    for (int frame = 0; frame < 5; ++frame) drag_hue_strip(app, 0.75f);
    EXPECT_FLOAT_EQ(app.settings.hue, 7.5f);
    end_hue_strip_drag(app);
    // A new press measures against the strip around the new hue.
    drag_hue_strip(app, 0.75f);
    EXPECT_FLOAT_EQ(app.settings.hue, 15.0f);
}

struct NeutralCase {
    const char* what;
    void (*change)(CompressionSettings&);
    bool away;
};

TEST(ColourSettings, ResetShowsOnlyAwayFromNeutral) {
    const NeutralCase cases[] = {
        {"neutral", [](CompressionSettings&) {}, false},
        {"hue 0.05", [](CompressionSettings& s) { s.hue = 0.05f; }, false},
        {"hue -0.06", [](CompressionSettings& s) { s.hue = -0.06f; }, true},
        {"saturation 100.5", [](CompressionSettings& s) { s.saturation = 100.5f; }, false},
        {"saturation 99.4", [](CompressionSettings& s) { s.saturation = 99.4f; }, true},
        {"brightness 0.6", [](CompressionSettings& s) { s.brightness = 0.6f; }, true},
        {"contrast 101", [](CompressionSettings& s) { s.contrast = 101.0f; }, true},
        {"gamma 99", [](CompressionSettings& s) { s.gamma = 99.0f; }, true},
    };
    for (const NeutralCase& c : cases) {
        CompressionSettings settings;
        c.change(settings);
        EXPECT_EQ(colour_away_from_neutral(settings), c.away) << c.what;
    }
}

TEST(ColourSettings, NudgesStayInRangeAndResetRestoresEverything) {
    CompressionSettings settings;
    settings.hue = 179.5f;
    nudge_hue(settings, 1.0f);
    EXPECT_FLOAT_EQ(settings.hue, 180.0f);
    settings.hue = -179.0f;
    nudge_hue(settings, -1.0f);
    nudge_hue(settings, -1.0f);
    EXPECT_FLOAT_EQ(settings.hue, -180.0f);

    test::RecordingPlayer player;
    MainApp app;
    app.preview.player = &player;
    app.settings.hue = 40.0f;
    app.settings.saturation = 300.0f;
    app.settings.brightness = -20.0f;
    app.settings.contrast = 50.0f;
    app.settings.gamma = 200.0f;
    app.panels.hue_zoom = 5.0f;
    reset_colour(app);
    EXPECT_FALSE(colour_away_from_neutral(app.settings));
    EXPECT_EQ(app.panels.hue_zoom, 1.0f);
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_picture 0 100 0 100 100"});

    // Without a player nothing is sent and nothing fails.
    app.preview.player = nullptr;
    app.settings.hue = 10.0f;
    reset_colour(app);
    EXPECT_EQ(app.settings.hue, 0.0f);
}

}  // namespace
}  // namespace vantrel
