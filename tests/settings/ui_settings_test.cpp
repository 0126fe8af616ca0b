/*
 * Checks the settings text and the file that carries it: writing JSON, strict reading, scale
 * clamping, export mode names, and saving and loading on disk. The round-trip tests feed
 * ui_settings_to_json into parse_ui_settings, while two tables fix which hand-written documents
 * are accepted or refused. DEFAULT_TEXT is the reference for exact output and the base for some
 * broken documents. The file tests run under a temporary home or working directory, and there a
 * refused document loads as plain defaults instead of an error.
 */
#include "settings/ui_settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "text_file.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempHome;

// Compared byte for byte, so key order, the two-space indent, 1.0 rather than 1 and the lack of a
// final newline all count. A test that swaps the first true also relies on it belonging to format.
constexpr const char* DEFAULT_TEXT = R"({
  "visible": {
    "format": true,
    "videoCodec": true,
    "quality": true,
    "fps": true,
    "speed": true,
    "hue": true,
    "saturation": true,
    "brightness": true,
    "contrast": true,
    "gamma": true,
    "muteAudio": true,
    "audioCodec": true,
    "audioBitrate": true,
    "audioChannels": true,
    "audioVolume": true,
    "audioPitch": true,
    "manualBitrate": true,
    "trimTimeline": true,
    "cropTool": true,
    "transformTools": true,
    "outputFilename": true
  },
  "exportMode": "together",
  "uiScale": 1.0
})";

// A JSON array of `count` times true, with `item` in place of the one at `at`.
std::string bool_array(size_t count, size_t at = SIZE_MAX, std::string_view item = "false") {
    std::vector<std::string_view> items(count, "true");
    // The default position SIZE_MAX is not below any count used here, so nothing is swapped.
    // bool_array(3, 1) gives [true, false, true].
    if (at < count) items[at] = item;
    return fmt::format("[{}]", fmt::join(items, ", "));
}

// The searched text must occur: otherwise find returns npos and replace throws std::out_of_range.
std::string replace_first(std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
}

// Cuts the written scale out of a full document. This depends on uiScale being the last key: for
// 1.15 the text after the key is 1.15, a newline and a brace, and dropping the last two characters
// leaves 1.15.
std::string scale_text(float scale) {
    const std::string text = ui_settings_to_json(scale, {}, ExportMode::Together);
    const std::string key = "\"uiScale\": ";
    const size_t start = text.find(key) + key.size();
    return text.substr(start, text.size() - start - 2);  // without "\n}"
}

TEST(UiSettingsJson, DefaultsAreWrittenExactly) {
    EXPECT_EQ(ui_settings_to_json(1.0f, {}, ExportMode::Together), DEFAULT_TEXT);
    const UiSettings defaults;
    EXPECT_EQ(ui_settings_to_json(defaults.ui_scale, defaults.visible, defaults.export_mode), DEFAULT_TEXT);
}

// The text must be the shortest decimal that gives the same float back: 1.15f is really about
// 1.14999998, yet 1.15 identifies it. Whole numbers keep a .0, and 1e20 switches to an exponent
// where 1e15 does not. JSON has no NaN or infinity, so those become null.
TEST(UiSettingsJson, ScaleIsShortestRoundTripDecimal) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float scale;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},
        {1.15f, "1.15"},
        {0.85f, "0.85"},
        {1.5f, "1.5"},
        {2.0f, "2.0"},
        {1.3f, "1.3"},
        {0.1f, "0.1"},
        {-0.0f, "-0.0"},
        {1e15f, "1000000000000000.0"},
        {1e20f, "1e+20"},
        {1e-5f, "1e-05"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {inf, "null"},
        {-inf, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scale_text(c.scale), c.text);
        if (!std::isfinite(c.scale)) continue;
        auto read = parse_ui_settings(ui_settings_to_json(c.scale, {}, ExportMode::Together));
        ASSERT_TRUE(read.has_value()) << read.error();
        // Comparing bits catches a lost sign, since -0.0f == 0.0f is true.
        EXPECT_EQ(std::bit_cast<uint32_t>(read->ui_scale), std::bit_cast<uint32_t>(c.scale));
    }
}

TEST(UiSettingsJson, AnyFiniteScaleReadsBackAsTheSameFloat) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<uint32_t> bits;
    int checked = 0;
    while (checked < 20000) {
        // Any 32-bit pattern can come up, including subnormals. NaNs and infinities are skipped
        // before counting, so the loop really checks 20000 finite values.
        const float scale = std::bit_cast<float>(bits(random));
        if (!std::isfinite(scale)) continue;
        ++checked;
        auto read = parse_ui_settings(ui_settings_to_json(scale, {}, ExportMode::Together));
        ASSERT_TRUE(read.has_value()) << scale << ": " << read.error();
        ASSERT_EQ(std::bit_cast<uint32_t>(read->ui_scale), std::bit_cast<uint32_t>(scale)) << scale_text(scale);
    }
}

// A null scale is refused, not treated like an absent key, which would give 1.0.
TEST(UiSettingsJson, NonFiniteScaleIsWrittenAsNullWhichReadsAsInvalid) {
    auto read = parse_ui_settings(ui_settings_to_json(std::nanf(""), {}, ExportMode::Together));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), "invalid type: null, expected f32");
}

TEST(UiSettingsJson, EachFlagIsWrittenUnderItsKeyAndReadBack) {
    for (const VisibleFlag& flag : VISIBLE_FLAGS) {
        SCOPED_TRACE(flag.key);
        VisibleSettings visible;
        bool* target = visible_flag_by_key(visible, flag.key);
        // Comparing addresses shows that the key leads to the same member as the table entry.
        // ASSERT also stops a null result from being written through.
        ASSERT_EQ(target, &(visible.*flag.member));
        *target = false;

        const std::string text = ui_settings_to_json(1.0f, visible, ExportMode::Both);
        EXPECT_NE(text.find(fmt::format("\"{}\": false", flag.key)), std::string::npos);
        // First and last match at the same place means a single false, so no other flag went off
        // with this one. The check above rules out that both searches found nothing.
        EXPECT_EQ(text.find("false"), text.rfind("false"));

        auto read = parse_ui_settings(text);
        ASSERT_TRUE(read.has_value()) << read.error();
        EXPECT_EQ(read->visible, visible);
        EXPECT_EQ(read->export_mode, ExportMode::Both);
    }
}

TEST(UiSettingsJson, FlagLookupIsExactAndCaseSensitive) {
    VisibleSettings visible;
    EXPECT_EQ(visible_flag_by_key(visible, "videoCodec"), &visible.video_codec);
    EXPECT_EQ(visible_flag_by_key(visible, "outputFilename"), &visible.output_filename);
    for (const char* unknown : {"VideoCodec", "video_codec", "", "visible", "formats"}) {
        EXPECT_EQ(visible_flag_by_key(visible, unknown), nullptr) << unknown;
    }
}

TEST(UiSettingsJson, NonDefaultValuesRoundTrip) {
    VisibleSettings visible;
    visible.hue = false;
    visible.audio_pitch = false;
    visible.output_filename = false;
    for (ExportMode mode : ALL_EXPORT_MODES) {
        SCOPED_TRACE(export_mode_name(mode));
        const std::string text = ui_settings_to_json(1.25f, visible, mode);
        EXPECT_NE(text.find(fmt::format("\"exportMode\": \"{}\"", export_mode_name(mode))), std::string::npos);
        auto read = parse_ui_settings(text);
        ASSERT_TRUE(read.has_value()) << read.error();
        EXPECT_EQ(*read, (UiSettings{visible, mode, 1.25f}));
    }
}

TEST(UiSettingsParse, AcceptedDocuments) {
    VisibleSettings format_hidden;
    format_hidden.format = false;
    VisibleSettings fps_hidden;
    fps_hidden.fps = false;

    // Top-level keys may be left out and take their defaults, and unknown keys are ignored, also
    // inside visible. Arrays are read by position: visible, export mode, scale outside, and the 21
    // flags in the key order of DEFAULT_TEXT inside. So bool_array(21, 3) hides fps, the fourth
    // flag. A short outer array leaves the rest at defaults. In the fmt strings, doubled braces
    // print as single ones and the plain pair takes the array.
    const struct {
        const char* name;
        std::string text;
        // Filled in the order visible, export mode, scale. Parsing does not clamp, so 2 and -3.5
        // are expected as written.
        UiSettings expected;
    } cases[] = {
        {"empty object", "{}", {}},
        {"surrounding whitespace", " \t\r\n{}\n\r\t ", {}},
        {"only uiScale 2", R"({"uiScale": 2})", {{}, ExportMode::Together, 2.0f}},
        {"integer scale", R"({"uiScale": 1})", {}},
        {"negative scale", R"({"uiScale": -3.5})", {{}, ExportMode::Together, -3.5f}},
        {"extra top-level key", R"({"extra": [1, {"a": null}], "uiScale": 1.3})", {{}, ExportMode::Together, 1.3f}},
        {"keys in any order", R"({"uiScale": 0.9, "exportMode": "audio_only"})", {{}, ExportMode::AudioOnly, 0.9f}},
        {"separated", R"({"exportMode": "separated"})", {{}, ExportMode::Separated, 1.0f}},
        {"visible as 21 booleans", fmt::format(R"({{"visible": {}}})", bool_array(21, 3)), {fps_hidden}},
        {"visible with an extra key",
         R"({"visible": {"format": false, "videoCodec": true, "quality": true, "fps": true, "speed": true,
            "hue": true, "saturation": true, "brightness": true, "contrast": true, "gamma": true,
            "muteAudio": true, "audioCodec": true, "audioBitrate": true, "audioChannels": true,
            "audioVolume": true, "audioPitch": true, "manualBitrate": true, "trimTimeline": true,
            "cropTool": true, "transformTools": true, "outputFilename": true, "newPanel": 7}})",
         {format_hidden}},
        {"positional, three values", fmt::format(R"([{}, "both", 1.25])", bool_array(21, 3)),
         {fps_hidden, ExportMode::Both, 1.25f}},
        {"positional, one value", fmt::format("[{}]", bool_array(21, 0)), {format_hidden}},
        {"positional, empty", "[]", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = parse_ui_settings(c.text);
        ASSERT_TRUE(read.has_value()) << read.error();
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(UiSettingsParse, RejectedDocuments) {
    // A complete visible object with `format` given a second time.
    const std::string duplicate_in_visible = replace_first(DEFAULT_TEXT, "\"format\"", "\"format\": false, \"format\"");

    // The leniency of the top level ends inside visible: an object with just format fails, and the
    // array form needs exactly 21 items, so 20 and 22 both fail. An outer array may be short but
    // not hold a fourth value. Types are not converted either: 0 is no boolean and a quoted 1.2 is
    // no scale.
    const struct {
        const char* name;
        std::string text;
        const char* error_part;
    } cases[] = {
        {"visible with only format", R"({"visible": {"format": false}})", "missing field `videoCodec`"},
        {"capitalised export mode", R"({"exportMode": "Together"})",
         "unknown variant `Together`, expected one of `together`, `separated`, `both`, `audio_only`"},
        {"hyphenated export mode", R"({"exportMode": "audio-only"})", "unknown variant `audio-only`"},
        {"second object after the first", R"({"uiScale": 1.2} {"uiScale": 1.3})", ""},
        {"trailing text", "{} x", ""},
        {"duplicate top-level key", R"({"uiScale": 1.2, "uiScale": 1.3})", "duplicate field `uiScale`"},
        {"duplicate key inside visible", duplicate_in_visible, "duplicate field `format`"},
        {"visible as 20 booleans", fmt::format(R"({{"visible": {}}})", bool_array(20)), "invalid length 20"},
        {"visible as 22 booleans", fmt::format(R"({{"visible": {}}})", bool_array(22)), "invalid length 22"},
        {"number among visible booleans", fmt::format(R"({{"visible": {}}})", bool_array(21, 1, "0")),
         "invalid type: integer `0`, expected a boolean"},
        {"string as visible flag", replace_first(DEFAULT_TEXT, "true", "\"false\""),
         "invalid type: string \"false\", expected a boolean"},
        {"visible is null", R"({"visible": null})", "invalid type: null"},
        {"visible is a string", R"({"visible": "all"})", "invalid type: string \"all\""},
        {"export mode is a number", R"({"exportMode": 1})", "invalid type: integer `1`"},
        {"scale is null", R"({"uiScale": null})", "invalid type: null, expected f32"},
        {"scale is a string", R"({"uiScale": "1.2"})", "invalid type: string \"1.2\", expected f32"},
        {"scale is a boolean", R"({"uiScale": true})", "invalid type: boolean `true`, expected f32"},
        {"scale out of range", R"({"uiScale": 1e400})", ""},
        {"positional, four values", fmt::format(R"([{}, "both", 1.25, 1])", bool_array(21)), "invalid length 4"},
        {"positional, wrong order", R"([1.25, "both"])", "invalid type: floating point `1.25`"},
        {"top level is a number", "1.0", "invalid type: floating point `1.0`, expected struct UiSettings"},
        {"top level is null", "null", "invalid type: null"},
        {"empty text", "", ""},
        {"truncated", R"({"uiScale": )", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = parse_ui_settings(c.text);
        ASSERT_FALSE(read.has_value()) << c.text;
        EXPECT_NE(read.error().find(c.error_part), std::string::npos) << read.error();
    }
}

TEST(UiSettingsScale, ClampedToTheInterfaceRange) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinities land on the bound of their side, 0.85 or 1.5, like other values out of range. NaN
    // compares false with both bounds, so it needs its own result, 1.0.
    const struct {
        float scale;
        float expected;
    } cases[] = {
        {2.0f, 1.5f}, {1.5f, 1.5f},   {1.15f, 1.15f},  {0.85f, 0.85f},
        {0.5f, 0.85f}, {-3.0f, 0.85f}, {inf, 1.5f},     {-inf, 0.85f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(clamp_ui_scale(c.scale), c.expected) << c.scale;
}

// The settings file stores these strings, so renaming one would make parsing refuse files saved
// earlier, and loading would then drop their flags and scale as well.
TEST(ExportModeNames, StoredStringsRoundTripAndAreCaseSensitive) {
    const struct {
        ExportMode mode;
        const char* name;
    } cases[] = {
        {ExportMode::Together, "together"},
        {ExportMode::Separated, "separated"},
        {ExportMode::Both, "both"},
        {ExportMode::AudioOnly, "audio_only"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(export_mode_name(c.mode), c.name);
        EXPECT_EQ(export_mode_from_name(c.name), c.mode);
    }
    for (const char* unknown : {"Together", "BOTH", "audio-only", "audioOnly", ""}) {
        EXPECT_EQ(export_mode_from_name(unknown), std::nullopt) << unknown;
    }
}

// GoogleTest builds a new fixture for each TEST_F, so each test has its own TempHome. The load
// test counts on this when it expects no settings file at first.
class UiSettingsFile : public ::testing::Test {
protected:
    fs::path file() const { return home_ / ".config" / "vantreldesktop" / "ui_settings.json"; }

    TempHome home_;
};

TEST_F(UiSettingsFile, SaveWritesTheTextAndLoadReadsItBack) {
    VisibleSettings visible;
    visible.crop_tool = false;
    visible.audio_codec = false;
    ASSERT_TRUE(save_ui_settings(1.35f, visible, ExportMode::Separated).has_value());

    // Checks the stored text itself, so saving may add nothing to it, not even a final newline.
    EXPECT_EQ(read_text_file(file()), ui_settings_to_json(1.35f, visible, ExportMode::Separated));
    EXPECT_EQ(load_ui_settings(), (UiSettings{visible, ExportMode::Separated, 1.35f}));

    // Saving again replaces the file whole.
    ASSERT_TRUE(save_ui_settings(1.0f, {}, ExportMode::Together).has_value());
    EXPECT_EQ(load_ui_settings(), UiSettings{});
    EXPECT_EQ(read_text_file(file()), DEFAULT_TEXT);
}

TEST_F(UiSettingsFile, LoadGivesDefaultsForMissingUnreadableOrInvalidFiles) {
    EXPECT_EQ(load_ui_settings(), UiSettings{});

    // The scale 1.2 would be valid alone, but the incomplete visible object spoils the whole
    // document: loading returns defaults throughout and does not keep the good part.
    const std::string invalid = R"({"visible": {"format": false}, "uiScale": 1.2})";
    test::write_file(file(), invalid);
    EXPECT_EQ(load_ui_settings(), UiSettings{});
    // The invalid file is left as it was.
    EXPECT_EQ(read_text_file(file()), invalid);

    test::write_file(file(), "{\"uiScale\": 2}");
    // Loading hands back the stored 2.0 unchanged. Limiting it to 1.5 is a separate step, left to
    // the caller.
    EXPECT_EQ(load_ui_settings().ui_scale, 2.0f);
    EXPECT_EQ(clamp_ui_scale(load_ui_settings().ui_scale), 1.5f);

    // A folder in place of the file can be opened but not read.
    fs::remove(file());
    fs::create_directory(file());
    EXPECT_EQ(load_ui_settings(), UiSettings{});
}

TEST_F(UiSettingsFile, SaveReportsAWriteFailure) {
    // Creates a folder at the file's own path, which blocks the write without depending on the
    // user's permissions.
    fs::create_directories(file());
    auto saved = save_ui_settings(1.2f, {}, ExportMode::Both);
    ASSERT_FALSE(saved.has_value());
    EXPECT_NE(saved.error().find(file().string()), std::string::npos) << saved.error();
}

TEST(UiSettingsFileFallback, WithoutConfigFolderTheFileLivesBelowTheCurrentDirectory) {
    test::TempDir work;
    // The order of these locals matters. no_home must follow home so that its change to HOME is
    // the one in force. Destruction runs in reverse, so the directory change ends first and the
    // work folder goes last.
    TempHome home;  // restores HOME afterwards
    test::ScopedEnvVar no_home("HOME", std::nullopt);
    test::ScopedCurrentDir cwd(work.path());

    ASSERT_TRUE(save_ui_settings(0.9f, {}, ExportMode::AudioOnly).has_value());
    // The fallback path has no .config level, unlike the one under a home folder. Loading must
    // resolve to the same place, or the next check would see defaults.
    EXPECT_TRUE(fs::is_regular_file(work / "vantreldesktop" / "ui_settings.json"));
    EXPECT_EQ(load_ui_settings(), (UiSettings{{}, ExportMode::AudioOnly, 0.9f}));
}

}  // namespace
}  // namespace vantrel
