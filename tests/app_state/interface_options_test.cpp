// The settings window's interface choices without a window: the size steps
// and presets, the number field's shown value, the export mode and the
// visibility presets, each saved to ui_settings.json as it changes.
#include "app_state/interface_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_folders.h"
#include "app_state/main_app.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds this fixture anew for each test, which the checks that no settings file exists
// yet depend on. home is declared first, so it is set up before app is constructed and goes away
// after it.
class InterfaceOptionsTest : public testing::Test {
protected:
    fs::path settings_file() const { return app_data_dir() / "ui_settings.json"; }

    // What the file holds, read as the program reads it at start-up.
    UiSettings stored() const { return load_ui_settings(); }

    test::TempHome home;
    MainApp app;
    // Refers into app, so a change made through settings is what functions taking app see. It must
    // stay declared after app, which has to exist before the reference is bound to its member.
    InterfaceSettings& settings = app.interface_settings;
};

TEST_F(InterfaceOptionsTest, StepsStayWithinTheLimitsOnMultiplesOfFiveHundredths) {
    struct Case {
        float from;
        int direction;
        float expected;
    };
    // Each row is start, direction and result. The values fit rounding to the nearest 0.05 before
    // stepping: 1.23 rounds to 1.25, then goes to 1.2 or 1.3, and 1.48 rounds to 1.5, where the
    // upper limit holds it.
    const Case cases[] = {
        {0.85f, -1, 0.85f}, {1.5f, 1, 1.5f},   {1.45f, 1, 1.5f},  {1.23f, -1, 1.2f},
        {1.23f, 1, 1.3f},   {1.0f, 1, 1.05f},  {0.9f, -1, 0.85f}, {1.48f, 1, 1.5f},
    };
    for (const Case& c : cases) {
        // Both values start equal, so the checks below show that a step moves the applied and the
        // pending scale together.
        settings.ui_scale = c.from;
        settings.ui_scale_pending = c.from;
        step_scale(settings, c.direction);
        EXPECT_FLOAT_EQ(settings.ui_scale, c.expected) << c.from << " stepped " << c.direction;
        EXPECT_FLOAT_EQ(settings.ui_scale_pending, c.expected) << c.from << " stepped " << c.direction;
        // The first row starts at the lower limit and stays there, yet 0.85 must still be read
        // back from the file.
        EXPECT_FLOAT_EQ(stored().ui_scale, c.expected) << "saved at once";
    }
}

TEST_F(InterfaceOptionsTest, NumberFieldMovesOnlyTheShownValueUntilLetGo) {
    // The field works in percent and the settings in factors: 123 becomes 1.23. Only the pending
    // value takes it until apply_pending_scale is called.
    set_pending_scale_percent(settings, 123.0f);
    EXPECT_FLOAT_EQ(settings.ui_scale_pending, 1.23f);
    EXPECT_FLOAT_EQ(settings.ui_scale, 1.0f) << "the layout does not rescale while dragging";
    EXPECT_EQ(scale_readout(settings).text, "123% (release)");
    EXPECT_TRUE(scale_readout(settings).pending);
    EXPECT_FALSE(fs::exists(settings_file())) << "nothing saved while dragging";

    apply_pending_scale(settings);
    EXPECT_FLOAT_EQ(settings.ui_scale, 1.23f);
    EXPECT_EQ(scale_readout(settings).text, "123%");
    EXPECT_FALSE(scale_readout(settings).pending);
    EXPECT_FLOAT_EQ(stored().ui_scale, 1.23f);

    // From 1.23 the steps land on the multiples of 0.05 either side.
    step_scale(settings, -1);
    EXPECT_FLOAT_EQ(settings.ui_scale, 1.2f);

    // Typed values beyond the field's range are held to it.
    set_pending_scale_percent(settings, 200.0f);
    // The result is read only after applying, so the test does not fix which of the two calls
    // holds 200% to 1.5.
    apply_pending_scale(settings);
    EXPECT_FLOAT_EQ(settings.ui_scale, 1.5f);
    set_pending_scale_percent(settings, 50.0f);
    apply_pending_scale(settings);
    EXPECT_FLOAT_EQ(settings.ui_scale, 0.85f);
}

TEST_F(InterfaceOptionsTest, ReadoutShowsWholePercentsAndIgnoresTinyDifferences) {
    settings.ui_scale = 1.2f;
    // The 0.004 difference rounds away in the text and does not count as pending. At 1.3 the
    // readout shows the pending value, not the applied 1.2.
    settings.ui_scale_pending = 1.204f;
    EXPECT_EQ(scale_readout(settings).text, "120%");
    EXPECT_FALSE(scale_readout(settings).pending);
    settings.ui_scale_pending = 1.3f;
    EXPECT_EQ(scale_readout(settings).text, "130% (release)");
}

TEST_F(InterfaceOptionsTest, PresetIsSelectedWithinTwoHundredthsAndChoosingOneSaves) {
    // The samples lie 0.015 and 0.03 from the preset, clear of 0.02 itself, where float rounding
    // could decide the answer.
    EXPECT_TRUE(scale_preset_selected(0.985f, 1.0f));
    EXPECT_TRUE(scale_preset_selected(1.015f, 1.0f));
    EXPECT_FALSE(scale_preset_selected(0.97f, 1.0f));
    EXPECT_FALSE(scale_preset_selected(1.03f, 1.0f));
    ASSERT_EQ(SCALE_PRESETS.size(), 5u);
    EXPECT_EQ(SCALE_PRESETS[3].label, "Large (130%)");

    // Assigned directly, so nothing is saved yet. Choosing a scale must then write the export mode
    // along with it, which the comparison of the whole file text checks.
    settings.export_mode = ExportMode::Both;
    choose_scale(settings, SCALE_PRESETS[3].scale);
    EXPECT_FLOAT_EQ(settings.ui_scale, 1.3f);
    EXPECT_FLOAT_EQ(settings.ui_scale_pending, 1.3f);
    // A file that cannot be read gives an empty text, which fails the comparison instead of
    // dereferencing an empty optional.
    EXPECT_EQ(read_text_file(settings_file()).value_or(""),
              ui_settings_to_json(1.3f, settings.visible, ExportMode::Both));
}

TEST_F(InterfaceOptionsTest, ChoosingTheCurrentExportModeWritesNothing) {
    // Together is the mode a new MainApp starts with, so this choice changes nothing.
    choose_export_mode(settings, ExportMode::Together);
    EXPECT_FALSE(fs::exists(settings_file()));
    choose_export_mode(settings, ExportMode::AudioOnly);
    EXPECT_EQ(settings.export_mode, ExportMode::AudioOnly);
    EXPECT_EQ(stored().export_mode, ExportMode::AudioOnly);
}

TEST_F(InterfaceOptionsTest, VisibilityPresetsSetEveryFlagAndAreRecognisedByEquality) {
    const auto& presets = visibility_presets();
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].label, "Everything");
    EXPECT_EQ(presets[0].flags, VisibleSettings{});

    // "Simple" leaves exactly these eight on.
    choose_visibility_preset(app, presets[2].flags);
    EXPECT_EQ(presets[2].label, "Simple");
    std::vector<std::string_view> on;
    // Keys are gathered in the order of VISIBLE_FLAGS, so reordering that table breaks the
    // expected lists even when the presets are unchanged.
    for (const VisibleFlag& flag : VISIBLE_FLAGS)
        if (settings.visible.*flag.member) on.push_back(flag.key);
    EXPECT_EQ(on, (std::vector<std::string_view>{"format", "quality", "hue", "saturation", "muteAudio", "audioVolume",
                                                  "audioPitch", "trimTimeline"}));
    EXPECT_EQ(stored().visible, presets[2].flags);

    // "Standard" hides seven groups.
    std::vector<std::string_view> off;
    for (const VisibleFlag& flag : VISIBLE_FLAGS)
        if (!(presets[1].flags.*flag.member)) off.push_back(flag.key);
    EXPECT_EQ(off, (std::vector<std::string_view>{"videoCodec", "contrast", "gamma", "audioCodec", "audioBitrate",
                                                   "audioChannels", "manualBitrate"}));

    // Ticking one more box matches no preset any more.
    settings.visible.fps = true;
    for (const VisibilityPreset& preset : presets) EXPECT_NE(settings.visible, preset.flags) << preset.label;
    // Assigning a flag directly does not save it, unlike choose_visibility_preset, so the save
    // must come before the file is read back.
    save_interface_settings(settings);
    EXPECT_TRUE(stored().visible.fps);
}

}  // namespace
}  // namespace vantrel
