// The description built from ffprobe's document and the provisional one, without
// running any program.
#include "ffmpeg/probing/probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::write_file;

// A value of nullopt means the text must be refused.
struct FrameRateCase {
    std::string text;
    std::optional<double> value;
};

class ParseFrameRate : public testing::TestWithParam<FrameRateCase> {};

TEST_P(ParseFrameRate, AcceptsPositiveRatesUpTo240) {
    const auto value = parse_frame_rate(GetParam().text);
    // Asserting that both sides agree on having a value makes the dereference of the expected one
    // below valid.
    ASSERT_EQ(value.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *GetParam().value) << GetParam().text;
    }
}

// A rate is a plain number or one fraction, so "30000/1001" gives about 29.97 and "25/1/2" is
// refused. The range starts above 0 and includes 240: "240" passes, "240.5" does not. A plus sign
// is allowed on both parts, but a space is not. "1e300/1e-300" has readable parts, yet the
// quotient overflows a double to infinity and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseFrameRate,
    testing::Values(FrameRateCase{"25/1", 25.0}, FrameRateCase{"30000/1001", 30000.0 / 1001.0},
                    FrameRateCase{"120", 120.0}, FrameRateCase{"23.976", 23.976}, FrameRateCase{"1/2", 0.5},
                    FrameRateCase{"240/1", 240.0}, FrameRateCase{"240", 240.0}, FrameRateCase{"+50/+2", 25.0},
                    FrameRateCase{"2.5e1", 25.0}, FrameRateCase{"300/1", std::nullopt},
                    FrameRateCase{"1000/1", std::nullopt}, FrameRateCase{"240.5", std::nullopt},
                    FrameRateCase{"0/0", std::nullopt}, FrameRateCase{"0/1", std::nullopt},
                    FrameRateCase{"1/0", std::nullopt}, FrameRateCase{"-25/1", std::nullopt},
                    FrameRateCase{"25/-1", std::nullopt}, FrameRateCase{"0", std::nullopt},
                    FrameRateCase{"-30", std::nullopt}, FrameRateCase{"N/A", std::nullopt},
                    FrameRateCase{"", std::nullopt}, FrameRateCase{"/", std::nullopt},
                    FrameRateCase{"25/", std::nullopt}, FrameRateCase{"/1", std::nullopt},
                    FrameRateCase{"25/1/2", std::nullopt}, FrameRateCase{"25 /1", std::nullopt},
                    FrameRateCase{"1e300/1e-300", std::nullopt}));

struct StreamRateCase {
    std::optional<std::string> avg_frame_rate;
    std::optional<std::string> r_frame_rate;
    double fps;
};

class StreamFrameRate : public testing::TestWithParam<StreamRateCase> {};

// The average rate is used if it is usable, then r_frame_rate, then 30. The result is raised to at
// least 1 afterwards, so "1/2", a valid rate of 0.5, comes out as 1.
TEST_P(StreamFrameRate, PrefersAverageThenRealThenThirtyAndClamps) {
    FfprobeStream stream;
    stream.avg_frame_rate = GetParam().avg_frame_rate;
    stream.r_frame_rate = GetParam().r_frame_rate;
    EXPECT_DOUBLE_EQ(stream_frame_rate(stream), GetParam().fps);
}

// A rate above 240 is dropped, not lowered to the limit: "300/1" with "1000/1" gives 30, not 240.
// Only the low end is clamped.
INSTANTIATE_TEST_SUITE_P(Cases, StreamFrameRate,
                         testing::Values(StreamRateCase{"0/0", "25/1", 25.0},
                                         StreamRateCase{"30000/1001", "60/1", 30000.0 / 1001.0},
                                         StreamRateCase{"120", std::nullopt, 120.0},
                                         StreamRateCase{"300/1", "1000/1", 30.0},
                                         StreamRateCase{std::nullopt, std::nullopt, 30.0},
                                         StreamRateCase{"N/A", "N/A", 30.0},
                                         StreamRateCase{"1/2", std::nullopt, 1.0},
                                         StreamRateCase{std::nullopt, "1/2", 1.0},
                                         StreamRateCase{"0/0", "90000/1", 30.0}));

// Stands for what is known before ffprobe answers. The size given here is the file system's, which
// ffprobe's own size may replace.
MediaInfo base_info(std::uint64_t size_bytes) {
    MediaInfo info;
    info.path = "/videos/clip.mp4";
    info.file_name = "clip.mp4";
    info.size_bytes = size_bytes;
    return info;
}

// Streams are left empty, so a case built with this depends on the format record alone. The values
// are text because that is how ffprobe writes them.
FfprobeOutput with_format(std::optional<std::string> duration, std::optional<std::string> size,
                          std::optional<std::string> bit_rate) {
    return FfprobeOutput{std::nullopt, FfprobeFormat{std::move(duration), std::move(size), std::move(bit_rate)}};
}

struct FormatCase {
    const char* label;
    // The size known beforehand; size_bytes below is the one expected after the description is
    // built.
    std::uint64_t file_system_size;
    FfprobeOutput output;
    double duration_secs;
    std::uint64_t size_bytes;
    double bitrate_kbps;
};

class DescribeFormat : public testing::TestWithParam<FormatCase> {};

// A duration that is missing, negative, NaN or unreadable becomes 0. A size that is missing, zero,
// negative or unreadable leaves the earlier size in place, since the file system's answer is
// better than none.
TEST_P(DescribeFormat, ReadsDurationSizeAndBitrate) {
    const auto& c = GetParam();
    const MediaInfo info = describe_ffprobe_output(base_info(c.file_system_size), c.output);
    EXPECT_DOUBLE_EQ(info.duration_secs, c.duration_secs);
    EXPECT_EQ(info.size_bytes, c.size_bytes);
    EXPECT_DOUBLE_EQ(info.bitrate_kbps, c.bitrate_kbps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeFormat,
    testing::Values(
        FormatCase{"all_present", 5000, with_format("12.5", "4000", "256000"), 12.5, 4000, 256.0},
        FormatCase{"no_format", 5000, FfprobeOutput{}, 0.0, 5000, 0.0},
        FormatCase{"size_zero_keeps_file_size", 5000, with_format(std::nullopt, "0", std::nullopt), 0.0, 5000, 0.0},
        FormatCase{"size_negative_keeps_file_size", 5000, with_format(std::nullopt, "-5", std::nullopt), 0.0, 5000,
                   0.0},
        FormatCase{"size_with_plus", 5000, with_format(std::nullopt, "+123", std::nullopt), 0.0, 123, 0.0},
        FormatCase{"size_overflow_keeps_file_size", 5000,
                   with_format(std::nullopt, "18446744073709551616", std::nullopt), 0.0, 5000, 0.0},
        FormatCase{"size_replaces_zero_file_size", 0, with_format(std::nullopt, "77", std::nullopt), 0.0, 77, 0.0},
        FormatCase{"duration_negative", 5000, with_format("-3", std::nullopt, std::nullopt), 0.0, 5000, 0.0},
        FormatCase{"duration_nan", 5000, with_format("nan", std::nullopt, std::nullopt), 0.0, 5000, 0.0},
        FormatCase{"duration_unreadable", 5000, with_format("N/A", std::nullopt, std::nullopt), 0.0, 5000, 0.0},
        FormatCase{"bitrate_fallback", 0, with_format("10", "1250000", "N/A"), 10.0, 1250000, 1000.0},
        FormatCase{"bitrate_fallback_uses_file_size", 1250000, with_format("10.000000", std::nullopt, std::nullopt),
                   10.0, 1250000, 1000.0},
        FormatCase{"bitrate_zero_falls_back", 1250000, with_format("10", std::nullopt, "0"), 10.0, 1250000, 1000.0},
        FormatCase{"bitrate_negative_falls_back", 1250000, with_format("10", std::nullopt, "-8000"), 10.0, 1250000,
                   1000.0},
        FormatCase{"duration_exactly_tenth_no_fallback", 1250000, with_format("0.1", std::nullopt, "N/A"), 0.1,
                   1250000, 0.0},
        FormatCase{"duration_just_above_tenth_falls_back", 1000, with_format("0.125", std::nullopt, std::nullopt),
                   0.125, 1000, 64.0},
        FormatCase{"no_fallback_without_size", 0, with_format("10", std::nullopt, std::nullopt), 10.0, 0, 0.0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.label); });

// r_frame_rate is fixed at "25/1" and only the average can be chosen, so a stream built with an
// average of "0/0" ends up at 25 and not at the default of 30.
FfprobeStream video(std::optional<std::string> codec, std::optional<std::uint32_t> width,
                    std::optional<std::uint32_t> height, std::optional<std::string> avg_rate = "25/1") {
    return FfprobeStream{"video", std::move(codec), width, height, "25/1", std::move(avg_rate)};
}

// "0/0" is what ffprobe writes for the rates of a stream without pictures.
FfprobeStream audio(std::optional<std::string> codec) {
    return FfprobeStream{"audio", std::move(codec), std::nullopt, std::nullopt, "0/0", "0/0"};
}

// There is no format record, so duration and bit rate stay 0 and the size stays 1000.
MediaInfo describe_streams(std::vector<FfprobeStream> streams) {
    return describe_ffprobe_output(base_info(1000), FfprobeOutput{std::move(streams), std::nullopt});
}

// The first stream has a width, so the second must change nothing, although it is a complete video
// stream too.
TEST(DescribeStreams, FirstVideoStreamWithAWidthWins) {
    const MediaInfo info = describe_streams({video("h264", 1280, 720, "30000/1001"), video("hevc", 640, 360, "50/1")});
    EXPECT_EQ(info.video_codec, "h264");
    EXPECT_EQ(info.width, 1280u);
    EXPECT_EQ(info.height, 720u);
    EXPECT_NEAR(info.fps, 29.97, 0.001);
}

TEST(DescribeStreams, VideoStreamWithoutWidthIsReplacedByALaterOne) {
    // A stream without a width is used only until a later video stream comes along. A missing
    // width and a width of 0 count the same.
    const MediaInfo missing_width = describe_streams({video("mjpeg", std::nullopt, std::nullopt), video("vp9", 320, 240)});
    EXPECT_EQ(missing_width.video_codec, "vp9");
    EXPECT_EQ(missing_width.width, 320u);
    EXPECT_EQ(missing_width.height, 240u);

    // The later stream replaces the codec as well, even when it names none: the result is empty,
    // not the "mjpeg" left over from the first stream.
    const MediaInfo zero_width = describe_streams({video("mjpeg", 0, 99), video(std::nullopt, 320, 240, "1/2")});
    EXPECT_EQ(zero_width.video_codec, "");
    EXPECT_EQ(zero_width.width, 320u);
    EXPECT_DOUBLE_EQ(zero_width.fps, 1.0);

    // With no later stream to replace it, the one without a width stands, and its codec, height
    // and rate are kept.
    const MediaInfo only_zero = describe_streams({video("mjpeg", 0, 99, "50/1")});
    EXPECT_EQ(only_zero.video_codec, "mjpeg");
    EXPECT_EQ(only_zero.height, 99u);
    EXPECT_DOUBLE_EQ(only_zero.fps, 50.0);
}

// Without a video stream the picture fields stay empty or 0, but fps is still 30, so code that
// divides by the rate never meets a zero from here.
TEST(DescribeStreams, AudioOnly) {
    const MediaInfo info = describe_streams({audio("aac")});
    EXPECT_TRUE(info.has_audio);
    EXPECT_EQ(info.audio_codec, "aac");
    EXPECT_EQ(info.video_codec, "");
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_DOUBLE_EQ(info.fps, 30.0);
}

// The first audio stream sets has_audio even though it names no codec. The codec is then filled
// once, from "opus", and "aac" does not overwrite it.
TEST(DescribeStreams, AudioCodecComesFromTheFirstAudioStreamThatNamesOne) {
    const MediaInfo info = describe_streams({audio(std::nullopt), audio("opus"), audio("aac")});
    EXPECT_TRUE(info.has_audio);
    EXPECT_EQ(info.audio_codec, "opus");
}

// The order of the streams does not matter: the audio comes first and the picture is still found.
// Its average rate of "0/0" is unusable, so fps comes from the 25/1 that the helper sets.
TEST(DescribeStreams, CoverArtCountsAsTheVideoStream) {
    const MediaInfo info = describe_streams({audio("mp3"), video("png", 600, 600, "0/0")});
    EXPECT_EQ(info.audio_codec, "mp3");
    EXPECT_EQ(info.video_codec, "png");
    EXPECT_EQ(info.width, 600u);
    EXPECT_EQ(info.height, 600u);
    EXPECT_DOUBLE_EQ(info.fps, 25.0);
}

// The kind must match exactly, so "Video" and a missing kind are both skipped. Three of the four
// streams carry a width of 640, which would show up in the result if one were taken by mistake.
TEST(DescribeStreams, OtherStreamKindsAreSkipped) {
    FfprobeStream upper_case = video("h264", 640, 480);
    upper_case.codec_type = "Video";
    FfprobeStream untyped = video("h264", 640, 480);
    untyped.codec_type.reset();
    const FfprobeStream subtitle{"subtitle", "mov_text", std::nullopt, std::nullopt, "0/0", "0/0"};
    const FfprobeStream data{"data", std::nullopt, 640, 480, "0/0", "0/0"};

    const MediaInfo info = describe_streams({upper_case, untyped, subtitle, data});
    EXPECT_EQ(info.video_codec, "");
    EXPECT_EQ(info.width, 0u);
    EXPECT_FALSE(info.has_audio);
    EXPECT_DOUBLE_EQ(info.fps, 30.0);
}

// The base claims to be both a GIF and an image. The GIF flag must survive because it comes from
// the name, while the image flag must be cleared.
TEST(DescribeStreams, KeepsNameAndGifFlagAndIsNeverAnImage) {
    MediaInfo base = base_info(10);
    base.file_name = "anim.gif";
    base.is_gif = true;
    base.is_image = true;
    const MediaInfo info = describe_ffprobe_output(base, FfprobeOutput{std::vector{video("gif", 80, 60)}, std::nullopt});
    EXPECT_EQ(info.file_name, "anim.gif");
    EXPECT_EQ(info.path, base.path);
    EXPECT_TRUE(info.is_gif);
    EXPECT_FALSE(info.is_image);
}

class ProvisionalDescription : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(ProvisionalDescription, VideoAssumesSoundAndThirtyFps) {
    const auto path = dir / "clip.mp4";
    // The content is no video at all, so everything but the size has to come from the name or from
    // defaults.
    write_file(path, std::string(1234, 'x'));
    const MediaInfo info = provisional_media_info(path);
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.file_name, "clip.mp4");
    EXPECT_EQ(info.size_bytes, 1234u);
    EXPECT_DOUBLE_EQ(info.duration_secs, 0.0);
    EXPECT_DOUBLE_EQ(info.fps, 30.0);
    EXPECT_DOUBLE_EQ(info.bitrate_kbps, 0.0);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_TRUE(info.video_codec.empty());
    EXPECT_TRUE(info.audio_codec.empty());
    EXPECT_TRUE(info.has_audio);
    EXPECT_FALSE(info.is_image);
    EXPECT_FALSE(info.is_gif);

    // The two descriptions differ in one field. While ffprobe is still to answer, a video is
    // assumed to have sound; the default description, which a failed probe ends in, claims none.
    MediaInfo expected_default = info;
    expected_default.has_audio = false;
    EXPECT_EQ(default_media_info(path), expected_default);
}

// Six bytes of signature are enough here, because the name decides that this is a GIF, in upper
// case too.
TEST_F(ProvisionalDescription, GifHasNoSoundAndNoDuration) {
    const auto path = dir / "anim.GIF";
    write_file(path, "GIF89a");
    const MediaInfo info = provisional_media_info(path);
    EXPECT_TRUE(info.is_gif);
    EXPECT_FALSE(info.is_image);
    EXPECT_FALSE(info.has_audio);
    EXPECT_DOUBLE_EQ(info.duration_secs, 0.0);
}

// The name makes it an image, and its header then yields no size. The five seconds belong to every
// image, readable or not, and the 34 bytes are the length of the text written.
TEST_F(ProvisionalDescription, FakeImageKeepsZeroSizeButLastsFiveSeconds) {
    const auto path = dir / "not really.png";
    write_file(path, "this is a text file, not a picture");
    const MediaInfo info = provisional_media_info(path);
    EXPECT_TRUE(info.is_image);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_DOUBLE_EQ(info.duration_secs, 5.0);
    EXPECT_FALSE(info.has_audio);
    EXPECT_EQ(info.size_bytes, 34u);
}

// Neither a missing file nor a folder may throw or give a size; both count as 0.
TEST_F(ProvisionalDescription, UnreadableSizeIsZero) {
    EXPECT_EQ(provisional_media_info(dir / "gone.mp4").size_bytes, 0u);
    std::filesystem::create_directory(dir / "folder.mp4");
    EXPECT_EQ(provisional_media_info(dir / "folder.mp4").size_bytes, 0u);
}

// A doubled slash and a "." component are ignored, but letter case is not. Plain equality of
// std::filesystem::path would not do, since it counts "." as a component of its own.
TEST(SameInputPath, ComparesComponents) {
    EXPECT_TRUE(same_input_path("/videos/a.mp4", "/videos//a.mp4"));
    EXPECT_TRUE(same_input_path("/videos/a.mp4", "/videos/./a.mp4"));
    EXPECT_FALSE(same_input_path("/videos/a.mp4", "/videos/b.mp4"));
    EXPECT_FALSE(same_input_path("/videos/a.mp4", "/videos/A.mp4"));
}

}  // namespace
}  // namespace vantrel
