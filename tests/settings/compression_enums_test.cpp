/*
 * Pins down the compression enums from three sides: the order and spelling of their members, the
 * values some members stand for, and the text that reads back into a member. The order tests hand
 * a table of names and labels to one template helper, which walks it in step with the enum's own
 * member list. The value tests do the same with arrays indexed like the `ALL_...` lists.
 * Reordering, renaming or inserting a member therefore means editing the matching table too.
 */
#include "settings/compression_enums.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/enum_from_text.h"

namespace vantrel {
namespace {

// One expected row: the enumerator's spelling in code and the text shown for it. The row's index
// in the table is the position the member must have.
struct Names {
    std::string member;
    std::string label;
};

// Checks list order, positions, member names and labels against `expected`,
// and that each member reads back from its name, position and label.
template <class E>
void expect_members(const std::vector<Names>& expected) {
    const auto members = enum_members<E>();
    // A fatal assertion, since the loop indexes `expected` with positions taken from `members`. It
    // returns from this helper only, so a test that calls the helper several times still checks
    // its other enums.
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Adds the member's name to a failure below, which would otherwise not tell which row was
        // being compared.
        SCOPED_TRACE(expected[i].member);
        // The underlying value must equal the list index, so numbering starts at 0 and has no
        // gaps. Position text such as "3" depends on this.
        EXPECT_EQ(static_cast<std::size_t>(members[i]), i);
        EXPECT_EQ(member_name(members[i]), expected[i].member);
        EXPECT_EQ(label(members[i]), expected[i].label);
        EXPECT_EQ(enum_from_text<E>(expected[i].member), members[i]);
        EXPECT_EQ(enum_from_text<E>(std::to_string(i)), members[i]);
        // Labels must be distinct within an enum: if two members shared one, the text could read
        // back as only one of them and the other row would fail.
        EXPECT_EQ(enum_from_text<E>(expected[i].label), members[i]);
    }
    // The first number past the end must be refused. With twelve output formats, "11" is Ogv and
    // "12" gives no value.
    EXPECT_EQ(enum_from_text<E>(std::to_string(members.size())), std::nullopt);
}

TEST(CompressionEnums, OutputFormatsInPanelOrder) {
    // The label "3GP" starts with a digit but must read as ThreeGp, not as position 3, which is
    // Gif.
    expect_members<OutputFormat>({{"Mp4", "MP4"}, {"WebM", "WebM"}, {"Mkv", "MKV"}, {"Gif", "GIF"},
                                  {"Mov", "MOV"}, {"Avi", "AVI"}, {"Flv", "FLV"}, {"Wmv", "WMV"},
                                  {"M4v", "M4V"}, {"ThreeGp", "3GP"}, {"Ts", "TS"}, {"Ogv", "OGV"}});
}

TEST(CompressionEnums, VideoCodecsInPanelOrder) {
    expect_members<VideoCodec>({{"Auto", "Original / Auto"}, {"H264", "AVC (H.264)"}, {"Hevc", "HEVC (H.265)"},
                                {"Av1", "AV1"}, {"Vp9", "VP9"}, {"Vp8", "VP8"}, {"Mpeg4", "MPEG-4"},
                                {"Wmv2", "WMV2"}, {"Flv1", "FLV1"}});
}

TEST(CompressionEnums, ResolutionPresetsInPanelOrder) {
    expect_members<ResolutionPreset>({{"Unchanged", "Original / Auto"}, {"P4320", "8K (4320p)"},
                                      {"P2160", "4K (2160p)"}, {"P1440", "1440p (2K)"}, {"P1080", "1080p"},
                                      {"P720", "720p"}, {"P480", "480p"}, {"P360", "360p"}, {"P240", "240p"},
                                      {"P144", "144p"}, {"Custom", "Custom (W×H)"}, {"Scale", "Scale Multiplier"}});
}

TEST(CompressionEnums, FpsPresetsInPanelOrder) {
    expect_members<FpsPreset>({{"Unchanged", "Original / Auto"}, {"Fps144", "144 FPS"}, {"Fps120", "120 FPS"},
                               {"Fps60", "60 FPS"}, {"Fps30", "30 FPS"}, {"Fps24", "24 FPS"}, {"Fps15", "15 FPS"},
                               {"Fps12", "12 FPS"}, {"Fps8", "8 FPS"}, {"Custom", "Custom FPS"}});
}

TEST(CompressionEnums, SpeedPresetsInPanelOrder) {
    expect_members<SpeedPreset>({{"X0_25", "0.25x"}, {"X0_5", "0.5x"}, {"X0_75", "0.75x"}, {"X1", "1x (Normal)"},
                                 {"X1_25", "1.25x"}, {"X1_5", "1.5x"}, {"X2", "2x"}, {"Custom", "Custom"}});
}

TEST(CompressionEnums, AudioChoicesInPanelOrder) {
    expect_members<AudioCodec>({{"Auto", "Original / Auto"}, {"Aac", "AAC"}, {"Mp3", "MP3"}, {"Opus", "Opus"},
                                {"Vorbis", "Vorbis"}, {"Flac", "FLAC"}});
    expect_members<AudioChannels>({{"Stereo", "Stereo"}, {"Mono", "Mono"}});
    expect_members<VolumeMode>({{"Percent", "%"}, {"Decibel", "dB"}});
}

TEST(CompressionEnums, LoopUnitsExportModesAndCropAspectsInPanelOrder) {
    expect_members<LoopUnit>({{"Seconds", "Seconds (s)"}, {"Minutes", "Minutes (m)"}, {"Hours", "Hours (h)"}});
    expect_members<ExportMode>({{"Together", "Together (Normal)"},
                                {"Separated", "Separated (Video & Audio File)"},
                                {"Both", "Both (Video + Audio File)"},
                                {"AudioOnly", "Only Audio (MP3)"}});
    // The identifiers spell the ratio with an x, while the labels use a colon, so both "Ratio16x9"
    // and "16:9" have to lead to the same member.
    expect_members<CropAspect>({{"Relative", "Relative"}, {"Free", "Free"}, {"Ratio16x9", "16:9"},
                                {"Ratio9x16", "9:16"}, {"Ratio1x1", "1:1"}, {"Ratio4x3", "4:3"}});
}

TEST(CompressionEnums, ExtensionsAreTheContainers) {
    const std::vector<std::string> expected = {"mp4", "webm", "mkv", "gif", "mov", "avi",
                                               "flv", "wmv", "m4v", "3gp", "ts",   "ogv"};
    // Stops the test before the loop indexes one list with the other's length.
    ASSERT_EQ(ALL_OUTPUT_FORMATS.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(extension(ALL_OUTPUT_FORMATS[i]), expected[i]);
}

TEST(CompressionEnums, PresetValues) {
    // Indexed like the preset list. The empty entries at 0, 10 and 11 are Unchanged, Custom and
    // Scale, which have no fixed short side; index 5 is P720 and gives 720.
    const std::vector<std::optional<std::uint32_t>> sides = {std::nullopt, 4320, 2160, 1440, 1080, 720,
                                                             480,          360,  240,  144,  std::nullopt,
                                                             std::nullopt};
    for (std::size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(short_side(ALL_RESOLUTION_PRESETS[i]), sides[i]) << i;

    const std::vector<std::optional<std::uint32_t>> rates = {std::nullopt, 144, 120, 60, 30,
                                                             24,           15,  12,  8,  std::nullopt};
    for (std::size_t i = 0; i < rates.size(); ++i) EXPECT_EQ(fps_value(ALL_FPS_PRESETS[i]), rates[i]) << i;

    // These factors are multiples of a quarter, which a double holds exactly, so plain equality is
    // enough. Custom comes last and has no factor of its own.
    const std::vector<std::optional<double>> factors = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, std::nullopt};
    for (std::size_t i = 0; i < factors.size(); ++i) EXPECT_EQ(speed_factor(ALL_SPEED_PRESETS[i]), factors[i]) << i;

    EXPECT_EQ(seconds_per_unit(LoopUnit::Seconds), 1.0);
    EXPECT_EQ(seconds_per_unit(LoopUnit::Minutes), 60.0);
    EXPECT_EQ(seconds_per_unit(LoopUnit::Hours), 3600.0);
}

TEST(EnumFromText, AcceptsTrimmedCaseBlindNamesAndRejectsTheRest) {
    EXPECT_EQ(enum_from_text<OutputFormat>("  mp4 "), OutputFormat::Mp4);
    EXPECT_EQ(enum_from_text<OutputFormat>("threegp"), OutputFormat::ThreeGp);
    // A leading plus sign is allowed on a position: 9 counts from Mp4 at 0 and lands on ThreeGp.
    EXPECT_EQ(enum_from_text<OutputFormat>("+9"), OutputFormat::ThreeGp);
    EXPECT_EQ(enum_from_text<ResolutionPreset>("720P"), ResolutionPreset::P720);
    // Only the letters differ in case here; the multiplication sign lies outside ASCII and has to
    // match as it stands.
    EXPECT_EQ(enum_from_text<ResolutionPreset>("custom (w×h)"), ResolutionPreset::Custom);
    EXPECT_EQ(enum_from_text<SpeedPreset>("1X (NORMAL)"), SpeedPreset::X1);
    EXPECT_EQ(enum_from_text<ExportMode>("audioonly"), ExportMode::AudioOnly);

    EXPECT_EQ(enum_from_text<OutputFormat>(""), std::nullopt);
    // Positions run from 0 to 11, so 12 is one too many. The next two inputs fail as well: a
    // position cannot be negative or written with a decimal point.
    EXPECT_EQ(enum_from_text<OutputFormat>("12"), std::nullopt);
    EXPECT_EQ(enum_from_text<OutputFormat>("-1"), std::nullopt);
    EXPECT_EQ(enum_from_text<OutputFormat>("1.0"), std::nullopt);
    EXPECT_EQ(enum_from_text<OutputFormat>("mp5"), std::nullopt);
    EXPECT_EQ(enum_from_text<ResolutionPreset>("720"), std::nullopt);  // neither a position nor a label
    EXPECT_EQ(enum_from_text<ExportMode>("audio_only"), std::nullopt);  // the stored name is not a label
}

}  // namespace
}  // namespace vantrel
