// The transform card's changes without a window: quarter turns, the rotation
// reset, angles typed into the box, mirroring, and what the preview is told.
#include "app_state/transform_settings.h"

#include <gtest/gtest.h>

#include "app_state/main_app.h"
#include "recording_player.h"

namespace vantrel {
namespace {

// The recorder is declared before the app, so it is built first and destroyed last, and the
// pointer stored in the preview stays valid for the whole life of the app. A new fixture per test
// means no recorded call carries over.
class TransformSettingsTest : public ::testing::Test {
protected:
    TransformSettingsTest() { app.preview.player = &player; }
    test::RecordingPlayer player;
    MainApp app;
};

TEST_F(TransformSettingsTest, AQuarterTurnWrapsAndWritesTheAngleBox) {
    struct Case {
        float from, to;
        const char* text;
    };
    // A turn adds 90 and takes off whole circles but keeps the sign: 270 + 90 = 360 gives 0, -300
    // + 90 stays -210. The box shows whole degrees, so 135.5 reads "136". -450 + 90 = -360 leaves
    // a negative zero, which must still read "0" and not "-0".
    const Case cases[] = {{0.0f, 90.0f, "90"},  {270.0f, 0.0f, "0"},   {-45.0f, 45.0f, "45"},
                          {-90.0f, 0.0f, "0"}, {-450.0f, -0.0f, "0"}, {45.5f, 135.5f, "136"},
                          {-300.0f, -210.0f, "-210"}};
    for (const Case& c : cases) {
        app.settings.rotation = c.from;
        rotate_quarter_turn(app);
        EXPECT_FLOAT_EQ(app.settings.rotation, c.to) << c.from;
        EXPECT_EQ(app.panels.rotation_text, c.text) << c.from;
    }
    app.settings.rotation = 90.0f;
    app.settings.flip_vertical = true;
    // Throws away the calls recorded by the loop, so the next take holds the turn from 90 to 180
    // alone.
    player.take();
    rotate_quarter_turn(app);
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_rotation 180 false true"});

    reset_rotation(app);
    EXPECT_EQ(app.settings.rotation, 0.0f);
    EXPECT_EQ(app.panels.rotation_text, "0");
    EXPECT_EQ(player.take(), std::vector<std::string>{"set_rotation 0 false true"});
}

TEST_F(TransformSettingsTest, TypedAnglesTakeEffectOnlyWhenTheyRead) {
    struct Case {
        const char* text;
        float rotation;  // after typing, starting from 10
        bool sent;
    };
    // Spaces around the number and a decimal comma are accepted, and 400 is kept as typed, not
    // wrapped as a quarter turn would do. 1e40 is a valid number but lies beyond the range of a
    // float (about 3.4e38), so it is refused like "inf".
    const Case cases[] = {
        {"45.5", 45.5f, true}, {" -30 ", -30.0f, true}, {"400", 400.0f, true}, {"12,5", 12.5f, true},
        {"abc", 10.0f, false}, {"", 10.0f, false},     {"nan", 10.0f, false}, {"inf", 10.0f, false},
        {"1e40", 10.0f, false},
    };
    for (const Case& c : cases) {
        app.settings.rotation = 10.0f;
        app.panels.rotation_text = c.text;
        player.take();
        rotation_text_edited(app);
        EXPECT_FLOAT_EQ(app.settings.rotation, c.rotation) << c.text;
        EXPECT_EQ(app.panels.rotation_text, c.text) << "the box keeps what was typed";
        EXPECT_EQ(player.take().size(), c.sent ? 1u : 0u) << c.text;
    }
}

TEST_F(TransformSettingsTest, MirrorTogglesFlipAndKeepTheRotation) {
    app.settings.rotation = 45.0f;
    toggle_flip_horizontal(app);
    toggle_flip_vertical(app);
    toggle_flip_horizontal(app);
    EXPECT_FALSE(app.settings.flip_horizontal);
    EXPECT_TRUE(app.settings.flip_vertical);
    // Each toggle sends the whole state, not just the flag that changed; the second horizontal
    // toggle undoes the first.
    EXPECT_EQ(player.take(), (std::vector<std::string>{"set_rotation 45 true false", "set_rotation 45 true true",
                                                       "set_rotation 45 false true"}));
}

TEST(TransformSides, QuarterAndThreeQuarterTurnsSwapTheSides) {
    // Angles count by the nearest whole degree and modulo the circle: 89.6 acts as 90 while 89.4
    // below does not, 450 is 90 after one circle, and -90 is 270.
    for (const float degrees : {90.0f, 270.0f, -90.0f, 450.0f, 89.6f, 270.4f})
        EXPECT_TRUE(rotation_swaps_sides(degrees)) << degrees;
    for (const float degrees : {0.0f, 180.0f, 45.0f, 89.4f, -180.0f, 360.0f})
        EXPECT_FALSE(rotation_swaps_sides(degrees)) << degrees;
}

}  // namespace
}  // namespace vantrel
