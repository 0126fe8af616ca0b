/*
 * Pins the arguments that open a job's input and the form in which its path is handed to FFmpeg.
 * Seek, limit and loop options must stand before -i, where they act on the input and not on the
 * output. The later tests cover file_argument, which makes relative names absolute, and then run
 * the real FFmpeg on names that look like options or protocols.
 */
#include "ffmpeg/commands/input_args.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/tools/file_argument.h"
#include "ffmpeg/tools/tool_processes.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// The space in the path shows that it travels as one argument, without quoting.
CompressionJob video_job(double start, double end, double duration) {
    CompressionJob job;
    job.media.path = "/media/in put.mp4";
    job.media.duration_secs = duration;
    job.start = start;
    job.end = end;
    return job;
}

TEST(InputArgs, WholeInputNeedsNoSeekOrLimit) {
    EXPECT_THAT(input_args(video_job(0.0, 60.0, 60.0), 60.0),
                ElementsAre("-y", "-hide_banner", "-i", "/media/in put.mp4"));
    // An end within 0.1 s of the probed duration counts as the end of the input.
    EXPECT_THAT(input_args(video_job(0.05, 59.95, 60.0), 59.9),
                ElementsAre("-y", "-hide_banner", "-i", "/media/in put.mp4"));
}

TEST(InputArgs, TrimSeeksAndLimitsTheInput) {
    EXPECT_THAT(input_args(video_job(12.5, 20.0, 60.0), 7.5),
                ElementsAre("-y", "-hide_banner", "-ss", "12.5", "-t", "7.5", "-i", "/media/in put.mp4"));
    // 0.06 is enough to seek, while the 0.05 used above counts as the beginning. The end equals
    // the duration, so there is no -t.
    EXPECT_THAT(input_args(video_job(0.06, 60.0, 60.0), 59.94),
                ElementsAre("-y", "-hide_banner", "-ss", "0.06", "-i", "/media/in put.mp4"));
    // 59.85 is 0.15 s short of the end, outside the 0.1 s tolerance, so a limit is written.
    EXPECT_THAT(input_args(video_job(0.0, 59.85, 60.0), 59.85),
                ElementsAre("-y", "-hide_banner", "-t", "59.85", "-i", "/media/in put.mp4"));
}

TEST(InputArgs, LimitCoversTheWholeTrimRangeEvenWithCuts) {
    // Cuts are removed by the filters, so the input must still span start..end.
    auto job = video_job(5.0, 15.0, 60.0);
    job.cuts = {{1, 6.0, 9.0}};
    // The limit is 15 - 5 = 10, not the kept 7. With 7 the reading would stop at source second 12
    // and lose the last three.
    EXPECT_THAT(input_args(job, 7.0), ElementsAre("-y", "-hide_banner", "-ss", "5", "-t", "10", "-i",
                                                  "/media/in put.mp4"));
    // Index 5 is the value after -t. It is the largest of the range (0.2 here), the kept length
    // and 0.3.
    EXPECT_EQ(input_args(video_job(5.0, 5.2, 60.0), 0.4)[5], "0.4") << "a longer kept length wins";
    EXPECT_EQ(input_args(video_job(5.0, 5.2, 60.0), 0.1)[5], "0.3") << "never below 0.3";
}

TEST(InputArgs, TimesUseTheShortestFormThatReadsBack) {
    auto job = video_job(0.1 + 0.2, 10.0, 60.0);
    EXPECT_THAT(input_args(job, 9.7), ElementsAre("-y", "-hide_banner", "-ss", "0.30000000000000004", "-t", "9.7",
                                                  "-i", "/media/in put.mp4"));
    EXPECT_DOUBLE_EQ(std::stod("0.30000000000000004"), 0.1 + 0.2);
}

TEST(InputArgs, StillImageLoopsForItsLoopLength) {
    auto job = video_job(3.0, 4.0, 0.0);
    job.media.path = "/pictures/photo.png";
    job.media.is_image = true;
    job.loop_seconds = 5.0;
    // The start of 3.0 is ignored for an image: no -ss, and the limit comes from the loop length.
    EXPECT_THAT(input_args(job, 5.0), ElementsAre("-y", "-hide_banner", "-loop", "1", "-t", "5", "-i",
                                                  "/pictures/photo.png"));
    // Index 5 is again the value after -t. A loop length of 0.25 gives 1 and 200000 gives 86400,
    // so the raw loop length is not passed on; in both cases the result matches the kept length
    // handed in.
    job.loop_seconds = 0.25;
    EXPECT_EQ(input_args(job, 1.0)[5], "1");
    job.loop_seconds = 200000.0;
    EXPECT_EQ(input_args(job, 86400.0)[5], "86400");
}

TEST(FileArgument, AbsolutePathsPassUnchangedAndRelativeOnesBecomeAbsolute) {
    EXPECT_EQ(file_argument("/tmp/a b/concat:x|y.mp4"), "/tmp/a b/concat:x|y.mp4");
    // A lone \xe9 byte is not valid UTF-8. Converting it would produce the name of a different
    // file.
    EXPECT_EQ(file_argument("/tmp/caf\xe9.mp4"), "/tmp/caf\xe9.mp4") << "bytes are kept as they are";

    const test::TempDir dir;
    const test::ScopedCurrentDir inside(dir.path());
    // Read after the change of folder, as the system may report the temporary path differently,
    // for instance with symbolic links resolved.
    const fs::path here = fs::current_path();
    EXPECT_EQ(file_argument("-x.mp4"), (here / "-x.mp4").string());
    EXPECT_EQ(file_argument("pipe:0"), (here / "pipe:0").string());
    // Not normalised: "link/.." need not lead back here when link is a symbolic link.
    EXPECT_EQ(file_argument("sub/../concat:a|b.mp4"), (here / "sub/../concat:a|b.mp4").string());
}

// Names FFmpeg would otherwise take as an option or a protocol URL, opened
// through a relative path from the folder that holds them.
TEST(FileArgument, FfmpegOpensAwkwardRelativeNamesAsFiles) {
    const test::TempDir dir;
    test::ClipShape shape;
    shape.seconds = 0.5;
    shape.audio = test::TestAudio::None;
    const auto clip = test::make_video(dir.path(), "clip.mp4", shape);
    const test::ScopedCurrentDir inside(dir.path());

    for (const std::string name : {"-x.mp4", "concat:evil.mp4", "pipe:0", "file:other.mp4"}) {
        fs::copy_file(clip, dir / name);
        CompressionJob job;
        // The bare name only resolves while the working directory is the folder with the copies,
        // so the scoped change above must last through the runs.
        job.media.path = name;
        auto args = input_args(job, 0.5);
        args.insert(args.end(), {"-f", "null", "-"});
        const auto run = run_hidden(test::system_ffmpeg(), args);
        ASSERT_TRUE(run.has_value()) << run.error();
        EXPECT_EQ(run->exit_code, 0) << name << ": " << run->stderr_bytes;
    }

    // The same names handed over bare are not read as these files.
    for (const std::string name : {"concat:evil.mp4", "pipe:0", "file:other.mp4"}) {
        // Counterpart to the loop above: these names fail when bare, so it is the absolute path
        // that made them open. -x.mp4 is not listed because FFmpeg takes whatever follows -i as
        // its value, even with a leading dash.
        const auto run = run_hidden(test::system_ffmpeg(), {"-hide_banner", "-i", name, "-f", "null", "-"});
        ASSERT_TRUE(run.has_value()) << run.error();
        EXPECT_NE(run->exit_code, 0) << name;
    }
}

}  // namespace
}  // namespace vantrel
