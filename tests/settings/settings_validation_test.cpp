/*
 * Checks the rules that turn settings, control visibility and a probed clip into errors, warnings
 * and a planner note, and the fingerprint that lets validate_settings skip work when its inputs
 * are unchanged. Cases start from one baseline without messages, built by Inputs, and apply a
 * Change to it, so a difference in the result comes from that change. The parameterised suites
 * compare one result per row, while the ValidateSettings tests keep a ValidationState across calls
 * to see when it is refilled. A replacement for operator new counts allocations for one of them.
 */
#include "settings/settings_validation.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Heap allocations made while `counting` is set.
std::atomic<bool> counting{false};
// Atomic because operator new below runs on whichever thread allocates, and a plain counter would
// race if two did so at once.
std::atomic<long> allocations{0};

}  // namespace

// Not inlined, so that the compiler does not pair malloc with delete or new with free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which here would look like exhausted memory, while operator new
    // has to return a usable pointer even for size 0. Asking for one byte keeps the two cases
    // apart.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above came from malloc, so it has to go back through free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vantrel {
namespace {

using Change = std::function<void(CompressionSettings&, VisibleSettings&, MediaInfo&)>;

// A probed two-minute 1080p clip with sound, 100 MiB, and the trim range the
// probe sets: the whole clip.
MediaInfo holiday_clip() {
    MediaInfo media;
    // Stem and extension are not in lower case. The typed name "holiday" with the Mp4 format is
    // still reported as the same name, which shows that both parts are compared without regard to
    // case.
    media.path = "/videos/Holiday.MP4";
    media.file_name = "Holiday.MP4";
    media.video_codec = "h264";
    media.audio_codec = "aac";
    media.size_bytes = 100 * 1048576ULL;
    media.duration_secs = 120.0;
    media.fps = 30.0;
    media.bitrate_kbps = 6000.0;
    media.width = 1920;
    media.height = 1080;
    media.has_audio = true;
    return media;
}

CompressionSettings probed_settings() {
    CompressionSettings settings;
    // Matches duration_secs in holiday_clip. The job length follows the trim range:
    // TrimmedAudioFitsTarget sets 60.0 here and thereby halves the audio size, and TEN_MINUTE_CLIP
    // has to change both values.
    settings.trim_out = 120.0;
    return settings;
}

// The three arguments of a validation, starting from a state that gives no message. The members
// get their defaults before the constructor body runs, so a change can overwrite any of them, and
// tests may go on editing them afterwards.
struct Inputs {
    CompressionSettings settings = probed_settings();
    VisibleSettings visible;
    MediaInfo media = holiday_clip();

    explicit Inputs(const Change& change = {}) {
        // An empty std::function throws when called, and both the default argument and the {} in a
        // case row produce one, so it stands for the unchanged baseline.
        if (change) change(settings, visible, media);
    }
    ValidationResult validate() const { return compute_validation(settings, visible, media); }
};

// One row: a change to the baseline and the complete lists it must lead to. An empty list is a
// claim too, namely that no message of that kind appears.
struct RuleCase {
    std::string name;
    Change change;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

class ValidationRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ValidationRules, GiveTheirMessages) {
    const RuleCase& c = GetParam();
    const ValidationResult result = Inputs(c.change).validate();
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.warnings, c.warnings);
}

// The lambda captures the two pointers, not the characters behind them, and runs later, inside the
// constructor of Inputs. Pass string literals or other text that outlives the case; a pointer into
// a temporary string would dangle. The other helpers taking const char* work the same way.
Change custom_size(const char* width, const char* height) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        s.resolution = ResolutionPreset::Custom;
        s.custom_width_text = width;
        s.custom_height_text = height;
    };
}

// The scale cases run without a size target: a huge scaled frame would also
// fail the target check, which has cases of its own.
Change scale(const char* x) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        s.target_size = NO_SIZE_TARGET;
        s.resolution = ResolutionPreset::Scale;
        s.scale_x_text = x;
        // Relies on scale_locked being on by default. If the lock were ignored, this unreadable
        // text would fail cases that expect no error, such as ScaleWithComma.
        s.scale_y_text = "not read while locked";
    };
}

Change unlocked_scale(const char* x, const char* y) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        s.target_size = NO_SIZE_TARGET;
        s.resolution = ResolutionPreset::Scale;
        s.scale_locked = false;
        s.scale_x_text = x;
        s.scale_y_text = y;
    };
}

Change custom_fps(const char* text) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        s.fps = FpsPreset::Custom;
        s.custom_fps_text = text;
    };
}

Change custom_speed(const char* text) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        s.speed = SpeedPreset::Custom;
        s.custom_speed_text = text;
    };
}

Change manual_bitrate(const char* text) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.manual_bitrate_text = text; };
}

Change rotation(float degrees) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.rotation = degrees; };
}

// Moves the input path but leaves media.file_name at Holiday.MP4. The cases with other paths still
// report a match, so the name rule goes by the path.
Change output_name(const char* input, const char* name, OutputFormat format) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo& m) {
        m.path = input;
        s.output_name_text = name;
        s.output_format = format;
    };
}

// Several changes, in order.
Change all_of(std::vector<Change> changes) {
    // The vector is copied into the closure, so the combined change can outlive the call. Later
    // entries win where two touch one field: custom_size followed by resolution(P720) leaves the
    // unreadable width text in place but no longer selects it.
    return [=](CompressionSettings& s, VisibleSettings& v, MediaInfo& m) {
        for (const Change& change : changes) change(s, v, m);
    };
}

// Switches off one visibility flag, picked by a pointer to member, and leaves the setting's value
// alone. A case can thus pair a bad value with a hidden control and see whether the rule still
// applies.
Change hide(bool VisibleSettings::*flag) {
    return [=](CompressionSettings&, VisibleSettings& v, MediaInfo&) { v.*flag = false; };
}

Change target(std::uint32_t megabytes) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.target_size = megabytes; };
}

Change resolution(ResolutionPreset preset) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.resolution = preset; };
}

Change audio_bitrate(std::uint32_t kbps) {
    return [=](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.audio_bitrate_kbps = kbps; };
}

const Change MUTED = [](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.mute_audio = true; };

const Change TEN_MINUTE_CLIP = [](CompressionSettings& s, VisibleSettings&, MediaInfo& m) {
    m.duration_secs = 600.0;
    s.trim_out = 600.0;
};

// Needs both the stem and the extension implied by the output format to match the input, ignoring
// case beyond ASCII as well. "holiday" as Mkv next to Holiday.MP4 passes, and so does an input
// with no extension.
const std::string SAME_NAME = "Output name cannot match original filename";
const std::string BAD_NUMBERS = "Custom resolution must be valid numbers";
// Takes precedence over the parity rule, so 15 × 720 yields this message and not the odd-number
// one too.
const std::string TOO_SMALL = "Minimum custom resolution is 16\u00D716";
const std::string ODD = "Custom width & height must be even numbers";
// Both limits are allowed. "nan" reads as a number but compares false with either limit, so a
// check written as x < 0.05 || x > 20 would let it through; the ScaleNaN case guards against that.
const std::string BAD_SCALE = "Scale multiplier must be between 0.05 and 20.0";
// Applies to each side after scaling, with 4096 itself allowed: 1920 × 2.1 = 4032 passes, 2048 × 2
// = 4096 passes and 1920 × 2.5 = 4800 fails.
const std::string TOO_WIDE = "Scaled resolution exceeds 4096px limit";
const std::string BAD_FPS = "Custom FPS must be between 1 and 240";
const std::string HIGH_FPS = "FPS above 120 may cause playback issues";
const std::string BAD_SPEED = "Custom Speed must be between 0.1x and 10x";
// Valid but extreme speeds: 0.1, 0.15, 6 and 10 warn, while 0.2 and 5 do not. Outside 0.1 to 10
// the error replaces the warning.
const std::string EXTREME_SPEED = "Extreme speed values may produce choppy output";
// An empty or blank box means no manual bitrate and raises nothing; text that cannot be read is
// treated like a value below 10.
const std::string BAD_BITRATE = "Manual bitrate must be at least 10 kbps";
const std::string LOW_BITRATE = "Very low manual bitrate (<50 kbps)";
// The figures are fixed text, so this fits a two-minute job at 320 kbps with a 5 MB target. At 7
// MB the same 4.6875 MB falls below 0.75 × 7 = 5.25 and there is no message.
const std::string AUDIO_HOG =
    "Audio bitrate (320k) alone uses ~4.7 MB of your 5.0 MB goal \u2014 lower it or set Original.";
// Arises when the resolution is locked to a preset, so the frame cannot shrink to meet the target;
// UnlockedResolutionSmallTarget has the same clip and target and passes. The figures belong to the
// ten-minute clip at 1080p with a 1 MB target.
const std::string LOCKED_TOO_SMALL =
    "Target (1.0 MB) requires at least ~13 MB at current locked Quality/FPS. Set Quality/FPS to Original or raise "
    "target.";
// At 4K a target of 25 MB warns and 26 MB does not. Unlike the size and scale errors, it ignores
// whether the quality controls are visible, and 1440p at 9 MB does not trigger it.
const std::string HIGH_RES = "4K/8K with small target size will degrade quality";
// Judged by distance from a quarter turn with a small tolerance, as 90.05 raises nothing. It also
// appears when the transform tools are hidden.
const std::string TILTED = "Non-90\u00B0 rotation adds black corner padding";

// GoogleTest makes one test per row and takes its name from the function at the end, so names must
// be unique and hold just letters, digits or underscores. Several groups have rows on both sides
// of a limit. Hiding a control works in different ways: a hidden custom size is not checked, a
// hidden mute is ignored so that the audio error comes back, and the 4K and rotation warnings read
// their values regardless.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidationRules,
    testing::Values(
        RuleCase{"DefaultsAreClean", {}, {}, {}},
        // An empty name box stands for the derived name.
        RuleCase{"EmptyNameIsFine", output_name("/videos/Holiday.MP4", "", OutputFormat::Mp4), {}, {}},
        RuleCase{"BlankNameIsFine", output_name("/videos/Holiday.MP4", " \t ", OutputFormat::Mp4), {}, {}},
        RuleCase{"NameMatchesStem", output_name("/videos/Holiday.MP4", "  holiday  ", OutputFormat::Mp4), {SAME_NAME},
                 {}},
        RuleCase{"NameMatchesStemOtherFormat", output_name("/videos/Holiday.MP4", "holiday", OutputFormat::Mkv), {},
                 {}},
        RuleCase{"NameMatchesStemHidden",
                 all_of({output_name("/videos/Holiday.MP4", "holiday", OutputFormat::Mp4),
                         hide(&VisibleSettings::output_filename)}),
                 {},
                 {}},
        RuleCase{"NameDiffersFromStem", output_name("/videos/Holiday.MP4", "holiday (1)", OutputFormat::Mp4), {},
                 {}},
        RuleCase{"NameMatchesAccentedStem", output_name("/v/\u00C9T\u00C9.webm", "\u00E9t\u00E9", OutputFormat::WebM),
                 {SAME_NAME},
                 {}},
        RuleCase{"NameMatchesCyrillicStem",
                 output_name("/v/\u041C\u043E\u0441\u043A\u0432\u0430.mkv", "\u043C\u041E\u0421\u041A\u0412\u0410",
                             OutputFormat::Mkv),
                 {SAME_NAME},
                 {}},
        RuleCase{"InputWithoutExtension", output_name("/videos/holiday", "holiday", OutputFormat::Mp4), {}, {}},

        RuleCase{"CustomSizeOk", custom_size("1280", " 720 "), {}, {}},
        RuleCase{"CustomSizeSmallestOk", custom_size("16", "16"), {}, {}},
        RuleCase{"CustomSizeOdd", custom_size("1281", "720"), {ODD}, {}},
        RuleCase{"CustomSizeTooSmall", custom_size("8", "720"), {TOO_SMALL}, {}},
        RuleCase{"CustomSizeTooSmallAndOdd", custom_size("15", "720"), {TOO_SMALL}, {}},
        RuleCase{"CustomSizeNotANumber", custom_size("12a", "720"), {BAD_NUMBERS}, {}},
        RuleCase{"CustomSizeEmptyHeight", custom_size("1280", ""), {BAD_NUMBERS}, {}},
        RuleCase{"CustomSizeHidden", all_of({custom_size("12a", "7"), hide(&VisibleSettings::quality)}), {}, {}},
        RuleCase{"CustomSizeTextsUnusedByPreset", all_of({custom_size("12a", "7"), resolution(ResolutionPreset::P720)}),
                 {},
                 {}},

        RuleCase{"ScaleWithComma", scale("0,5"), {}, {}},
        RuleCase{"ScaleTooSmall", scale("0.01"), {BAD_SCALE}, {}},
        RuleCase{"ScaleTooLarge", scale("25"), {BAD_SCALE}, {}},
        RuleCase{"ScaleNotANumber", scale("half"), {BAD_SCALE}, {}},
        RuleCase{"ScaleNaN", scale("nan"), {BAD_SCALE}, {}},
        RuleCase{"ScaleLimitsIncluded", unlocked_scale("0.05", "0.05"), {}, {}},
        RuleCase{"ScaleTo4032Passes", scale("2.1"), {}, {}},
        RuleCase{"ScaleTo4800Fails", scale("2.5"), {TOO_WIDE}, {}},
        RuleCase{"ScaleToExactly4096Passes",
                 all_of({scale("2"), [](CompressionSettings&, VisibleSettings&, MediaInfo& m) { m.width = 2048; }}),
                 {},
                 {}},
        RuleCase{"UnlockedYOutOfRange", unlocked_scale("1", "30"), {BAD_SCALE}, {}},
        RuleCase{"UnlockedYTooTall", unlocked_scale("1", "4"), {TOO_WIDE}, {}},
        RuleCase{"ScaleHidden", all_of({scale("25"), hide(&VisibleSettings::quality)}), {}, {}},

        RuleCase{"CustomFpsZero", custom_fps("0"), {BAD_FPS}, {}},
        RuleCase{"CustomFps241", custom_fps("241"), {BAD_FPS}, {}},
        RuleCase{"CustomFpsNotANumber", custom_fps("60fps"), {BAD_FPS}, {}},
        RuleCase{"CustomFps121", custom_fps("121"), {}, {HIGH_FPS}},
        RuleCase{"CustomFps240", custom_fps("240"), {}, {HIGH_FPS}},
        RuleCase{"CustomFps120", custom_fps("120"), {}, {}},
        RuleCase{"CustomFps1", custom_fps("+1"), {}, {}},
        RuleCase{"CustomFpsHidden", all_of({custom_fps("0"), hide(&VisibleSettings::fps)}), {}, {}},

        RuleCase{"SpeedTooSlow", custom_speed("0.05"), {BAD_SPEED}, {}},
        RuleCase{"SpeedTooFast", custom_speed("10.5"), {BAD_SPEED}, {}},
        RuleCase{"SpeedNaN", custom_speed("nan"), {BAD_SPEED}, {}},
        RuleCase{"SpeedNotANumber", custom_speed("fast"), {BAD_SPEED}, {}},
        RuleCase{"SpeedSlowest", custom_speed("0.1"), {}, {EXTREME_SPEED}},
        RuleCase{"SpeedVerySlow", custom_speed("0,15"), {}, {EXTREME_SPEED}},
        RuleCase{"SpeedVeryFast", custom_speed("6"), {}, {EXTREME_SPEED}},
        RuleCase{"SpeedFastest", custom_speed("10"), {}, {EXTREME_SPEED}},
        RuleCase{"SpeedSlowButSmooth", custom_speed("0.2"), {}, {}},
        RuleCase{"SpeedFastButSmooth", custom_speed("5"), {}, {}},
        RuleCase{"SpeedHidden", all_of({custom_speed("0.05"), hide(&VisibleSettings::speed)}), {}, {}},

        RuleCase{"ManualBitrateEmpty", manual_bitrate("  "), {}, {}},
        RuleCase{"ManualBitrate9", manual_bitrate("9"), {BAD_BITRATE}, {}},
        RuleCase{"ManualBitrateNotANumber", manual_bitrate("1.5k"), {BAD_BITRATE}, {}},
        RuleCase{"ManualBitrate10", manual_bitrate("10"), {}, {LOW_BITRATE}},
        RuleCase{"ManualBitrate49", manual_bitrate("49"), {}, {LOW_BITRATE}},
        RuleCase{"ManualBitrate50", manual_bitrate("50"), {}, {}},
        RuleCase{"ManualBitrateHidden", all_of({manual_bitrate("9"), hide(&VisibleSettings::manual_bitrate)}), {},
                 {}},

        // 320 × 120 × 0.125 ÷ 1024 = 4.6875 MB ≥ 0.75 × 5 MB.
        RuleCase{"AudioAloneFillsTarget", all_of({target(5), audio_bitrate(320)}), {AUDIO_HOG}, {}},
        RuleCase{"AudioFitsTarget", all_of({target(7), audio_bitrate(320)}), {}, {}},
        RuleCase{"AudioMuted", all_of({target(5), audio_bitrate(320), MUTED}), {}, {}},
        RuleCase{"AudioMuteHiddenStillCounts",
                 all_of({target(5), audio_bitrate(320), MUTED, hide(&VisibleSettings::mute_audio)}),
                 {AUDIO_HOG},
                 {}},
        RuleCase{"AudioBitrateHidden", all_of({target(5), audio_bitrate(320), hide(&VisibleSettings::audio_bitrate)}),
                 {},
                 {}},
        RuleCase{"AudioWithoutTarget", all_of({target(NO_SIZE_TARGET), audio_bitrate(320)}), {}, {}},
        RuleCase{"TrimmedAudioFitsTarget",
                 all_of({target(5), audio_bitrate(320),
                         [](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.trim_out = 60.0; }}),
                 {},
                 {}},

        RuleCase{"LockedResolutionTargetTooSmall",
                 all_of({TEN_MINUTE_CLIP, target(1), resolution(ResolutionPreset::P1080)}),
                 {LOCKED_TOO_SMALL},
                 {}},
        RuleCase{"UnlockedResolutionSmallTarget", all_of({TEN_MINUTE_CLIP, target(1)}), {}, {}},
        RuleCase{"LockedResolutionHidden",
                 all_of({TEN_MINUTE_CLIP, target(1), resolution(ResolutionPreset::P1080),
                         hide(&VisibleSettings::quality)}),
                 {},
                 {}},

        RuleCase{"FourKWith25Mb", resolution(ResolutionPreset::P2160), {}, {HIGH_RES}},
        RuleCase{"FourKWith26Mb", all_of({resolution(ResolutionPreset::P2160), target(26)}), {}, {}},
        RuleCase{"EightKWith9Mb", all_of({resolution(ResolutionPreset::P4320), target(9)}), {}, {HIGH_RES}},
        RuleCase{"FourKHiddenStillWarns",
                 all_of({resolution(ResolutionPreset::P2160), hide(&VisibleSettings::quality)}),
                 {},
                 {HIGH_RES}},
        RuleCase{"FourKWithoutTarget", all_of({resolution(ResolutionPreset::P2160), target(NO_SIZE_TARGET)}), {}, {}},
        RuleCase{"QhdWithSmallTarget", all_of({resolution(ResolutionPreset::P1440), target(9)}), {}, {}},

        RuleCase{"Rotation45", rotation(45.0f), {}, {TILTED}},
        RuleCase{"RotationMinus45", rotation(-45.0f), {}, {TILTED}},
        RuleCase{"Rotation90", rotation(90.0f), {}, {}},
        RuleCase{"Rotation180", rotation(180.0f), {}, {}},
        RuleCase{"Rotation270", rotation(270.0f), {}, {}},
        RuleCase{"RotationMinus90", rotation(-90.0f), {}, {}},
        RuleCase{"Rotation90Point05", rotation(90.05f), {}, {}},
        RuleCase{"RotationHiddenStillWarns", all_of({rotation(45.0f), hide(&VisibleSettings::transform_tools)}), {},
                 {TILTED}},

        // Every group adds its message, in rule order. The job runs at 0.1x
        // (1200 s) and 240 fps with a 1281×720 frame: 46.9 MB of audio alone,
        // and 486.4 + 3.3 + 0.9 MB at least for the locked picture.
        RuleCase{"AllAtOnce",
                 all_of({output_name("/videos/Holiday.MP4", "holiday", OutputFormat::Mp4), custom_size("1281", "720"),
                         custom_fps("500"), custom_speed("0"), manual_bitrate("9"), target(5), audio_bitrate(320),
                         rotation(30.0f)}),
                 {SAME_NAME, ODD, BAD_FPS, BAD_SPEED, BAD_BITRATE,
                  "Audio bitrate (320k) alone uses ~46.9 MB of your 5.0 MB goal \u2014 lower it or set Original.",
                  "Target (5.0 MB) requires at least ~491 MB at current locked Quality/FPS. Set Quality/FPS to "
                  "Original or raise target."},
                 {TILTED}},
        RuleCase{"WarningsInOrder",
                 all_of({custom_fps("200"), custom_speed("7"), manual_bitrate("20"),
                         resolution(ResolutionPreset::P2160), rotation(10.0f)}),
                 {},
                 {HIGH_FPS, EXTREME_SPEED, LOW_BITRATE, HIGH_RES, TILTED}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// The unreadable width and the tilt would each give a message with a clip loaded. Comparing with a
// default ValidationResult shows that the missing input outweighs them and that no note is made
// either.
TEST(ComputeValidation, WithoutInputThereIsNothingToSay) {
    CompressionSettings settings = probed_settings();
    settings.resolution = ResolutionPreset::Custom;
    settings.custom_width_text = "bad";
    settings.rotation = 45.0f;
    EXPECT_EQ(compute_validation(settings, VisibleSettings{}, std::nullopt), ValidationResult{});
}

// ffprobe found no media stream: that is the one thing to say, with no
// estimate, however the other settings stand.
TEST(ComputeValidation, FileWithoutMediaGivesOnlyThatError) {
    CompressionSettings settings = probed_settings();
    settings.rotation = 45.0f;  // would warn
    MediaInfo media = holiday_clip();
    media.unreadable = true;
    const ValidationResult result = compute_validation(settings, VisibleSettings{}, media);
    EXPECT_EQ(result.errors, std::vector<std::string>{"Holiday.MP4 could not be read as a video, image or audio file."});
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_EQ(result.planner_note, std::nullopt);
}

// Cuts of 10 ms every 24 ms across the clip.
std::vector<CutSegment> cuts_across(std::size_t count) {
    std::vector<CutSegment> cuts;
    // Ids start at 1, and the 14 ms gaps keep neighbouring cuts from touching. Cut 5000 starts at
    // 0.024 × 4999 = 119.976 s and ends at 119.986 s, still inside the 120 s clip.
    for (std::size_t i = 0; i < count; ++i) cuts.push_back({i + 1, 0.024 * i, 0.024 * i + 0.01});
    return cuts;
}

bool refuses_cuts(const ValidationResult& result) {
    return std::ranges::any_of(result.errors, [](const std::string& error) { return error.starts_with("Too many cuts"); });
}

// A few hundred cuts fit in any command line (Windows takes 32 KiB in all); five
// thousand are past what one argument can carry (128 KiB on Linux).
TEST(ComputeValidation, CutsBeyondWhatACommandLineCarriesAreRefused) {
    Inputs few;
    few.settings.cuts = cuts_across(400);
    EXPECT_FALSE(refuses_cuts(few.validate())) << fmt::format("{}", fmt::join(few.validate().errors, "\n"));

    Inputs many;
    many.settings.cuts = cuts_across(5000);
    const auto result = many.validate();
    ASSERT_TRUE(refuses_cuts(result));
    // MatchesRegex has to match the entire string, hence the escaped parentheses and full stops.
    // The cut count is fixed, but the KB figure is left open because it depends on how the filter
    // text is written.
    EXPECT_THAT(result.errors, testing::Contains(testing::MatchesRegex(
                                   "Too many cuts \\(5000\\) for one FFmpeg command: their filter takes [0-9]+ KB, more "
                                   "than this system passes to a program\\. Join neighbouring cuts or remove some\\.")));

    // Hidden, the timeline's cuts are not part of the job.
    many.visible.trim_timeline = false;
    EXPECT_FALSE(refuses_cuts(many.validate()));
}

struct NoteCase {
    std::string name;
    Change change;
    std::optional<std::string> note;
};

class PlannerNote : public testing::TestWithParam<NoteCase> {};

TEST_P(PlannerNote, TellsHowTheTargetIsSpent) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(Inputs(c.change).validate().planner_note, c.note);
}

// Two minutes at 25 MB: 1635.8 kbps in all, 128 for audio; 1507 kbps is too
// little for 1080p at 30 fps (needs 2177), enough for 720p.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerNote,
    testing::Values(
        NoteCase{"TwoMinutesAt25Mb", {}, "~25.0 MB \u00B7 1507 kbps video \u00B7 128 kbps audio \u00B7 auto 720p"},
        NoteCase{"Muted", MUTED, "~25.0 MB \u00B7 1639 kbps video \u00B7 auto 720p"},
        // The note reads the settings as they stand, hidden or not.
        NoteCase{"MutedWhileHidden", all_of({MUTED, hide(&VisibleSettings::mute_audio)}),
                 "~25.0 MB \u00B7 1639 kbps video \u00B7 auto 720p"},
        NoteCase{"DoubleSpeedHalvesTheLength",
                 [](CompressionSettings& s, VisibleSettings&, MediaInfo&) { s.speed = SpeedPreset::X2; },
                 "~25.0 MB \u00B7 3157 kbps video \u00B7 128 kbps audio"},
        NoteCase{"RelativeTarget",
                 [](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
                     // With this flag on, target_size is a percentage: 50 percent of the 100 MiB
                     // clip becomes the 50.0 MB in the note.
                     s.target_relative = true;
                     s.target_size = 50;
                 },
                 "~50.0 MB \u00B7 3150 kbps video \u00B7 128 kbps audio"},
        NoteCase{"LockedResolutionNeverScales", resolution(ResolutionPreset::P1080),
                 "~25.0 MB \u00B7 1507 kbps video \u00B7 128 kbps audio"},
        NoteCase{"StillImageUsesLoopLength",
                 [](CompressionSettings& s, VisibleSettings&, MediaInfo& m) {
                     // The clip's 120 s duration and trim range stay set, so the note shows that
                     // the loop length replaces them: 25 MB over 5 s allows about 120 / 5 = 24
                     // times the 1639 kbps of the Muted case.
                     m.path = "/pictures/photo.png";
                     m.is_image = true;
                     m.has_audio = false;
                     m.bitrate_kbps = 0.0;
                     s.image_loop_text = "5";
                 },
                 "~25.0 MB \u00B7 39426 kbps video"},
        NoteCase{"NoTarget", target(NO_SIZE_TARGET), std::nullopt},
        NoteCase{"UnreadableCustomTarget",
                 [](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
                     // Text that cannot be read resolves to no target, so the outcome is the same
                     // as for NO_SIZE_TARGET.
                     s.target_size = CUSTOM_SIZE_TARGET;
                     s.custom_target_text = "lots";
                 },
                 std::nullopt}),
    [](const testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

TEST(ValidateSettings, ShowsTheNextProblemOnceTheFirstIsFixed) {
    // Two errors and two warnings at once. Each step below repairs one, and the next in line has
    // to surface.
    Inputs inputs(all_of({custom_size("1281", "720"), custom_fps("241"), manual_bitrate("20"), rotation(45.0f)}));
    ValidationState state;
    // Captures state and inputs by reference, so each call sees the latest edit and reuses the
    // same stored result. A stale cache would show up as the previous message coming back.
    const auto first_shown = [&]() -> std::string {
        validate_settings(state, inputs.settings, inputs.visible, inputs.media);
        // Errors go ahead of warnings: LOW_BITRATE is present from the start but is returned only
        // after both errors are gone.
        if (!state.validation_errors.empty()) return state.validation_errors.front();
        if (!state.validation_warnings.empty()) return state.validation_warnings.front();
        return "";
    };

    EXPECT_EQ(first_shown(), ODD);
    inputs.settings.custom_width_text = "1280";
    EXPECT_EQ(first_shown(), BAD_FPS);
    inputs.settings.custom_fps_text = "60";
    EXPECT_EQ(first_shown(), LOW_BITRATE);
    inputs.settings.manual_bitrate_text.clear();
    EXPECT_EQ(first_shown(), TILTED);
    inputs.settings.rotation = 90.0f;
    EXPECT_EQ(first_shown(), "");
    EXPECT_TRUE(state.planner_note);
}

TEST(ValidateSettings, RecomputesOnlyWhenAnInputChanges) {
    Inputs inputs(all_of({rotation(45.0f), [](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
                              s.cuts.push_back({1, 10.0, 20.0});
                          }}));
    ValidationState state;
    validate_settings(state, inputs.settings, inputs.visible, inputs.media);
    const std::uint64_t first = state.validation_fingerprint;
    EXPECT_NE(first, 0u);
    EXPECT_EQ(state.validation_warnings, std::vector<std::string>{TILTED});

    // Marks that only a recomputation would wipe out.
    state.validation_warnings = {"kept"};
    state.planner_note = "kept";
    for (int frame = 0; frame < 100; ++frame) validate_settings(state, inputs.settings, inputs.visible, inputs.media);
    EXPECT_EQ(state.validation_warnings, std::vector<std::string>{"kept"});
    EXPECT_EQ(state.planner_note, "kept");
    EXPECT_EQ(state.validation_fingerprint, first);

    // Moving a cut recomputes everything, once.
    inputs.settings.cuts[0].end = 25.0;
    validate_settings(state, inputs.settings, inputs.visible, inputs.media);
    EXPECT_NE(state.validation_fingerprint, first);
    EXPECT_EQ(state.validation_warnings, std::vector<std::string>{TILTED});
    EXPECT_EQ(state.planner_note, inputs.validate().planner_note);
    // Marks the state again: the call above must have stored the new fingerprint, or this repeat
    // would recompute and wipe the mark.
    state.validation_warnings = {"kept"};
    validate_settings(state, inputs.settings, inputs.visible, inputs.media);
    EXPECT_EQ(state.validation_warnings, std::vector<std::string>{"kept"});
}

TEST(ValidateSettings, UnchangedInputsAllocateNothing) {
    const Change twenty_cuts = [](CompressionSettings& s, VisibleSettings&, MediaInfo&) {
        for (std::uint64_t id = 1; id <= 20; ++id) s.cuts.push_back({id, id * 2.0, id * 2.0 + 1});
    };
    // The long path does not fit in the buffer that std::string keeps inside itself, so even one
    // copy of it would reach operator new and be counted.
    const Inputs inputs(all_of({rotation(45.0f), custom_fps("200"), twenty_cuts,
                                output_name("/videos/A rather long folder name/and an even longer file name.mp4",
                                            "a custom name", OutputFormat::Mp4)}));
    ValidationState state;
    // Made once, outside the counted stretch. Passing inputs.media directly would build a
    // temporary optional for each call, and the copies of its strings would be charged to
    // validate_settings.
    const std::optional<MediaInfo> media = inputs.media;
    // The first call has to compute and store its messages, which allocates. It runs before
    // counting starts so that the loop measures repeats alone.
    validate_settings(state, inputs.settings, inputs.visible, media);

    allocations = 0;
    // Between here and the reset of the flag nothing but validate_settings may run; an EXPECT in
    // the loop could allocate and spoil the count.
    counting = true;
    for (int frame = 0; frame < 100; ++frame) validate_settings(state, inputs.settings, inputs.visible, media);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

TEST(ValidateSettings, LosingTheInputClearsEverything) {
    const Inputs inputs(rotation(45.0f));
    ValidationState state;
    validate_settings(state, inputs.settings, inputs.visible, inputs.media);
    // ASSERT, because with nothing stored to begin with the checks after the input goes away would
    // pass without proving anything.
    ASSERT_FALSE(state.validation_warnings.empty());
    ASSERT_TRUE(state.planner_note);

    // The fingerprint for no input differs from the stored one, so this call does not count as
    // unchanged and replaces the old messages with empty results.
    validate_settings(state, inputs.settings, inputs.visible, std::nullopt);
    EXPECT_TRUE(state.validation_errors.empty());
    EXPECT_TRUE(state.validation_warnings.empty());
    EXPECT_FALSE(state.planner_note);
    EXPECT_NE(state.validation_fingerprint, 0u);
}

struct FingerprintCase {
    std::string name;
    Change change;
};

class FingerprintInputs : public testing::TestWithParam<FingerprintCase> {};

// If a value the checks read were left out of the fingerprint, validate_settings would keep old
// messages after that value changed. Each row alters one value and requires a different
// fingerprint.
TEST_P(FingerprintInputs, EveryReadValueCounts) {
    const Inputs before;
    const Inputs after(GetParam().change);
    EXPECT_NE(validation_fingerprint(before.settings, before.visible, before.media),
              validation_fingerprint(after.settings, after.visible, after.media));
}

using S = CompressionSettings&;
using V = VisibleSettings&;
using M = MediaInfo&;

// A row has to move its field away from the baseline, or the two sides are equal and the test
// fails. Values count even when the current presets do not use them: scale and custom size texts
// matter while neither preset is chosen. Path differs only in letter case, and CutAdded adds a cut
// of zero length. A new value read by the checks needs a row here.
INSTANTIATE_TEST_SUITE_P(
    Cases, FingerprintInputs,
    testing::Values(
        FingerprintCase{"Path", [](S, V, M m) { m.path = "/videos/holiday.mp4"; }},
        FingerprintCase{"Size", [](S, V, M m) { m.size_bytes += 1; }},
        FingerprintCase{"Width", [](S, V, M m) { m.width = 1280; }},
        FingerprintCase{"Height", [](S, V, M m) { m.height = 720; }},
        FingerprintCase{"Duration", [](S, V, M m) { m.duration_secs = 120.5; }},
        FingerprintCase{"Fps", [](S, V, M m) { m.fps = 29.97; }},
        FingerprintCase{"Bitrate", [](S, V, M m) { m.bitrate_kbps = 5999.0; }},
        FingerprintCase{"HasAudio", [](S, V, M m) { m.has_audio = false; }},
        FingerprintCase{"IsImage", [](S, V, M m) { m.is_image = true; }},
        FingerprintCase{"Unreadable", [](S, V, M m) { m.unreadable = true; }},
        FingerprintCase{"OutputFormat", [](S s, V, M) { s.output_format = OutputFormat::WebM; }},
        FingerprintCase{"Resolution", [](S s, V, M) { s.resolution = ResolutionPreset::P720; }},
        FingerprintCase{"FpsPreset", [](S s, V, M) { s.fps = FpsPreset::Fps30; }},
        FingerprintCase{"SpeedPreset", [](S s, V, M) { s.speed = SpeedPreset::X2; }},
        FingerprintCase{"TargetRelative", [](S s, V, M) { s.target_relative = true; }},
        FingerprintCase{"TargetSize", [](S s, V, M) { s.target_size = 9; }},
        FingerprintCase{"CustomTarget", [](S s, V, M) { s.custom_target_text = "3"; }},
        FingerprintCase{"OutputName", [](S s, V, M) { s.output_name_text = "x"; }},
        FingerprintCase{"CustomWidth", [](S s, V, M) { s.custom_width_text = "1282"; }},
        FingerprintCase{"CustomHeight", [](S s, V, M) { s.custom_height_text = "722"; }},
        FingerprintCase{"ScaleX", [](S s, V, M) { s.scale_x_text = "0.6"; }},
        FingerprintCase{"ScaleY", [](S s, V, M) { s.scale_y_text = "0.6"; }},
        FingerprintCase{"ScaleLocked", [](S s, V, M) { s.scale_locked = false; }},
        FingerprintCase{"CustomFps", [](S s, V, M) { s.custom_fps_text = "50"; }},
        FingerprintCase{"CustomSpeed", [](S s, V, M) { s.custom_speed_text = "1.5"; }},
        FingerprintCase{"ManualBitrate", [](S s, V, M) { s.manual_bitrate_text = "500"; }},
        FingerprintCase{"MuteAudio", [](S s, V, M) { s.mute_audio = true; }},
        FingerprintCase{"AudioBitrateSet", [](S s, V, M) { s.audio_bitrate_kbps = 0; }},
        FingerprintCase{"ImageLoopText", [](S s, V, M) { s.image_loop_text = "6"; }},
        FingerprintCase{"ImageLoopUnit", [](S s, V, M) { s.image_loop_unit = LoopUnit::Minutes; }},
        FingerprintCase{"TrimIn", [](S s, V, M) { s.trim_in = 0.5; }},
        FingerprintCase{"TrimOut", [](S s, V, M) { s.trim_out = 119.0; }},
        FingerprintCase{"CutAdded", [](S s, V, M) { s.cuts.push_back({1, 0.0, 0.0}); }},
        FingerprintCase{"CropX", [](S s, V, M) { s.crop.x = 0.1f; }},
        FingerprintCase{"CropY", [](S s, V, M) { s.crop.y = 0.1f; }},
        FingerprintCase{"CropW", [](S s, V, M) { s.crop.w = 0.9f; }},
        FingerprintCase{"CropH", [](S s, V, M) { s.crop.h = 0.9f; }},
        FingerprintCase{"Rotation", [](S s, V, M) { s.rotation = 90.0f; }},
        FingerprintCase{"FormatShown", hide(&VisibleSettings::format)},
        FingerprintCase{"QualityShown", hide(&VisibleSettings::quality)},
        FingerprintCase{"FpsShown", hide(&VisibleSettings::fps)},
        FingerprintCase{"SpeedShown", hide(&VisibleSettings::speed)},
        FingerprintCase{"ManualBitrateShown", hide(&VisibleSettings::manual_bitrate)},
        FingerprintCase{"AudioBitrateShown", hide(&VisibleSettings::audio_bitrate)},
        FingerprintCase{"MuteAudioShown", hide(&VisibleSettings::mute_audio)},
        FingerprintCase{"TrimTimelineShown", hide(&VisibleSettings::trim_timeline)},
        FingerprintCase{"CropToolShown", hide(&VisibleSettings::crop_tool)},
        FingerprintCase{"TransformToolsShown", hide(&VisibleSettings::transform_tools)},
        FingerprintCase{"OutputFilenameShown", hide(&VisibleSettings::output_filename)}),
    [](const testing::TestParamInfo<FingerprintCase>& info) { return info.param.name; });

TEST(ValidationFingerprint, TellsCutsAndTextsApart) {
    Inputs a;
    Inputs b;
    a.settings.cuts = {{1, 10.0, 20.0}};
    b.settings.cuts = {{1, 10.0, 21.0}};
    EXPECT_NE(validation_fingerprint(a.settings, a.visible, a.media),
              validation_fingerprint(b.settings, b.visible, b.media));
    // The same characters split differently between two boxes.
    a.settings.custom_width_text = "12";
    a.settings.custom_height_text = "80";
    // Overwrites b with a, which also drops the differing cut from above, so what follows tests
    // the texts alone. Both pairs join to "1280"; a fingerprint that ran the boxes together
    // without marking where each ends could not tell them apart.
    b = a;
    b.settings.custom_width_text = "128";
    b.settings.custom_height_text = "0";
    EXPECT_NE(validation_fingerprint(a.settings, a.visible, a.media),
              validation_fingerprint(b.settings, b.visible, b.media));
    EXPECT_NE(validation_fingerprint(a.settings, a.visible, a.media),
              validation_fingerprint(a.settings, a.visible, std::nullopt));
}

// Guards against needless recomputation: these values may change without altering a message. If a
// rule comes to read one of them, the fingerprint has to include it and it has to leave this test,
// or validate_settings would show stale results.
TEST(ValidationFingerprint, IgnoresWhatTheChecksDoNotRead) {
    const Inputs before;
    Inputs after;
    after.settings.hue = 30.0f;
    after.settings.video_codec = VideoCodec::Hevc;
    after.settings.flip_horizontal = true;
    after.settings.cuts = {};
    after.settings.next_cut_id = 7;
    after.visible.hue = false;
    after.media.video_codec = "hevc";
    EXPECT_EQ(validation_fingerprint(before.settings, before.visible, before.media),
              validation_fingerprint(after.settings, after.visible, after.media));
}

}  // namespace
}  // namespace vantrel
