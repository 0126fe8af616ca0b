/*
 * Checks the audio side of the FFmpeg command lines: the encoder arguments built for a job, and
 * the whole argument list of an MP3 export. The expected lists are mostly compared in full, so the
 * order of arguments counts as much as their values. A bitrate can come from the job or from a
 * plan, and the tests show which one wins and how a low one changes channels and sample rate. The
 * last test hands the built list to the real FFmpeg and measures the result with ffprobe, so it
 * needs both tools.
 */
#include "ffmpeg/commands/audio_encoding.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/tools/tool_processes.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using ::testing::ElementsAre;

// Builds a plan whose video share is what audio leaves of 1000 kbps. The subtraction is unsigned,
// so audio_kbps must not exceed 1000 or the video share wraps to a huge number.
BitratePlan plan_with_audio(std::uint32_t audio_kbps) {
    BitratePlan plan;
    plan.total_kbps = 1000.0;
    plan.video_kbps = 1000 - audio_kbps;
    plan.audio_kbps = audio_kbps;
    plan.no_audio = false;
    return plan;
}

TEST(AudioEncoding, DefaultsFollowTheContainer) {
    CompressionJob job;
    EXPECT_THAT(audio_encoder_args(job, std::nullopt, false), ElementsAre("-c:a", "aac", "-b:a", "128k"));
    job.output_format = OutputFormat::WebM;
    EXPECT_THAT(audio_encoder_args(job, std::nullopt, false), ElementsAre("-c:a", "libopus", "-b:a", "128k"));

    const std::pair<OutputFormat, std::string_view> by_format[] = {
        {OutputFormat::Mp4, "aac"}, {OutputFormat::WebM, "libopus"}, {OutputFormat::Ogv, "libopus"},
        {OutputFormat::Wmv, "wmav2"}, {OutputFormat::Mkv, "aac"},    {OutputFormat::Ts, "aac"},
    };
    for (const auto& [format, encoder] : by_format) EXPECT_EQ(audio_encoder(AudioCodec::Auto, format), encoder);

    const std::pair<AudioCodec, std::string_view> by_codec[] = {
        {AudioCodec::Aac, "aac"},         {AudioCodec::Mp3, "libmp3lame"}, {AudioCodec::Opus, "libopus"},
        {AudioCodec::Vorbis, "libvorbis"}, {AudioCodec::Flac, "flac"},
    };
    // An explicit codec wins over the container. Wmv would give wmav2 under Auto, so a lookup that
    // fell back to the container would show here.
    for (const auto& [codec, encoder] : by_codec) EXPECT_EQ(audio_encoder(codec, OutputFormat::Wmv), encoder);
}

TEST(AudioEncoding, AudioOffIsOnlyNoAudio) {
    CompressionJob job;
    job.speed = 2.0;
    job.audio_codec = AudioCodec::Flac;
    // The last argument drops the rest: speed would add a filter, Flac an encoder and the plan a
    // bitrate, yet only -an remains.
    EXPECT_THAT(audio_encoder_args(job, plan_with_audio(64), true), ElementsAre("-an"));
}

TEST(AudioEncoding, FiltersComeFirstJoinedWithCommas) {
    CompressionJob job;
    job.speed = 2.0;
    job.audio_channels = AudioChannels::Mono;
    job.audio_bitrate_kbps = 96;
    // -af takes the whole chain as one argument. A chosen mono shows up twice, as the pan filter
    // and as -ac 1.
    EXPECT_THAT(audio_encoder_args(job, std::nullopt, false),
                ElementsAre("-af", "atempo=2.00000,aresample=44100,pan=mono|c0=0.5*c0+0.5*c1", "-c:a", "aac", "-b:a",
                            "96k", "-ac", "1"));
}

TEST(AudioEncoding, LowBitratesGoMonoAtAMatchingRate) {
    struct Case {
        std::uint32_t kbps;
        AudioChannels channels;
        std::vector<std::string> tail;
    };
    // The pairs 12/13, 20/21 and 32/33 sit on either side of the limits: up to 12 kbps gives 12000
    // Hz, up to 20 gives 16000, up to 32 gives 24000, and above that no -ar is written.
    const Case cases[] = {
        {1, AudioChannels::Stereo, {"-ac", "1", "-ar", "12000"}},
        {12, AudioChannels::Stereo, {"-ac", "1", "-ar", "12000"}},
        {13, AudioChannels::Stereo, {"-ac", "1", "-ar", "16000"}},
        {20, AudioChannels::Stereo, {"-ac", "1", "-ar", "16000"}},
        {21, AudioChannels::Stereo, {"-ac", "1", "-ar", "24000"}},
        {32, AudioChannels::Mono, {"-ac", "1", "-ar", "24000"}},
        {33, AudioChannels::Stereo, {}},
        {64, AudioChannels::Mono, {"-ac", "1"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.audio_channels = c.channels;
        job.audio_bitrate_kbps = c.kbps;
        std::vector<std::string> expected;
        // Only a chosen mono brings the pan filter. Stereo forced down by a low bitrate, such as
        // 21 kbps, gets -ac 1 without any -af.
        if (c.channels == AudioChannels::Mono) expected = {"-af", "pan=mono|c0=0.5*c0+0.5*c1"};
        expected.insert(expected.end(), {"-c:a", "aac", "-b:a", std::to_string(c.kbps) + "k"});
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(audio_encoder_args(job, std::nullopt, false), expected) << c.kbps << " kbps";
    }
}

TEST(AudioEncoding, PlanBitrateWinsOverTheChoice) {
    CompressionJob job;
    job.audio_bitrate_kbps = 192;
    // The low-bitrate rule looks at the plan's 24, not the job's 192: 24 lies in 21 to 32, hence
    // mono at 24000 Hz.
    EXPECT_THAT(audio_encoder_args(job, plan_with_audio(24), false),
                ElementsAre("-c:a", "aac", "-b:a", "24k", "-ac", "1", "-ar", "24000"));
    EXPECT_THAT(audio_encoder_args(job, plan_with_audio(96), false), ElementsAre("-c:a", "aac", "-b:a", "96k"));
}

TEST(AudioEncoding, FlacHasNoBitrateAndKeepsItsRate) {
    CompressionJob job;
    job.audio_codec = AudioCodec::Flac;
    job.audio_bitrate_kbps = 16;
    // With a lossy codec 16 kbps would force mono at 16000 Hz. Flac takes no bitrate, so neither
    // the job's 16 nor the plan's 8 may trigger that.
    EXPECT_THAT(audio_encoder_args(job, std::nullopt, false), ElementsAre("-c:a", "flac"));
    EXPECT_THAT(audio_encoder_args(job, plan_with_audio(8), false), ElementsAre("-c:a", "flac"));
    job.audio_channels = AudioChannels::Mono;
    EXPECT_THAT(audio_encoder_args(job, std::nullopt, false),
                ElementsAre("-af", "pan=mono|c0=0.5*c0+0.5*c1", "-c:a", "flac", "-ac", "1"));
}

TEST(Mp3Export, ArgumentsAndStatus) {
    EXPECT_EQ(MP3_EXPORT_STATUS, "Exporting audio (MP3)...");

    CompressionJob job;
    job.media.path = "/media/talk.mp4";
    job.media.duration_secs = 10.0;
    // The end equals the duration, so no -ss or -t is expected.
    job.end = 10.0;
    EXPECT_THAT(mp3_export_args(job, "/out/talk (audio).mp3"),
                ElementsAre("-y", "-hide_banner", "-i", "/media/talk.mp4", "-vn", "-c:a", "libmp3lame", "-b:a", "192k",
                            "/out/talk (audio).mp3"));

    job.start = 2.0;
    job.end = 8.0;
    job.speed = 0.5;
    job.volume_percent = 200.0f;
    job.audio_bitrate_kbps = 64;
    // -t stands before -i and so counts source seconds: 8 - 2 = 6, although the slowed output
    // lasts 12. The job's 64 kbps replaces the 192k used above.
    EXPECT_THAT(mp3_export_args(job, "/out/talk.mp3"),
                ElementsAre("-y", "-hide_banner", "-ss", "2", "-t", "6", "-i", "/media/talk.mp4", "-vn", "-af",
                            "atempo=0.50000,aresample=44100,volume=2.0000", "-c:a", "libmp3lame", "-b:a", "64k",
                            "/out/talk.mp3"));
}

// The ffprobe options leave a bare number on standard output for stod. A run that fails gives
// -1.0, which cannot be near a real length.
double probed_duration(const std::filesystem::path& file) {
    const auto run = run_hidden(test::system_ffprobe(), {"-v", "error", "-show_entries", "format=duration", "-of",
                                                          "default=noprint_wrappers=1:nokey=1", file.string()});
    if (!run || run->exit_code != 0) return -1.0;
    return std::stod(run->stdout_bytes);
}

// A slowed trim keeps exactly the trim range of the source, stretched by the speed.
TEST(Mp3Export, FfmpegWritesTheTrimmedSlowedAudio) {
    const test::TempDir dir;
    test::ClipShape shape;
    shape.seconds = 4.0;
    CompressionJob job;
    job.media.path = test::make_video(dir.path(), "source.mp4", shape);
    job.media.duration_secs = 4.0;
    job.media.has_audio = true;
    job.start = 1.0;
    job.end = 2.5;
    job.speed = 0.5;
    job.audio_channels = AudioChannels::Mono;
    const auto output = dir / "out (audio).mp3";

    const auto run = run_hidden(test::system_ffmpeg(), mp3_export_args(job, output));
    ASSERT_TRUE(run.has_value()) << run.error();
    ASSERT_EQ(run->exit_code, 0) << run->stderr_bytes;
    // MP3 stores whole frames and encoder padding, so the file is slightly off the exact length.
    EXPECT_NEAR(probed_duration(output), output_length(job), 0.15);
    // Pins the planned length itself, (2.5 - 1.0) / 0.5 = 3.0, so the check above cannot pass
    // against a wrong plan.
    EXPECT_NEAR(output_length(job), 3.0, 1e-9);
}

}  // namespace
}  // namespace vantrel
