// Setting CompressionSettings fields by name from command-line text, and the
// --set / --cut / --hide edits applied in order.
#include "cli/settings_assignment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/settings_edits.h"

namespace vantrel {
namespace {

using Check = std::function<bool(const CompressionSettings&)>;

// The check must be false for default settings and true after the assignment, because the test
// uses it both to see the field change and to see that other fields did not.
struct FieldCase {
    std::string name;
    std::string value;
    Check holds;  // true when the field took the value
};

// One non-default value per field, so a field the table misses or wires to
// the wrong member shows up.
std::vector<FieldCase> every_field() {
    using S = CompressionSettings;
    // The rows follow the order of setting_names(), which the test compares index by index, so a
    // new field needs its row at the same place. Text fields such as scale_y_text keep a comma as
    // typed, while number fields need a dot.
    return {
        {"output_format", "WebM", [](const S& s) { return s.output_format == OutputFormat::WebM; }},
        {"video_codec", "Hevc", [](const S& s) { return s.video_codec == VideoCodec::Hevc; }},
        {"resolution", "P720", [](const S& s) { return s.resolution == ResolutionPreset::P720; }},
        {"custom_width_text", "640", [](const S& s) { return s.custom_width_text == "640"; }},
        {"custom_height_text", "360", [](const S& s) { return s.custom_height_text == "360"; }},
        {"scale_x_text", "0.25", [](const S& s) { return s.scale_x_text == "0.25"; }},
        {"scale_y_text", "0,75", [](const S& s) { return s.scale_y_text == "0,75"; }},
        {"scale_locked", "false", [](const S& s) { return !s.scale_locked; }},
        {"fps", "30 FPS", [](const S& s) { return s.fps == FpsPreset::Fps30; }},
        {"custom_fps_text", "48", [](const S& s) { return s.custom_fps_text == "48"; }},
        {"speed", "2x", [](const S& s) { return s.speed == SpeedPreset::X2; }},
        {"custom_speed_text", "1,5", [](const S& s) { return s.custom_speed_text == "1,5"; }},
        {"target_size", "9", [](const S& s) { return s.target_size == 9u; }},
        {"target_relative", "1", [](const S& s) { return s.target_relative; }},
        {"custom_target_text", "3.5", [](const S& s) { return s.custom_target_text == "3.5"; }},
        {"manual_bitrate_text", "800", [](const S& s) { return s.manual_bitrate_text == "800"; }},
        {"hue", "-45.5", [](const S& s) { return s.hue == -45.5f; }},
        {"saturation", "150", [](const S& s) { return s.saturation == 150.0f; }},
        {"brightness", "0.2", [](const S& s) { return s.brightness == 0.2f; }},
        {"contrast", "80", [](const S& s) { return s.contrast == 80.0f; }},
        {"gamma", "120", [](const S& s) { return s.gamma == 120.0f; }},
        {"rotation", "90", [](const S& s) { return s.rotation == 90.0f; }},
        {"flip_horizontal", "TRUE", [](const S& s) { return s.flip_horizontal; }},
        {"flip_vertical", "true", [](const S& s) { return s.flip_vertical; }},
        {"crop", "0.1,0.2,0.5,0.6", [](const S& s) { return s.crop == CropRect{0.1f, 0.2f, 0.5f, 0.6f}; }},
        {"crop_aspect", "16:9", [](const S& s) { return s.crop_aspect == CropAspect::Ratio16x9; }},
        {"trim_in", "1.25", [](const S& s) { return s.trim_in == 1.25; }},
        {"trim_out", "7.5", [](const S& s) { return s.trim_out == 7.5; }},
        {"cuts", "1-2", [](const S& s) { return s.cuts == std::vector<CutSegment>{{1, 1.0, 2.0}}; }},
        {"next_cut_id", "42", [](const S& s) { return s.next_cut_id == 42u; }},
        {"mute_audio", "true", [](const S& s) { return s.mute_audio; }},
        {"auto_mute_silence", "0", [](const S& s) { return !s.auto_mute_silence; }},
        {"audio_codec", "Opus", [](const S& s) { return s.audio_codec == AudioCodec::Opus; }},
        {"audio_bitrate_kbps", "96", [](const S& s) { return s.audio_bitrate_kbps == 96u; }},
        {"audio_channels", "Mono", [](const S& s) { return s.audio_channels == AudioChannels::Mono; }},
        {"volume_mode", "Decibel", [](const S& s) { return s.volume_mode == VolumeMode::Decibel; }},
        {"volume_percent", "250", [](const S& s) { return s.volume_percent == 250.0f; }},
        {"volume_db", "-6", [](const S& s) { return s.volume_db == -6.0f; }},
        {"pitch_semitones", "-3", [](const S& s) { return s.pitch_semitones == -3; }},
        {"hardware_acceleration", "false", [](const S& s) { return !s.hardware_acceleration; }},
        {"image_loop_text", "12", [](const S& s) { return s.image_loop_text == "12"; }},
        {"image_loop_unit", "Minutes", [](const S& s) { return s.image_loop_unit == LoopUnit::Minutes; }},
        {"output_name_text", "holiday clip", [](const S& s) { return s.output_name_text == "holiday clip"; }},
    };
}

TEST(CliSettingsAssignment, EveryFieldIsSettableByItsName) {
    const auto cases = every_field();
    // A field without a row here makes the counts differ. This has to stop the test, because the
    // loop uses the same index for both lists.
    ASSERT_EQ(setting_names().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FieldCase& field = cases[i];
        SCOPED_TRACE(field.name);
        EXPECT_EQ(setting_names()[i], field.name) << "names are listed in record order";
        // Every name must also have a text for its accepted values, as error messages quote it.
        EXPECT_FALSE(accepted_values(field.name).empty());

        // Each field starts from fresh defaults, so an earlier assignment can't satisfy a later
        // check.
        CompressionSettings settings;
        // If the default already passed the check, the test would succeed even when the assignment
        // did nothing.
        ASSERT_FALSE(field.holds(settings)) << "the test value must differ from the default";
        const auto assigned = assign_setting(settings, field.name, field.value);
        ASSERT_TRUE(assigned.has_value()) << assigned.error();
        EXPECT_TRUE(field.holds(settings));

        // No other field moved: each still fails its own check.
        for (std::size_t j = 0; j < cases.size(); ++j) {
            if (j == i) continue;
            // Setting cuts also moves next_cut_id, from 1 to 2, as the cut takes an id. That goes
            // unnoticed here because the check for next_cut_id looks for 42 and not for any
            // change.
            EXPECT_FALSE(cases[j].holds(settings)) << cases[j].name << " changed too";
        }
    }
}

// An enumeration can be given in three forms: its member name, its position counted from 0, or the
// label shown to users. ThreeGp, for example, is also "9" and "3GP".
TEST(CliSettingsAssignment, EnumerationsByMemberNamePositionOrLabel) {
    struct EnumCase {
        std::string name;
        std::string value;
        Check holds;
    };
    using S = CompressionSettings;
    // The rows also cover looser spelling: "webm" shows that case is ignored, and " 5 " that
    // blanks around a value are dropped. Labels may hold spaces, brackets and characters outside
    // ASCII, such as the × in the custom size.
    const std::vector<EnumCase> cases = {
        {"output_format", "WebM", [](const S& s) { return s.output_format == OutputFormat::WebM; }},
        {"output_format", "webm", [](const S& s) { return s.output_format == OutputFormat::WebM; }},
        {"output_format", "9", [](const S& s) { return s.output_format == OutputFormat::ThreeGp; }},
        {"output_format", "3GP", [](const S& s) { return s.output_format == OutputFormat::ThreeGp; }},
        {"resolution", "P720", [](const S& s) { return s.resolution == ResolutionPreset::P720; }},
        {"resolution", "720p", [](const S& s) { return s.resolution == ResolutionPreset::P720; }},
        {"resolution", "11", [](const S& s) { return s.resolution == ResolutionPreset::Scale; }},
        {"resolution", "Custom (W×H)", [](const S& s) { return s.resolution == ResolutionPreset::Custom; }},
        {"fps", "30 FPS", [](const S& s) { return s.fps == FpsPreset::Fps30; }},
        {"fps", "Fps24", [](const S& s) { return s.fps == FpsPreset::Fps24; }},
        {"speed", "2x", [](const S& s) { return s.speed == SpeedPreset::X2; }},
        {"speed", "X0_25", [](const S& s) { return s.speed == SpeedPreset::X0_25; }},
        {"speed", "1x (Normal)", [](const S& s) { return s.speed == SpeedPreset::X1; }},
        {"video_codec", "AVC (H.264)", [](const S& s) { return s.video_codec == VideoCodec::H264; }},
        {"audio_codec", " 5 ", [](const S& s) { return s.audio_codec == AudioCodec::Flac; }},
        {"audio_channels", "1", [](const S& s) { return s.audio_channels == AudioChannels::Mono; }},
        {"image_loop_unit", "Hours (h)", [](const S& s) { return s.image_loop_unit == LoopUnit::Hours; }},
        {"crop_aspect", "Ratio1x1", [](const S& s) { return s.crop_aspect == CropAspect::Ratio1x1; }},
        {"crop_aspect", "Free", [](const S& s) { return s.crop_aspect == CropAspect::Free; }},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.name + "=" + c.value);
        // Settings are made anew for each row, since several rows set the same field to the same
        // value and would otherwise pass on what the row before left behind.
        CompressionSettings settings;
        const auto assigned = assign_setting(settings, c.name, c.value);
        ASSERT_TRUE(assigned.has_value()) << assigned.error();
        EXPECT_TRUE(c.holds(settings));
    }
}

TEST(CliSettingsAssignment, NoneAndSpecialForms) {
    CompressionSettings settings;
    // Starts from a real value, so that "none" has something to clear.
    settings.audio_bitrate_kbps = 128;
    ASSERT_TRUE(assign_setting(settings, "audio_bitrate_kbps", "none").has_value());
    EXPECT_EQ(settings.audio_bitrate_kbps, std::nullopt);

    ASSERT_TRUE(assign_setting(settings, "target_size", "none").has_value());
    // For target_size, "none" and "0" are different choices: the first means no target, the second
    // selects the custom one. Treating 0 as "off" would mix them up.
    EXPECT_EQ(settings.target_size, NO_SIZE_TARGET);
    ASSERT_TRUE(assign_setting(settings, "target_size", "0").has_value());
    EXPECT_EQ(settings.target_size, CUSTOM_SIZE_TARGET);

    // A whole list of cuts takes ids from the counter, as if added one by one.
    settings.next_cut_id = 7;
    // Blanks after the comma and an exponent are accepted: 4e0 is 4.0. With the counter at 7, the
    // two cuts take ids 7 and 8 and leave it at 9.
    ASSERT_TRUE(assign_setting(settings, "cuts", "1-2, 3.5-4e0").has_value());
    EXPECT_EQ(settings.cuts, (std::vector<CutSegment>{{7, 1.0, 2.0}, {8, 3.5, 4.0}}));
    EXPECT_EQ(settings.next_cut_id, 9u);
    // Clearing the list leaves the counter alone, so the next cut would get 9 and not an id that a
    // removed cut once had.
    ASSERT_TRUE(assign_setting(settings, "cuts", "none").has_value());
    EXPECT_TRUE(settings.cuts.empty());
    EXPECT_EQ(settings.next_cut_id, 9u) << "ids are never reused";

    // Texts are kept exactly as given, empty included.
    settings.output_name_text = "x";
    ASSERT_TRUE(assign_setting(settings, "output_name_text", "").has_value());
    EXPECT_EQ(settings.output_name_text, "");
    // The blanks and the comma survive because a text field is stored without being read as a
    // number, unlike the enumeration values, which are trimmed.
    ASSERT_TRUE(assign_setting(settings, "custom_target_text", " 2,5 ").has_value());
    EXPECT_EQ(settings.custom_target_text, " 2,5 ");
}

TEST(CliSettingsAssignment, BadValuesLeaveTheSettingsUnchangedAndSayWhatIsAccepted) {
    struct BadCase {
        std::string name;
        std::string value;
        std::string mentions;  // part of the accepted-values text
    };
    // Many rows sit just outside a limit. Position 12 is one past the last format, 11; 4294967296
    // is 2^32, one more than 32 unsigned bits hold; 2147483648 is 2^31, one more than a signed
    // 32-bit int holds; and 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38. Others have text left over, as in "128k", or a missing part, as in "1-2,".
    const std::vector<BadCase> cases = {
        {"output_format", "mp5", "Mp4 (0, \"MP4\")"},
        {"output_format", "12", "Ogv (11, \"OGV\")"},
        {"resolution", "", "P720 (5, \"720p\")"},
        {"fps", "-1", "Custom (9, \"Custom FPS\")"},
        {"scale_locked", "yes", "true, false, 1 or 0"},
        {"target_size", "4294967296", "none (no target)"},
        {"target_size", "-5", "none (no target)"},
        {"hue", "abc", "a decimal number"},
        {"hue", "1,5", "a decimal number"},
        {"saturation", "1e39", "a decimal number"},
        {"trim_in", "inf", "a decimal number"},
        {"pitch_semitones", "2.5", "-2147483648"},
        {"pitch_semitones", "2147483648", "-2147483648"},
        {"next_cut_id", "-1", "18446744073709551615"},
        {"audio_bitrate_kbps", "128k", "none (the original)"},
        {"crop", "0,0,1", "X,Y,W,H"},
        {"crop", "0,0,1,x", "X,Y,W,H"},
        {"cuts", "5-3", "START-END"},
        {"cuts", "1-2,", "START-END"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name + "=" + c.value);
        CompressionSettings settings;
        // The list starts with one cut, so a bad "cuts" value that emptied or partly filled the
        // list before failing would show in the comparison below.
        settings.cuts = {{1, 0.5, 1.0}};
        const CompressionSettings before = settings;
        const auto assigned = assign_setting(settings, c.name, c.value);
        ASSERT_FALSE(assigned.has_value());
        // The message has to name the setting as well as the accepted values, since one command
        // line may hold many assignments.
        EXPECT_NE(assigned.error().find(c.name), std::string::npos) << assigned.error();
        EXPECT_NE(assigned.error().find(c.mentions), std::string::npos) << assigned.error();
        // The whole record is compared, so an assignment has to read the complete value before it
        // stores anything. With crop "0,0,1,x", the three good numbers must not be kept.
        EXPECT_EQ(settings, before);
    }
}

TEST(CliSettingsAssignment, UnknownNameListsEverySetting) {
    CompressionSettings settings;
    // Setting names use underscores and have no second spelling, although the keys of control
    // groups, such as trimTimeline, are in camel case.
    const auto assigned = assign_setting(settings, "outputFormat", "Mp4");
    ASSERT_FALSE(assigned.has_value());
    EXPECT_NE(assigned.error().find("unknown setting \"outputFormat\""), std::string::npos);
    for (const std::string_view name : setting_names()) {
        EXPECT_NE(assigned.error().find(name), std::string::npos) << name;
    }
}

TEST(CliSettingsAssignment, SplitAssignmentAtTheFirstEquals) {
    // Only the first equals sign separates, so a value may contain more of them:
    // "output_name_text=a=b" gives the value "a=b".
    EXPECT_EQ(split_assignment("output_name_text=a=b"), (SettingAssignment{"output_name_text", "a=b"}));
    // An empty value is valid, because it is how a text field is cleared. An empty name or a
    // missing equals sign is not.
    EXPECT_EQ(split_assignment("custom_target_text="), (SettingAssignment{"custom_target_text", ""}));
    EXPECT_FALSE(split_assignment("output_format").has_value());
    EXPECT_FALSE(split_assignment("=Mp4").has_value());
}

TEST(CliSettingsEdits, ApplyInTheOrderGiven) {
    CompressionSettings settings;
    VisibleSettings visible;
    // The order decides the result. The first range takes id 1, "none" then removes it, and the
    // second range takes id 2, so one cut remains and the counter stands at 3. Of the two formats,
    // the later one stays.
    const std::vector<SettingsEdit> edits = {
        TimeRange{1.0, 2.0},
        SettingAssignment{"cuts", "none"},
        TimeRange{3.0, 4.0},
        SettingAssignment{"output_format", "MKV"},
        SettingAssignment{"output_format", "Gif"},
        HiddenGroup{"trimTimeline"},
        HiddenGroup{"fps"},
    };
    ASSERT_TRUE(apply_settings_edits(settings, visible, edits).has_value());
    EXPECT_EQ(settings.cuts, (std::vector<CutSegment>{{2, 3.0, 4.0}}));
    EXPECT_EQ(settings.next_cut_id, 3u);
    EXPECT_EQ(settings.output_format, OutputFormat::Gif);
    EXPECT_FALSE(visible.trim_timeline);
    EXPECT_FALSE(visible.fps);
    // Built from the defaults with the same two flags turned off, so hiding a third group by
    // mistake fails the comparison.
    VisibleSettings expected;
    expected.trim_timeline = false;
    expected.fps = false;
    EXPECT_EQ(visible, expected) << "only the named groups are hidden";
}

TEST(CliSettingsEdits, UnknownGroupKeyListsTheKeys) {
    CompressionSettings settings;
    VisibleSettings visible;
    // This is the spelling of the member in VisibleSettings, not the key trimTimeline that the
    // option accepts, so it must be refused.
    const std::vector<SettingsEdit> edits = {HiddenGroup{"trim_timeline"}};
    const auto applied = apply_settings_edits(settings, visible, edits);
    ASSERT_FALSE(applied.has_value());
    EXPECT_NE(applied.error().find("\"trim_timeline\""), std::string::npos);
    // The message offers every key in the table, so a group added to VISIBLE_FLAGS has to appear
    // in it as well.
    for (const VisibleFlag& flag : VISIBLE_FLAGS) EXPECT_NE(applied.error().find(flag.key), std::string::npos);
    // The failed edit must not have hidden anything.
    EXPECT_EQ(visible, VisibleSettings{});
}

}  // namespace
}  // namespace vantrel
