/*
 * Checks the FFmpeg command lines planned for a compression job by comparing the returned plan,
 * without running those commands here. The tests start from a one-minute clip job, change the
 * fields they are about, and pass it on with the hardware encoder flags and an output folder. The
 * result holds either an error text or the output path, encoder, bitrates and an ordered list of
 * runs. The result is asserted before it is dereferenced, because a refused job carries no plan to
 * look into.
 */
#include "ffmpeg/pipeline/first_pass_commands.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;

// A 60 second job that keeps the whole clip, since the end equals the duration. The base name
// already ends in "(1)", so a test can tell a number added for a taken name from one that belongs
// to the name. Fields not set here keep their defaults, among them the size target and the export
// mode.
CompressionJob minute_clip_job() {
    CompressionJob job;
    job.media.path = "/in/clip.mp4";
    job.media.duration_secs = 60.0;
    job.media.fps = 30.0;
    job.media.width = 1280;
    job.media.height = 720;
    job.media.has_audio = true;
    job.end = 60.0;
    job.output_base_name = "clip (1)";
    return job;
}

// Whether `args` holds `value` right after `option`.
bool has_option(const std::vector<std::string>& args, const std::string& option, const std::string& value) {
    // Written as i + 1 < size so that an empty list ends the loop at once; size() - 1 would wrap
    // around to a huge unsigned number.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option && args[i + 1] == value) return true;
    return false;
}

TEST(FirstPassCommands, TwoPassTargetWithCompanionMp3) {
    TempDir dir;
    // Takes the first choice of name, so the video must move on to "clip (1) (1).mp4".
    test::write_file(dir / "clip (1).mp4", "taken");
    CompressionJob job = minute_clip_job();
    job.target_mb = 10.0;
    job.export_mode = ExportMode::Both;

    const auto commands = first_pass_commands(job, HardwareEncoders{}, dir.path());
    ASSERT_TRUE(commands) << commands.error();
    EXPECT_EQ(commands->output, dir / "clip (1) (1).mp4");
    EXPECT_EQ(commands->encoder, (EncoderChoice{"libx264", false}));
    ASSERT_TRUE(commands->bitrates);
    // Video and audio add up to 1186 + 128 = 1314 kbps. Over 60 seconds that is 78840 kbit, about
    // 9.86 million bytes, which leaves some of the 10 MB target for the container.
    EXPECT_EQ(commands->bitrates->video_kbps, 1186u);
    EXPECT_EQ(commands->bitrates->audio_kbps, 128u);
    EXPECT_EQ(commands->reduction, QualityReduction{});

    // The count is asserted before indexing: two passes for the video, then the MP3. The passes
    // must stay in this order, because pass 2 reads the log that pass 1 writes. Pass 1 sends its
    // output to /dev/null, as its log is what matters.
    ASSERT_EQ(commands->runs.size(), 3u);
    EXPECT_EQ(commands->runs[0].status, "Pass 1/2 analyzing (libx264)...");
    EXPECT_TRUE(has_option(commands->runs[0].args, "-pass", "1"));
    EXPECT_THAT(commands->runs[0].args.back(), "/dev/null");
    EXPECT_EQ(commands->runs[1].status, "Pass 2/2 encoding (libx264)...");
    EXPECT_TRUE(has_option(commands->runs[1].args, "-pass", "2"));
    EXPECT_TRUE(has_option(commands->runs[1].args, "-c:a", "aac"));  // not silent, audio kept
    EXPECT_EQ(commands->runs[1].args.back(), (dir / "clip (1) (1).mp4").string());
    EXPECT_EQ(commands->runs[2].status, "Exporting audio (MP3)...");
    // The companion's name comes from the job's base name and not from the numbered video, hence
    // one "(1)" here against two above.
    EXPECT_EQ(commands->runs[2].args.back(), (dir / "clip (1) (audio).mp3").string());

    // Both runs share one log prefix in the temporary folder, named after this process.
    const auto log_at = [](const std::vector<std::string>& args) {
        // Meant for the two pass runs, whose arguments hold the option with its value right behind
        // it.
        return *(std::ranges::find(args, "-passlogfile") + 1);
    };
    EXPECT_EQ(log_at(commands->runs[0].args), log_at(commands->runs[1].args));
    EXPECT_THAT(log_at(commands->runs[0].args),
                StartsWith((fs::temp_directory_path() / fmt::format("vt_2pass_{}_", getpid())).string()));
    // The one entry is the file written at the top of the test, so planning has not reserved the
    // output name on disk.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "creates nothing";
}

// The sound goes to the MP3 alone, so the video run carries -an. With no size target set there is
// a single encoding run and no bitrates.
TEST(FirstPassCommands, SeparatedExportHasSilentVideo) {
    TempDir dir;
    CompressionJob job = minute_clip_job();
    job.export_mode = ExportMode::Separated;
    const auto commands = first_pass_commands(job, HardwareEncoders{}, dir.path());
    ASSERT_TRUE(commands);
    ASSERT_EQ(commands->runs.size(), 2u);
    EXPECT_EQ(commands->runs[0].status, "Encoding (libx264)...");
    EXPECT_THAT(commands->runs[0].args, Contains("-an"));
    EXPECT_EQ(commands->runs[1].args.back(), (dir / "clip (1) (audio).mp3").string());
    EXPECT_EQ(commands->bitrates, std::nullopt);
}

TEST(FirstPassCommands, HardwareChoiceIsShown) {
    TempDir dir;
    HardwareEncoders flags;
    flags.h264_qsv = true;
    // With one flag set the hardware encoder replaces libx264, and the second field of the choice
    // turns true.
    const auto commands = first_pass_commands(minute_clip_job(), flags, dir.path());
    ASSERT_TRUE(commands);
    EXPECT_EQ(commands->encoder, (EncoderChoice{"h264_qsv", true}));
    EXPECT_EQ(commands->runs.at(0).status, "Encoding (h264_qsv)...");
}

TEST(FirstPassCommands, GifHasNoEncoderAndOneRun) {
    TempDir dir;
    CompressionJob job = minute_clip_job();
    job.output_format = OutputFormat::Gif;
    job.target_mb = 2.0;
    job.export_mode = ExportMode::Both;  // a GIF comes without companion
    const auto commands = first_pass_commands(job, HardwareEncoders{}, dir.path());
    ASSERT_TRUE(commands);
    EXPECT_EQ(commands->output, dir / "clip (1).gif");
    EXPECT_EQ(commands->encoder, std::nullopt);
    EXPECT_EQ(commands->bitrates, std::nullopt);
    ASSERT_EQ(commands->runs.size(), 1u);
    EXPECT_EQ(commands->runs[0].status, "Encoding GIF palette...");
    // The filter is found by position, so an argument added before it shifts this index. The
    // expression caps the width at 480 without enlarging smaller clips: this 1280 wide input
    // becomes 480.
    EXPECT_THAT(commands->runs[0].args.at(5), HasSubstr("min(480,iw)"));
}

TEST(FirstPassCommands, AudioOnlyIsTheMp3Export) {
    TempDir dir;
    CompressionJob job = minute_clip_job();
    job.export_mode = ExportMode::AudioOnly;
    job.target_mb = 0.001;  // not checked: no video is made
    const auto commands = first_pass_commands(job, HardwareEncoders{}, dir.path());
    ASSERT_TRUE(commands);
    // As the main output the MP3 takes the plain base name; the "(audio)" suffix belongs to
    // companions of a video.
    EXPECT_EQ(commands->output, dir / "clip (1).mp3");
    EXPECT_EQ(commands->encoder, std::nullopt);
    ASSERT_EQ(commands->runs.size(), 1u);
    EXPECT_EQ(commands->runs[0].status, "Exporting audio (MP3)...");
    EXPECT_EQ(commands->runs[0].args.back(), (dir / "clip (1).mp3").string());
}

TEST(FirstPassCommands, ImpossibleTargetIsRefused) {
    TempDir dir;
    CompressionJob job = minute_clip_job();
    job.resolution = ResolutionPreset::P720;
    job.fps = 30;
    // Spread over 60 seconds, 0.05 MB gives about 7 kbps, far below what the audio track takes in
    // the two-pass test.
    job.target_mb = 0.05;
    const auto commands = first_pass_commands(job, HardwareEncoders{}, dir.path());
    ASSERT_FALSE(commands);
    // The target is shown with one decimal, so 0.05 reads as 0.1. The required size that follows
    // is left out of the comparison.
    EXPECT_THAT(commands.error(), StartsWith("Target (0.1 MB) requires at least ~"));
    EXPECT_THAT(commands.error(), HasSubstr("Set Quality/FPS to Original or raise target."));
}

}  // namespace
}  // namespace vantrel
