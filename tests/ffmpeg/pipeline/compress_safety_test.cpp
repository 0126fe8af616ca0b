// Whole jobs with the real FFmpeg where the input or the output could go
// wrong: inputs no tool can read fail before any tool runs, an output name
// that cannot be created fails before the first pass, jobs racing for one
// name each get their own, a trimmed quiet intro does not silence the output,
// a pattern-like image name is read as that one file, and a missing companion
// MP3 is said.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/pipeline/compress.h"
#include "ffmpeg/probing/probe.h"
#include "ffmpeg/tools/tool_processes.h"
#include "job_folders.h"
#include "support/child_processes.h"
#include "support/job_outcome.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class CompressSafety : public test::JobFolders {
protected:
    std::set<std::string> output_names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(outputs.path())) names.insert(entry.path().filename().string());
        return names;
    }
};

// Nothing ever writes to the pipe, and the text file holds no media: no tool
// may be started on either, and the job says why at once.
TEST_F(CompressSafety, InputsNoToolCanReadFailBeforeAnyToolRuns) {
    ASSERT_EQ(::mkfifo((inputs / "stream.mp4").c_str(), 0600), 0);
    fs::create_directory(inputs / "folder.mp4");
    test::write_file(inputs / "notes.mp4", "These are meeting notes, not a video.\n");
    const struct {
        fs::path input;
        std::string error;
    } cases[] = {
        {inputs / "stream.mp4", "stream.mp4 is not a regular file."},
        {inputs / "folder.mp4", "folder.mp4 is not a regular file."},
        {inputs / "notes.mp4", "notes.mp4 could not be read as a video, image or audio file."},
    };
    for (const auto& c : cases) {
        CompressionJob job = test::job_for_file(c.input);
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = test::run_compress(job, outputs.path());
        EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << c.input;
        ASSERT_TRUE(outcome.failed()) << c.input;
        EXPECT_EQ(outcome.failed()->error, c.error);
        EXPECT_THAT(outcome.progress(), IsEmpty()) << "no step of the job ran";
        expect_one_terminal_and_no_leftovers(outcome);
        EXPECT_THAT(output_names(), IsEmpty());
    }
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// The disk fills up during the encode: the banner's first line says so and
// names the folder; FFmpeg's own report follows, and nothing is left behind.
TEST_F(CompressSafety, FullDiskIsSaidFirstWithItsFolder) {
    const test::SmallDisk disk(outputs / "disk", 48 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    test::ClipShape shape;
    shape.width = 320;
    shape.height = 240;
    shape.seconds = 4.0;
    CompressionJob job = test::job_for_file(test::make_video(inputs.path(), "in.mp4", shape));
    job.target_mb.reset();

    const auto outcome = test::run_compress(job, disk.path());
    ASSERT_TRUE(outcome.failed());
    const std::string& error = outcome.failed()->error;
    EXPECT_EQ(first_line(error), fmt::format("The disk is full: no space left in {}.", disk.path().string())) << error;
    EXPECT_THAT(error, HasSubstr("\nFFmpeg exited with code "));
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_TRUE(fs::is_empty(disk.path())) << "the unfinished output was not removed";
}

TEST_F(CompressSafety, ReadOnlyDiskFailsBeforeTheFirstPassWithTheSystemsReason) {
    const test::SmallDisk disk(outputs / "disk", 64 * 1024, test::SmallDisk::Access::ReadOnly);
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    const CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    const auto outcome = test::run_compress(job, disk.path());
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(first_line(outcome.failed()->error),
              fmt::format("Cannot create the output file {}: Read-only file system", (disk / "clip.mp4").string()));
    EXPECT_THAT(outcome.progress(), IsEmpty());
    expect_one_terminal_and_no_leftovers(outcome);
}

TEST_F(CompressSafety, OutputThatCannotBeCreatedFailsBeforeTheFirstPass) {
    const CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    test::write_file(outputs / "a file", "");
    const auto outcome = test::run_compress(job, outputs / "a file" / "Vantrel");
    ASSERT_TRUE(outcome.failed());
    EXPECT_THAT(outcome.failed()->error,
                StartsWith("Cannot create the output folder " + (outputs / "a file" / "Vantrel").string() + ": "));
    EXPECT_THAT(outcome.progress(), IsEmpty());
    expect_one_terminal_and_no_leftovers(outcome);
}

// The window names the output "{stem} (1)": 83 Japanese characters are 249
// bytes, and the name with " (1)" and ".mp4" must still fit 255.
TEST_F(CompressSafety, LongNonLatinNameIsCutToFitAndWritten) {
    std::string japanese;
    for (int i = 0; i < 83; ++i) japanese += "\xE6\x97\xA5";  // 日
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), japanese + ".mp4"));
    job.output_base_name = japanese + " (1)";
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    const std::string name = outcome.done()->output_path.filename().string();
    EXPECT_EQ(name, japanese.substr(0, 82 * 3) + " (1).mp4");
    EXPECT_EQ(probe(outcome.done()->output_path).video_codec, "h264");
}

// Two jobs of inputs with the same stem, into one folder, at the same time.
TEST_F(CompressSafety, JobsRacingForOneNameEachGetTheirOwn) {
    test::ClipShape silent;
    silent.audio = test::TestAudio::None;
    const CompressionJob red = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "one.mp4"));
    const CompressionJob blue = test::job_for_file(test::make_video(inputs.path(), "two.mkv", silent));
    test::JobOutcome first;
    test::JobOutcome second;
    {
        std::jthread a([&] { first = test::run_compress(red, outputs.path()); });
        std::jthread b([&] { second = test::run_compress(blue, outputs.path()); });
    }
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(second.done());
    EXPECT_NE(first.done()->output_path, second.done()->output_path);
    EXPECT_EQ(output_names(), (std::set<std::string>{"clip.mp4", "clip (1).mp4"}));
    EXPECT_TRUE(probe(first.done()->output_path).has_audio);
    EXPECT_FALSE(probe(second.done()->output_path).has_audio) << "each output is its own job's";
}

// 47 quiet seconds, then a tone; the job keeps only the tone.
TEST_F(CompressSafety, QuietIntroTrimmedAwayDoesNotSilenceTheOutput) {
    const fs::path input = inputs / "quiet intro.mp4";
    test::run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=32x32:rate=5:duration=49", "-f", "lavfi", "-i",
                      "anullsrc=channel_layout=mono:sample_rate=8000:d=47", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=8000:duration=2", "-filter_complex",
                      "[1:a][2:a]concat=n=2:v=0:a=1[a]", "-map", "0:v", "-map", "[a]", "-c:v", "libx264",
                      "-pix_fmt", "yuv420p", "-c:a", "aac", input.string()});
    CompressionJob job = test::job_for_file(input);
    job.auto_mute_silence = true;
    job.start = 47.5;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_THAT(outcome.statuses(), testing::Contains("Checking audio track for silence..."));
    EXPECT_TRUE(probe(outcome.done()->output_path).has_audio) << "the kept tone was dropped as silence";
}

// "b%d.png" is blue, its neighbour "b1.png" red.
TEST_F(CompressSafety, PatternLikeImageNameIsReadAsThatOneFile) {
    test::run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=64x48", "-frames:v", "1", "-update", "1",
                      (inputs / "b1.png").string()});
    test::run_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=64x48", "-frames:v", "1", "-update", "1",
                      (inputs / "b%d.png").string()});
    CompressionJob job = test::job_for_file(inputs / "b%d.png");
    job.loop_seconds = 1.0;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    const auto frame = run_hidden(test::system_ffmpeg(), {"-v", "error", "-i", outcome.done()->output_path.string(),
                                                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_TRUE(frame && frame->stdout_bytes.size() >= 3);
    const auto pixel = [&](int i) { return static_cast<unsigned char>(frame->stdout_bytes[static_cast<std::size_t>(i)]); };
    EXPECT_LT(pixel(0), 60) << "red: the neighbour was read";
    EXPECT_GT(pixel(2), 180);
}

// The MP3 export fails (the input has no audio stream, although the job
// thinks it has): the video stands, the job is done and says so.
TEST_F(CompressSafety, MissingCompanionMp3IsSaid) {
    test::ClipShape shape;
    shape.audio = test::TestAudio::None;
    CompressionJob job = test::job_for_file(test::make_video(inputs.path(), "in.mp4", shape));
    job.media.has_audio = true;
    job.export_mode = ExportMode::Separated;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_EQ(outcome.done()->companion_audio_path, std::nullopt);
    ASSERT_TRUE(outcome.done()->companion_audio_error);
    EXPECT_THAT(*outcome.done()->companion_audio_error, StartsWith("FFmpeg exited with code "));
    EXPECT_EQ(output_names(), (std::set<std::string>{"clip.mp4"})) << "no empty or partial MP3 stays";
}

}  // namespace
}  // namespace vantrel
