// Every output format in quality mode, written by the real FFmpeg and read back.
#include "ffmpeg/pipeline/compress.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ffmpeg/probing/probe.h"
#include "settings/compression_enums.h"
#include "support/job_outcome.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

// One row of the parameter table. Both codec names are compared with what the probe reports, so
// they are codec names such as "h264", not encoder names such as "libx264".
struct FormatCase {
    OutputFormat format;
    const char* video_codec;
    const char* audio_codec;  // empty: no audio track
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Failure messages then name the format instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << member_name(c.format); }

class CompressFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CompressFormat, QualityEncodeHasTheContainersCodecs) {
    const FormatCase& c = GetParam();
    test::TempDir inputs;
    test::TempDir outputs;
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    job.output_format = c.format;

    const auto outcome = test::run_compress(job, outputs.path());
    // Must be an ASSERT: the checks below dereference done(), which is null for a job that failed.
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    EXPECT_EQ(outcome.terminal_count(), 1);
    // The stem "clip" comes from the job and not from "in.mp4"; only the extension follows the
    // format.
    EXPECT_EQ(outcome.done()->output_path, outputs / fmt::format("clip.{}", extension(c.format)));

    const MediaInfo written = probe_media(outcome.done()->output_path, test::system_ffprobe(), false).info;
    EXPECT_EQ(written.video_codec, c.video_codec);
    // For a GIF both sides are empty, so the row also proves that no audio track was written.
    EXPECT_EQ(written.audio_codec, c.audio_codec);
    EXPECT_EQ(written.width, 160u);
    EXPECT_EQ(written.height, 120u);
    // Frame lengths and audio padding differ between containers, so anything from 0.85 to 1.15
    // seconds passes.
    EXPECT_NEAR(written.duration_secs, 1.0, 0.15);
}

// The job sets nothing but the format, so vp9, wmv2 and vp8 show codecs chosen to suit the
// container. The last argument supplies each test's name suffix, which GoogleTest requires to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllFormats, CompressFormat,
                         testing::Values(FormatCase{OutputFormat::Mp4, "h264", "aac"},
                                         FormatCase{OutputFormat::WebM, "vp9", "opus"},
                                         FormatCase{OutputFormat::Mkv, "h264", "aac"},
                                         FormatCase{OutputFormat::Gif, "gif", ""},
                                         FormatCase{OutputFormat::Mov, "h264", "aac"},
                                         FormatCase{OutputFormat::Avi, "h264", "aac"},
                                         FormatCase{OutputFormat::Flv, "h264", "aac"},
                                         FormatCase{OutputFormat::Wmv, "wmv2", "wmav2"},
                                         FormatCase{OutputFormat::M4v, "h264", "aac"},
                                         FormatCase{OutputFormat::ThreeGp, "h264", "aac"},
                                         FormatCase{OutputFormat::Ts, "h264", "aac"},
                                         FormatCase{OutputFormat::Ogv, "vp8", "opus"}),
                         [](const auto& info) { return std::string(member_name(info.param.format)); });

}  // namespace
}  // namespace vantrel
