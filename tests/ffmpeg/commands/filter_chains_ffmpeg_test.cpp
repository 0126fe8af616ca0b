// The built chains handed to the real FFmpeg: it must accept every filter
// string, and a trimmed, cut and sped-up job must come out as long as planned.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "ffmpeg/commands/audio_filters.h"
#include "ffmpeg/commands/input_args.h"
#include "ffmpeg/commands/video_filters.h"
#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/system_queries.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

// FFmpeg takes a whole chain as one argument with commas between the filters, so the order of the
// vector is the order in which frames pass through them.
std::string joined(const std::vector<std::string>& filters) { return fmt::format("{}", fmt::join(filters, ",")); }

// Exit status and standard error of one FFmpeg run.
void expect_ffmpeg_accepts(const std::vector<std::string>& args) {
    const auto run = run_hidden(test::system_ffmpeg(), args);
    // ASSERT_TRUE leaves just this helper, which guards the reads of run below; the calling test
    // carries on. It also needs the function to return void.
    ASSERT_TRUE(run.has_value()) << run.error();
    EXPECT_EQ(run->exit_code, 0) << fmt::format("ffmpeg {}\n{}", fmt::join(args, " "), run->stderr_bytes);
}

// Base job for the acceptance tests, which copy or alter it to reach other settings. The values
// lie away from neutral so that each setting has something to contribute to the chains.
CompressionJob job_using_every_filter() {
    CompressionJob job;
    // Each cut is a number, a start and an end in seconds. Both end before 2 s, the length of
    // LAVFI_INPUTS, so frames and samples remain after them.
    job.cuts = {{1, 0.4, 0.8}, {2, 1.2, 1.3}};
    job.speed = 1.5;
    job.crop = {0.1f, 0.05f, 0.8f, 0.9f};
    job.rotation = 45.0f;
    job.flip_horizontal = true;
    job.flip_vertical = true;
    job.hue = 270.0f;  // its matrix holds a "-0.0000"
    job.saturation = 300.0f;
    job.brightness = 30.0f;
    job.contrast = 120.0f;
    job.gamma = 90.0f;
    job.pitch_semitones = 3;
    job.volume_percent = 1500.0f;
    job.audio_channels = AudioChannels::Mono;
    return job;
}

// Two generated inputs, so no source file is needed. The sine source is mono by itself; aformat
// makes it stereo, which gives the Mono setting two channels to fold together. Tests append their
// output options to a copy, because options after the last input belong to the output.
const std::vector<std::string> LAVFI_INPUTS = {
    "-y", "-hide_banner", "-nostdin", "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2",
    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2,aformat=channel_layouts=stereo"};

TEST(FilterChainsInFfmpeg, EveryVideoAndAudioFilterIsAccepted) {
    const auto job = job_using_every_filter();
    const auto video = build_video_filters(job, true, 96, true, 12, false);
    const auto audio = build_audio_filters(job);
    // FFmpeg would accept a short or empty chain just as readily, so these lower bounds make sure
    // that the job really brought its filters along before the run is judged.
    ASSERT_GE(video.size(), 15u);
    ASSERT_GE(audio.size(), 8u);

    // The null output still pulls all frames and samples through both chains, so errors that
    // appear while filtering count as well as those found when the strings are parsed.
    auto args = LAVFI_INPUTS;
    args.insert(args.end(), {"-vf", joined(video), "-af", joined(audio), "-f", "null", "-"});
    expect_ffmpeg_accepts(args);

    // The second run keeps the cuts, rotation and colour settings and changes those with another
    // way of being expressed: an exact frame size with odd sides, and volume in decibels instead
    // of percent.
    auto custom = job;
    custom.resolution = ResolutionPreset::Custom;
    custom.custom_size = FrameSize{121, 17};
    custom.volume_mode = VolumeMode::Decibel;
    custom.volume_db = 25.0f;
    // FFmpeg's atempo takes no factor below 0.5, so a slowdown to 0.3 cannot be handed to it as
    // one step.
    custom.speed = 0.3;
    custom.saturation = 500.0f;  // three mixer steps, and two for the compensation
    args = LAVFI_INPUTS;
    args.insert(args.end(), {"-vf", joined(build_video_filters(custom, false, 0, false, 0, false)), "-af",
                             joined(build_audio_filters(custom)), "-f", "null", "-"});
    expect_ffmpeg_accepts(args);
}

TEST(FilterChainsInFfmpeg, GifChainFeedsThePalette) {
    const test::TempDir dir;
    auto job = job_using_every_filter();
    job.resolution = ResolutionPreset::Scale;
    job.scale = ScaleFactors{0.5f, 0.75f};
    // The one call here whose last argument is true; it goes with a chain that ends in the palette
    // filters.
    const auto video = build_video_filters(job, true, 96, true, 10, true);
    // palettegen emits its palette after it has seen the last frame, while paletteuse needs the
    // same frames again, hence the split. The text starts with a plain filter, so a comma is
    // enough to hang it on the end of the video chain.
    const std::string palette = "split[s0][s1];[s0]palettegen=max_colors=128:stats_mode=diff[p];[s1][p]paletteuse=dither=bayer";
    expect_ffmpeg_accepts({"-y", "-hide_banner", "-nostdin", "-f", "lavfi", "-i",
                           "testsrc2=size=160x120:rate=25:duration=1", "-vf", joined(video) + "," + palette,
                           (dir / "out.gif").string()});
    EXPECT_TRUE(std::filesystem::file_size(dir / "out.gif") > 0);
}

// Asks ffprobe for the bare number, without section wrapper or key, so that stod can read it. A
// failed run gives -1, which cannot come near a real length; output that is not a number makes
// stod throw, and the test fails.
double probed_duration(const std::filesystem::path& file) {
    const auto run = run_hidden(test::system_ffprobe(), {"-v", "error", "-show_entries", "format=duration", "-of",
                                                          "default=noprint_wrappers=1:nokey=1", file.string()});
    if (!run || run->exit_code != 0) return -1.0;
    return std::stod(run->stdout_bytes);
}

// Only the trim range is read, whatever the speed, and the cut inside it is left out.
TEST(FilterChainsInFfmpeg, TrimmedCutJobLastsItsOutputLength) {
    const test::TempDir dir;
    test::ClipShape shape;
    shape.seconds = 4.0;
    const auto source = test::make_video(dir.path(), "source.mp4", shape);

    for (const double speed : {2.0, 0.5}) {
        CompressionJob job;
        job.media.path = source;
        job.media.duration_secs = 4.0;
        job.media.has_audio = true;
        // The range 1..3 s holds 2 s and the cut takes 0.5 s, which leaves 1.5 s of source: 0.75 s
        // of output at speed 2 and 3 s at speed 0.5.
        job.start = 1.0;
        job.end = 3.0;
        job.cuts = {{1, 1.5, 2.0}};
        job.speed = speed;
        const auto output = dir / fmt::format("out_{}.mp4", speed);

        // The input arguments come first because FFmpeg applies options to the file that follows
        // them; the filters and codecs appended afterwards apply to the output.
        auto args = input_args(job, kept_length(job));
        args.insert(args.end(), {"-vf", joined(build_video_filters(job, false, 0, false, 0, false)), "-c:v",
                                 "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
        const auto audio = build_audio_filters(job);
        args.insert(args.end(), {"-af", joined(audio), "-c:a", "aac", output.string()});
        expect_ffmpeg_accepts(args);
        // The tolerance is needed because a file holds whole video and AAC frames, so its length
        // rarely equals the planned one exactly.
        EXPECT_NEAR(probed_duration(output), output_length(job), 0.12) << "speed " << speed;
    }
}

// Video at 100 frames and audio in frames of 10 ms: a cut of 0.005..0.015 s
// after every other frame removes exactly that one video and audio frame.
TEST(FilterChainsInFfmpeg, HundredsAndThousandsOfCutsRemoveTheirFrames) {
    for (const std::size_t cut_count : {300u, 2000u}) {
        CompressionJob job;
        // For i = 0 the frame at 0.01 s goes and the one at 0.00 s stays; for i = 1 the one at
        // 0.03 s goes. The bounds lie halfway between frames, so rounding in the filter strings
        // cannot tip a neighbour in or out.
        for (std::size_t i = 0; i < cut_count; ++i) {
            const double frame = 0.02 * static_cast<double>(i) + 0.01;
            job.cuts.push_back({i + 1, frame - 0.005, frame + 0.005});
        }
        // Two frames per cut: 300 cuts need 6 s, or 600 frames, of which 300 remain.
        const double seconds = 0.02 * static_cast<double>(cut_count);
        const std::string video = joined(build_video_filters(job, false, 0, false, 0, false));
        const std::string audio = joined(build_audio_filters(job));
        // Windows takes 32 KiB for a whole command line: there, validation refuses the larger count.
        if (std::max(video.size(), audio.size()) >= COMMAND_LINE_LIMITS.argument ||
            video.size() + audio.size() + 1024 > COMMAND_LINE_LIMITS.command_line)
            continue;
        const std::vector<std::string> args = {
            "-hide_banner", "-nostdin", "-f", "lavfi", "-i",
            fmt::format("testsrc2=size=32x24:rate=100:duration={}", seconds), "-f", "lavfi", "-i",
            fmt::format("sine=sample_rate=48000:samples_per_frame=480:duration={}", seconds), "-vf",
            video, "-af", audio, "-c:a", "pcm_s16le", "-f", "framecrc", "-"};
        const auto run = run_hidden(test::system_ffmpeg(), args);
        ASSERT_TRUE(run.has_value()) << run.error();
        ASSERT_EQ(run->exit_code, 0) << run->stderr_bytes.substr(0, 2000);

        // framecrc: "stream, dts, pts, duration, size, crc" per packet.
        std::size_t video_frames = 0;
        // Samples are summed from the packet durations, which PCM at 48 kHz counts in samples. The
        // total then holds however the samples are divided into packets.
        std::size_t audio_samples = 0;
        std::istringstream lines(run->stdout_bytes);
        for (std::string line; std::getline(lines, line);) {
            // framecrc begins with header lines marked '#', which describe the streams and are not
            // packets.
            if (line.empty() || line[0] == '#') continue;
            unsigned stream = 0;
            long long dts = 0, pts = 0, duration = 0;
            if (std::sscanf(line.c_str(), "%u, %lld, %lld, %lld", &stream, &dts, &pts, &duration) != 4) continue;
            if (stream == 0) ++video_frames;
            if (stream == 1) audio_samples += static_cast<std::size_t>(duration);
        }
        EXPECT_EQ(video_frames, cut_count) << cut_count << " cuts";
        // Each kept 10 ms audio frame is 480 samples at 48 kHz, so 300 cuts must leave 144000.
        EXPECT_EQ(audio_samples, cut_count * 480) << cut_count << " cuts";
    }
}

}  // namespace
}  // namespace vantrel
