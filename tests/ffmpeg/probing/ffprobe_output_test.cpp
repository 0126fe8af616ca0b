/*
 * Checks how the text ffprobe prints is turned into optional fields, and which text is refused.
 * Each test hands a string to parse_ffprobe_output and gets back either a value, with optional
 * streams and format, or an error string. Accepted documents are compared as whole records or by
 * single fields, so a field that should have stayed empty shows up as well as a wrong one. Refused
 * documents share one parameterised test, fed by the table at the end.
 */
#include "ffmpeg/probing/ffprobe_output.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

// Shaped like ffprobe's real output, with the keys it writes that are not read.
constexpr const char* kTypicalDocument = R"({
    "streams": [
        {
            "index": 0,
            "codec_name": "h264",
            "codec_type": "video",
            "width": 1920,
            "height": 1080,
            "r_frame_rate": "30000/1001",
            "avg_frame_rate": "30000/1001",
            "disposition": { "default": 1 },
            "tags": { "language": "und" }
        },
        {
            "index": 1,
            "codec_name": "aac",
            "codec_type": "audio",
            "sample_rate": "48000",
            "r_frame_rate": "0/0",
            "avg_frame_rate": "0/0"
        }
    ],
    "format": {
        "filename": "clip.mp4",
        "nb_streams": 2,
        "duration": "12.345000",
        "size": "1048576",
        "bit_rate": "679456",
        "tags": { "encoder": "Lavf59.27.100" }
    }
}
)";

TEST(ParseFfprobeOutput, ReadsTheListedKeysAndSkipsTheRest) {
    const auto output = parse_ffprobe_output(kTypicalDocument);
    ASSERT_TRUE(output.has_value()) << output.error();
    // The size is asserted before the indexing below, since indexing a missing or shorter list
    // would be undefined behaviour.
    ASSERT_TRUE(output->streams.has_value());
    ASSERT_EQ(output->streams->size(), 2u);
    // The values are positional: codec_type, codec_name, width, height, r_frame_rate,
    // avg_frame_rate. Rates stay text at this stage, so "30000/1001" is not divided here.
    EXPECT_EQ((*output->streams)[0], (FfprobeStream{"video", "h264", 1920, 1080, "30000/1001", "30000/1001"}));
    // The audio entry has no width or height key, and that must give nullopt rather than 0.
    EXPECT_EQ((*output->streams)[1], (FfprobeStream{"audio", "aac", std::nullopt, std::nullopt, "0/0", "0/0"}));
    EXPECT_EQ(output->format, (FfprobeFormat{"12.345000", "1048576", "679456"}));
}

// A key that is absent and a key that is null must end the same way, as an empty optional, and
// neither is an error.
TEST(ParseFfprobeOutput, MissingKeysAndNullsLeaveFieldsEmpty) {
    const auto empty = parse_ffprobe_output("{}");
    ASSERT_TRUE(empty.has_value()) << empty.error();
    EXPECT_EQ(*empty, FfprobeOutput{});

    const auto nulls = parse_ffprobe_output(
        R"({"streams": [{"codec_type": null, "width": null, "avg_frame_rate": null}],
            "format": {"duration": null, "size": "5", "bit_rate": null}})");
    ASSERT_TRUE(nulls.has_value()) << nulls.error();
    // A stream whose keys are all null still counts as an entry, so the list holds one default
    // record and is not empty.
    EXPECT_EQ(nulls->streams, std::vector<FfprobeStream>{FfprobeStream{}});
    EXPECT_EQ(nulls->format, (FfprobeFormat{std::nullopt, "5", std::nullopt}));

    const auto null_records = parse_ffprobe_output(R"({"streams": null, "format": null})");
    ASSERT_TRUE(null_records.has_value()) << null_records.error();
    EXPECT_EQ(*null_records, FfprobeOutput{});
}

// Records may also be arrays, matched by position instead of by key. The outer array holds streams
// and then format, and format holds duration, size and bit_rate. Fields missing at the end stay
// empty: ["audio", "opus"] sets the first two of six.
TEST(ParseFfprobeOutput, AcceptsRecordsInArrayForm) {
    const auto output = parse_ffprobe_output(
        R"([[["video", "vp9", 640, 360, "25/1", "0/0"], ["audio", "opus"]], ["3.5", "+12", null]])");
    ASSERT_TRUE(output.has_value()) << output.error();
    EXPECT_EQ(output->streams, (std::vector<FfprobeStream>{{"video", "vp9", 640, 360, "25/1", "0/0"},
                                                           {"audio", "opus", std::nullopt, std::nullopt,
                                                            std::nullopt, std::nullopt}}));
    EXPECT_EQ(output->format, (FfprobeFormat{"3.5", "+12", std::nullopt}));

    // Both forms can occur in one document, and format may come before streams. The empty array is
    // a stream with nothing set, which is why the size is 2.
    const auto mixed = parse_ffprobe_output(R"({"format": ["1.0"], "streams": [{"codec_type": "audio"}, []]})");
    ASSERT_TRUE(mixed.has_value()) << mixed.error();
    EXPECT_EQ(mixed->format, (FfprobeFormat{"1.0", std::nullopt, std::nullopt}));
    EXPECT_EQ(mixed->streams->size(), 2u);
}

// 4294967295 is 2^32 - 1, the largest value a width or height can hold; one more is refused in the
// table below. Zero is accepted here, and describe_ffprobe_output later treats it as no width.
TEST(ParseFfprobeOutput, AcceptsWidthsAcrossTheUnsigned32BitRange) {
    const auto output = parse_ffprobe_output(R"({"streams": [{"width": 0, "height": 4294967295}]})");
    ASSERT_TRUE(output.has_value()) << output.error();
    EXPECT_EQ((*output->streams)[0].width, 0u);
    EXPECT_EQ((*output->streams)[0].height, 4294967295u);
}

TEST(ParseFfprobeOutput, AllowsWhiteSpaceAroundTheDocument) {
    EXPECT_TRUE(parse_ffprobe_output(" \t\r\n{\"format\": {}}\r\n\t ").has_value());
}

// A lone E9 or FF byte is not valid UTF-8. Each is replaced by U+FFFD, the bytes EF BF BD, instead
// of making the document unreadable. The first one sits in a key that is not read and must not
// disturb the duration beside it.
TEST(ParseFfprobeOutput, ReadsBytesThatAreNotUtf8AsReplacementCharacters) {
    const auto output =
        parse_ffprobe_output("{\"format\": {\"filename\": \"caf\xE9.mp4\", \"duration\": \"2.0\"}, "
                             "\"streams\": [{\"codec_name\": \"h\xFF\"}]}");
    ASSERT_TRUE(output.has_value()) << output.error();
    EXPECT_EQ(output->format->duration, "2.0");
    EXPECT_EQ((*output->streams)[0].codec_name, "h\xEF\xBF\xBD");
}

// The label becomes part of the test name, so it must be unique and made of letters, digits and
// underscores only.
struct UnreadableCase {
    const char* label;
    std::string document;
};

class UnreadableDocument : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableDocument, IsRejectedWithAReason) {
    const auto output = parse_ffprobe_output(GetParam().document);
    ASSERT_FALSE(output.has_value()) << GetParam().document;
    EXPECT_FALSE(output.error().empty());
}

// Repeated keys are refused even with equal values, as in "width": 1 twice, and even inside tags,
// which is otherwise skipped. Numbers and strings are not converted into each other, and an
// integer must be written plainly: 1e3 is refused although it equals 1000. Null is refused for the
// whole document but accepted for streams or format.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableDocument,
    testing::Values(
        UnreadableCase{"empty_text", ""},
        UnreadableCase{"not_json", "N/A"},
        UnreadableCase{"truncated", R"({"format": {"duration": "1.0")"},
        UnreadableCase{"trailing_text", R"({"format": {}} x)"},
        UnreadableCase{"second_document", R"({} {})"},
        UnreadableCase{"duplicate_top_level_key", R"({"format": {}, "format": {}})"},
        UnreadableCase{"duplicate_format_key", R"({"format": {"duration": "1", "duration": "2"}})"},
        UnreadableCase{"duplicate_stream_key", R"({"streams": [{"width": 1, "width": 1}]})"},
        UnreadableCase{"duplicate_skipped_key", R"({"format": {"tags": {"a": "1", "a": "2"}}})"},
        UnreadableCase{"duration_as_number", R"({"format": {"duration": 1.5}})"},
        UnreadableCase{"size_as_number", R"({"format": {"size": 123}})"},
        UnreadableCase{"codec_type_as_bool", R"({"streams": [{"codec_type": true}]})"},
        UnreadableCase{"frame_rate_as_number", R"({"streams": [{"r_frame_rate": 25}]})"},
        UnreadableCase{"width_as_string", R"({"streams": [{"width": "1920"}]})"},
        UnreadableCase{"width_negative", R"({"streams": [{"width": -1}]})"},
        UnreadableCase{"width_above_u32", R"({"streams": [{"width": 4294967296}]})"},
        UnreadableCase{"width_fraction", R"({"streams": [{"width": 1.5}]})"},
        UnreadableCase{"height_exponent", R"({"streams": [{"height": 1e3}]})"},
        UnreadableCase{"streams_as_object", R"({"streams": {"codec_type": "video"}})"},
        UnreadableCase{"stream_as_string", R"({"streams": ["video"]})"},
        UnreadableCase{"format_as_string", R"({"format": "mp4"})"},
        UnreadableCase{"document_as_string", R"("streams")"},
        UnreadableCase{"document_null", "null"},
        UnreadableCase{"array_form_too_long", R"([[], {}, 1])"},
        UnreadableCase{"array_form_wrong_type", R"([[["video", "h264", "640"]]])"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace vantrel
