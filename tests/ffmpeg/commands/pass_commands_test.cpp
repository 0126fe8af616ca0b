/*
 * Checks the FFmpeg command lines, status texts and lengths planned for a job, without starting
 * FFmpeg. Most tests alter a one-minute clip job, derive a plan from it and hand both to
 * video_pass_runs, which returns one run, or an analysis run followed by an encoding run. The plan
 * is a snapshot, so it must be made after the job's settings are final. GIF and MP3 runs are built
 * from the job without such a plan. Expected lists are compared in full and in order, since
 * FFmpeg's options depend on position.
 */
#include "ffmpeg/commands/pass_commands.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "settings/compression_enums.h"

namespace vantrel {
namespace {

using Args = std::vector<std::string>;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Rounds both sides down to even numbers, 1281 to 1280 for example, because yuv420p stores colour
// for blocks of two by two pixels. setsar=1 then marks the pixels as square. The expected video
// chains below contain it even when nothing else is filtered.
const std::string EVEN_SIDES = "scale=trunc(iw/2)*2:trunc(ih/2)*2,setsar=1";

// A one-minute 720p H.264 clip with audio at 30 fps, probed at 5000 kbps.
CompressionJob minute_clip_job() {
    CompressionJob job;
    job.media.path = "/in/clip.mp4";
    job.media.duration_secs = 60.0;
    job.media.fps = 30.0;
    job.media.width = 1280;
    job.media.height = 720;
    job.media.has_audio = true;
    job.media.bitrate_kbps = 5000.0;
    job.media.size_bytes = 40'000'000;
    // The end equals the duration, so nothing is trimmed and the input carries no -ss or -t. Tests
    // that index into args rely on this.
    job.end = 60.0;
    job.output_base_name = "clip";
    return job;
}

// No hardware encoder is flagged as present and the third argument is false, so the plan falls on
// a software encoder whatever machine runs the test. The hardware test calls plan_video_pass
// itself.
VideoPassPlan software_plan(const CompressionJob& job, bool audio_suppressed = false) {
    return plan_video_pass(job, HardwareEncoders{}, false, 1.0, audio_suppressed);
}

TEST(VideoPassRuns, TwoPassTargetEncodeRunsAnalysisThenEncoding) {
    CompressionJob job = minute_clip_job();
    job.target_mb = 10.0;
    const VideoPassPlan plan = software_plan(job);
    ASSERT_TRUE(plan.two_pass);

    // 10 MB over 60 s: 1314 kbps in all, 128 for the audio, 1186 for the video.
    const auto runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", "/tmp/vt_2pass_7_9");
    ASSERT_EQ(runs.size(), 2u);
    // Analysis needs just the statistics in the pass log, so audio is off and the output is
    // discarded. Codec, filters, bitrate and -fps_mode match the second run: the statistics are
    // per frame, and both runs must see the same frames.
    EXPECT_EQ(runs[0].args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v", "libx264",
                                  "-pix_fmt", "yuv420p", "-b:v", "1186k", "-preset", "medium", "-pass", "1",
                                  "-passlogfile", "/tmp/vt_2pass_7_9", "-an", "-fps_mode", "cfr", "-f", "null",
                                  "/dev/null"}));
    EXPECT_EQ(runs[0].status, "Pass 1/2 analyzing (libx264)...");
    EXPECT_DOUBLE_EQ(runs[0].length_secs, 60.0);

    // The peak rate is 1.25 times the video rate, 1186 x 1.25 = 1482.5, written as 1483k, and the
    // buffer is twice the video rate, 2372k. Both runs name the same log file, which is how the
    // second finds the statistics of the first.
    EXPECT_EQ(runs[1].args,
              (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v", "libx264", "-pix_fmt",
                    "yuv420p", "-pass", "2", "-passlogfile", "/tmp/vt_2pass_7_9", "-b:v", "1186k", "-maxrate",
                    "1483k", "-bufsize", "2372k", "-preset", "medium", "-c:a", "aac", "-b:a", "128k", "-movflags",
                    "+faststart", "-fps_mode", "cfr", "/out/clip.mp4"}));
    EXPECT_EQ(runs[1].status, "Pass 2/2 encoding (libx264)...");
    EXPECT_DOUBLE_EQ(runs[1].length_secs, 60.0);

    // A later attempt at the size, the second of three, repeats both runs. Its analysis keeps the
    // same status text; the encoding run is the one that tells the user which attempt it is.
    const auto later = video_pass_runs(job, plan, {2, 3, false}, false, "/out/clip.mp4", "/tmp/vt_2pass_7_9");
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].status, "Pass 1/2 analyzing (libx264)...");
    EXPECT_EQ(later[1].status, "Adjusting size pass 2/3 (libx264)...");
}

TEST(VideoPassRuns, SinglePassQualityEncode) {
    const CompressionJob job = minute_clip_job();
    const VideoPassPlan plan = software_plan(job);
    ASSERT_FALSE(plan.two_pass);

    // A single run exchanges no statistics, so the log path may be empty and no -pass option
    // appears.
    const auto runs = video_pass_runs(job, plan, {1, 1, true}, false, "/out/clip.mp4", {});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v", "libx264",
                                  "-pix_fmt", "yuv420p", "-crf", "19", "-preset", "medium", "-c:a", "aac", "-b:a",
                                  "128k", "-movflags", "+faststart", "/out/clip.mp4"}));
    EXPECT_EQ(runs[0].status, "Encoding (libx264)...");
    // Constant frame rate is asked for where two runs have to agree on their frames; a lone run
    // does without it.
    EXPECT_THAT(runs[0].args, Not(Contains("-fps_mode")));
}

TEST(VideoPassRuns, TwoPassWebMTargetEncodeSharesVp9RowsOnBothRuns) {
    CompressionJob job = minute_clip_job();
    job.target_mb = 10.0;
    job.output_format = OutputFormat::WebM;
    const VideoPassPlan plan = software_plan(job);
    ASSERT_TRUE(plan.two_pass);

    // The target and audio rate are those of the MP4 test, so the same 1186k, 1483k and 2372k must
    // come out: the budget does not depend on the codec. WebM brings libopus instead of AAC and no
    // +faststart.
    const auto runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.webm", "/tmp/vt_2pass_7_9");
    ASSERT_EQ(runs.size(), 2u);
    // libvpx has no presets; its two passes search as long as its single pass would.
    EXPECT_EQ(runs[0].args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v",
                                  "libvpx-vp9", "-pix_fmt", "yuv420p", "-row-mt", "1", "-b:v", "1186k", "-cpu-used",
                                  "2", "-pass", "1", "-passlogfile", "/tmp/vt_2pass_7_9", "-an", "-fps_mode", "cfr",
                                  "-f", "null", "/dev/null"}));
    EXPECT_EQ(runs[0].status, "Pass 1/2 analyzing (libvpx-vp9)...");
    EXPECT_EQ(runs[1].args,
              (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v", "libvpx-vp9", "-pix_fmt",
                    "yuv420p", "-row-mt", "1", "-pass", "2", "-passlogfile", "/tmp/vt_2pass_7_9", "-b:v", "1186k",
                    "-maxrate", "1483k", "-bufsize", "2372k", "-cpu-used", "2", "-c:a", "libopus", "-b:a", "128k",
                    "-fps_mode", "cfr", "/out/clip.webm"}));
    EXPECT_EQ(runs[1].status, "Pass 2/2 encoding (libvpx-vp9)...");

    // VP8 gets libvpx's two passes as they are.
    job.video_codec = VideoCodec::Vp8;
    // The plan is made again here because the codec has just changed; the earlier one still names
    // libvpx-vp9.
    const auto vp8 = video_pass_runs(job, software_plan(job), {1, 3, true}, false, "/out/clip.webm", "/tmp/p");
    ASSERT_EQ(vp8.size(), 2u);
    for (const FfmpegRun& run : vp8) {
        EXPECT_THAT(run.args, Contains("libvpx"));
        EXPECT_THAT(run.args, Not(Contains("-row-mt")));
        EXPECT_THAT(run.args, Not(Contains("-cpu-used")));
        EXPECT_THAT(run.args, Not(Contains("-preset")));
    }
}

TEST(VideoPassRuns, Vp9QualityEncodeSharesRowsToo) {
    CompressionJob job = minute_clip_job();
    job.output_format = OutputFormat::WebM;
    const auto runs = video_pass_runs(job, software_plan(job), {1, 1, true}, false, "/out/clip.webm", {});
    ASSERT_EQ(runs.size(), 1u);
    // libvpx-vp9 treats -crf as constant quality when the bitrate is 0; with another bitrate that
    // value would act as a cap. The pair therefore belongs together.
    EXPECT_EQ(runs[0].args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v",
                                  "libvpx-vp9", "-pix_fmt", "yuv420p", "-row-mt", "1", "-crf", "28", "-b:v", "0",
                                  "-c:a", "libopus", "-b:a", "128k", "/out/clip.webm"}));
    EXPECT_EQ(runs[0].status, "Encoding (libvpx-vp9)...");
}

TEST(VideoPassRuns, SinglePassTargetEncodeOnEncodersWithoutTwoPass) {
    CompressionJob job = minute_clip_job();
    job.target_mb = 10.0;
    job.video_codec = VideoCodec::Av1;
    const VideoPassPlan plan = software_plan(job);
    // A target size alone does not bring two passes; the encoder must take part in them too. This
    // premise is asserted first, since the run count below follows from it.
    ASSERT_FALSE(plan.two_pass);

    const auto runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", {});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].status, "Encoding (libsvtav1)...");
    EXPECT_THAT(runs[0].args, Not(Contains("-pass")));
    EXPECT_THAT(runs[0].args, Not(Contains("-row-mt")));

    // The wording differs from the two-pass case: here the attempt and the encoder share the
    // brackets, "(pass 3/3, libsvtav1)", while there it reads "pass 2/3 (libx264)".
    const auto later = video_pass_runs(job, plan, {3, 3, false}, false, "/out/clip.mp4", {});
    EXPECT_EQ(later[0].status, "Adjusting size (pass 3/3, libsvtav1)...");
}

TEST(VideoPassRuns, HardwareTargetEncodeIsSinglePass) {
    CompressionJob job = minute_clip_job();
    job.target_mb = 10.0;
    // One encoder is flagged as present, so the choice does not depend on the graphics hardware of
    // the test machine.
    HardwareEncoders flags;
    flags.h264_nvenc = true;
    const VideoPassPlan plan = plan_video_pass(job, flags, true, 1.0, false);
    ASSERT_EQ(plan.encoder, (EncoderChoice{"h264_nvenc", true}));
    ASSERT_FALSE(plan.two_pass);

    const auto runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", {});
    ASSERT_EQ(runs.size(), 1u);
    // Same budget as the software encode, 1186k with its peak and buffer, but in one run and with
    // NVENC's own preset and rate control names. No -pass, log file or -fps_mode appears.
    EXPECT_EQ(runs[0].args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v",
                                  "h264_nvenc", "-pix_fmt", "yuv420p", "-b:v", "1186k", "-maxrate", "1483k",
                                  "-bufsize", "2372k", "-preset", "p4", "-rc", "vbr", "-c:a", "aac", "-b:a", "128k",
                                  "-movflags", "+faststart", "/out/clip.mp4"}));
    EXPECT_EQ(runs[0].status, "Encoding (h264_nvenc)...");
}

TEST(VideoPassRuns, FastStartOnlyForMp4MovAndM4v) {
    for (OutputFormat format : ALL_OUTPUT_FORMATS) {
        // GIF output has its own builder, gif_pass_run, and is checked further down.
        if (format == OutputFormat::Gif) continue;
        CompressionJob job = minute_clip_job();
        job.output_format = format;
        const auto runs = video_pass_runs(job, software_plan(job), {1, 1, true}, false, "/out/x", {});
        const bool fast_start = format == OutputFormat::Mp4 || format == OutputFormat::Mov || format == OutputFormat::M4v;
        // +faststart moves the index of an MP4-family file to its front so that playback can begin
        // before the whole file has arrived; other containers have no such option. For the three
        // formats the flag must occur exactly once.
        EXPECT_EQ(std::ranges::count(runs.back().args, "-movflags") == 1, fast_start) << member_name(format);
        // The output path has to stay last, because FFmpeg applies output options to the file
        // named after them.
        EXPECT_EQ(runs.back().args.back(), "/out/x") << member_name(format);
    }
}

TEST(VideoPassRuns, AudioOffWhenSuppressedOrPlannedAway) {
    CompressionJob job = minute_clip_job();
    // Suppression reaches both the plan and the fourth argument of video_pass_runs here, although
    // the source does have audio.
    auto runs = video_pass_runs(job, software_plan(job, true), {1, 1, true}, true, "/out/clip.mp4", {});
    EXPECT_THAT(runs[0].args, Contains("-an"));
    EXPECT_THAT(runs[0].args, Not(Contains("-c:a")));

    // A plan without audio (the source has none) drops it even when nothing else does.
    job.media.has_audio = false;
    job.target_mb = 10.0;
    const VideoPassPlan plan = software_plan(job);
    // Bitrates are optional in a plan, so their presence is tested before no_audio is read; the
    // target size set above is what brings them in.
    ASSERT_TRUE(plan.bitrates && plan.bitrates->no_audio);
    runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", "/tmp/p");
    // The encoding run is the one to look at: the analysis run carries -an even when the job keeps
    // its audio.
    EXPECT_THAT(runs[1].args, Contains("-an"));
    EXPECT_THAT(runs[1].args, Not(Contains("-c:a")));
}

TEST(VideoPassRuns, ScaleAndFrameRateOverrides) {
    // A tiny budget for a 720p source: the plan scales the picture and keeps the rate.
    CompressionJob job = minute_clip_job();
    job.target_mb = 1.0;
    VideoPassPlan plan = software_plan(job);
    // The rest compares against plan.reduction->short_side, so the test stops if the budget did
    // not lead to a smaller picture.
    ASSERT_TRUE(plan.reduction && plan.reduction->scale);
    auto runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", "/tmp/p");
    // The limit applies to the shorter side: at 360, a 1280x720 picture becomes 640x360 and a
    // 720x1280 one 360x640. min() keeps smaller sources from being enlarged, and -2 derives the
    // other side from the aspect ratio as an even number. The quotes keep the commas inside the
    // expressions from ending the filter.
    const std::string scaled = fmt::format(
        "scale=w='if(gt(iw,ih),-2,min({0},iw))':h='if(gt(iw,ih),min({0},ih),-2)':flags=lanczos,{1}",
        plan.reduction->short_side, EVEN_SIDES);
    // Index 5 is the value of -vf, after -y, -hide_banner, -i, the path and -vf itself. Both runs
    // must scale alike, or the statistics would describe another picture.
    EXPECT_EQ(runs[0].args[5], scaled);
    EXPECT_EQ(runs[1].args[5], scaled);

    // A preset always scales to its height; the job's frame rate wins over the plan's.
    job.resolution = ResolutionPreset::P360;
    job.fps = 24;
    // Resolution and frame rate feed the plan, so it is rebuilt before the runs are.
    plan = software_plan(job);
    runs = video_pass_runs(job, plan, {1, 3, true}, false, "/out/clip.mp4", "/tmp/p");
    EXPECT_EQ(runs[1].args[5],
              "scale=w='if(gt(iw,ih),-2,min(360,iw))':h='if(gt(iw,ih),min(360,ih),-2)':flags=lanczos," +
                  EVEN_SIDES + ",fps=24");

    // Quality mode with the job's frame rate only.
    CompressionJob quality = minute_clip_job();
    // Without a target or preset nothing is scaled, and the rate filter simply follows the
    // rounding to even sides.
    quality.fps = 15;
    runs = video_pass_runs(quality, software_plan(quality), {1, 1, true}, false, "/out/clip.mp4", {});
    EXPECT_EQ(runs[0].args[5], EVEN_SIDES + ",fps=15");
}

TEST(VideoPassRuns, ManualBitrateWithoutTarget) {
    CompressionJob job = minute_clip_job();
    // A manual rate without a target is passed on as a plain -b:v: one run, with no -crf,
    // -maxrate, -bufsize or -preset. ElementsAre matches the whole list, so an added option would
    // fail too.
    job.manual_bitrate_kbps = 800;
    job.audio_bitrate_kbps = 64;
    const auto runs = video_pass_runs(job, software_plan(job), {1, 1, true}, false, "/out/clip.mp4", {});
    EXPECT_THAT(runs[0].args, ElementsAre("-y", "-hide_banner", "-i", "/in/clip.mp4", "-vf", EVEN_SIDES, "-c:v",
                                          "libx264", "-pix_fmt", "yuv420p", "-b:v", "800k", "-c:a", "aac", "-b:a",
                                          "64k", "-movflags", "+faststart", "/out/clip.mp4"));
}

TEST(VideoPassRuns, RelativePathsCannotPassForOptions) {
    CompressionJob job = minute_clip_job();
    // FFmpeg reads an argument with a leading dash as an option. Input, output and pass log all
    // start with one here, and the target size gives two runs so that the log name is used.
    job.media.path = "-in.mp4";
    job.target_mb = 10.0;
    const auto runs = video_pass_runs(job, software_plan(job), {1, 3, true}, false, "-out.mp4", "-log");
    for (const auto& run : runs) {
        for (const auto& arg : run.args) {
            // The paths are found by their endings because the directory put in front depends on
            // where the test runs. The option -passlogfile does not end in "-log" and is not
            // mistaken for the log path.
            const bool names_a_file = arg.find("in.mp4") != std::string::npos ||
                                      arg.find("out.mp4") != std::string::npos || arg.ends_with("-log");
            if (names_a_file) {
                EXPECT_EQ(arg.front(), '/') << arg;
            }
        }
    }
}

TEST(GifPassRun, FirstAndLaterPasses) {
    CompressionJob job = minute_clip_job();
    job.output_format = OutputFormat::Gif;
    // The range 2.5..12.5 s becomes a start and a length, -ss 2.5 -t 10, placed before -i so that
    // they limit what is read from the source.
    job.start = 2.5;
    job.end = 12.5;
    const FfmpegRun first = gif_pass_run(job, {480, 15}, 1, 5, "/out/clip.gif");
    EXPECT_EQ(first.args,
              (Args{"-y", "-hide_banner", "-ss", "2.5", "-t", "10", "-i", "/in/clip.mp4", "-vf",
                    "scale=w='if(gt(iw,ih),-2,min(480,iw))':h='if(gt(iw,ih),min(480,ih),-2)':flags=lanczos," +
                        EVEN_SIDES +
                        ",fps=15,split[s0][s1];[s0]palettegen=max_colors=128:stats_mode=diff[p];[s1][p]"
                        "paletteuse=dither=bayer",
                    "/out/clip.gif"}));
    EXPECT_EQ(first.status, "Encoding GIF palette...");
    EXPECT_DOUBLE_EQ(first.length_secs, 10.0);

    // The pair is the limit for the shorter side and the frame rate; the next two numbers are the
    // attempt and the number of attempts, which the status shows from the later passes on.
    const FfmpegRun third = gif_pass_run(job, {400, 9}, 3, 5, "/out/clip.gif");
    EXPECT_EQ(third.status, "Optimizing GIF size (pass 3/5)...");
    // The filter text sits at index 9 instead of 5, because -ss, -t and their values add four
    // arguments before the input.
    EXPECT_THAT(third.args[9], testing::HasSubstr("min(400,iw)"));
    EXPECT_THAT(third.args[9], testing::HasSubstr(",fps=9,"));
}

TEST(Mp3ExportRun, WholeExport) {
    CompressionJob job = minute_clip_job();
    // Double speed shows in two places: atempo doubles the tempo, and the expected length falls
    // from 60 to 30 s, the time scale of the output and not of the source.
    job.speed = 2.0;
    const FfmpegRun run = mp3_export_run(job, "/out/clip (audio).mp3");
    // -vn drops the picture. The output name keeps its space and brackets without quotes, since
    // each list element is one argument by itself.
    EXPECT_EQ(run.args, (Args{"-y", "-hide_banner", "-i", "/in/clip.mp4", "-vn", "-af",
                              "atempo=2.00000,aresample=44100", "-c:a", "libmp3lame", "-b:a", "192k",
                              "/out/clip (audio).mp3"}));
    EXPECT_EQ(run.status, "Exporting audio (MP3)...");
    EXPECT_DOUBLE_EQ(run.length_secs, 30.0);
}

}  // namespace
}  // namespace vantrel
