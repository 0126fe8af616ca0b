/*
 * Runs whole compression jobs with the real FFmpeg and checks the events they send, the files they
 * write and the sizes they reach. Most tests make a clip in the inputs folder, describe it as a
 * CompressionJob, run it into the outputs folder and probe the result. The shared folders of the
 * fixture let a test look for leftovers once the job has ended. Where the events tell too little,
 * a test runs the planned commands itself, puts a recording script in place of FFmpeg, or drives
 * the job on a second thread to cancel it midway. Results are asserted before they are
 * dereferenced, since a failed job has no done() to read.
 */
#include "ffmpeg/pipeline/compress.h"

#include <sched.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "channel.h"
#include "ffmpeg/pipeline/first_pass_commands.h"
#include "ffmpeg/planning/video_pass_plan.h"
#include "ffmpeg/probing/probe.h"
#include "ffmpeg/tools/tool_processes.h"
#include "job_folders.h"
#include "settings/compression_enums.h"
#include "support/child_processes.h"
#include "support/job_outcome.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "text_file.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::JobOutcome;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Turns a target in MB into bytes for the size checks: a target of 0.2 allows 209715 bytes.
constexpr double MB = 1048576.0;
// Compared with the job's status character for character, dash and dots included.
constexpr const char* GPU_FALLBACK = "GPU encoder failed — switching to CPU...";
// The job ends FFmpeg within 50 ms of a cancel; the rest is room for a loaded
// machine running the sanitized build.
constexpr auto CANCEL_TIME_LIMIT = 5s;

class CompressJob : public test::JobFolders {
protected:
    // The default name is the same for each call, so a second call replaces the first clip.
    // ADescriptionStandsUntilTheFileIsWrittenAgain depends on that.
    fs::path clip(test::TestAudio audio, int width = 160, int height = 120, double seconds = 1.0,
                  std::string_view name = "in.mp4") {
        test::ClipShape shape;
        shape.audio = audio;
        shape.width = width;
        shape.height = height;
        shape.seconds = seconds;
        return test::make_video(inputs.path(), name, shape);
    }

    // Gives bare file names in whatever order the file system lists them, so a test that compares
    // more than emptiness would have to sort them first.
    std::vector<fs::path> output_files() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(outputs.path())) files.push_back(entry.path().filename());
        return files;
    }
};

TEST_F(CompressJob, QualityEncodeKeepsAudibleTrack) {
    const CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    const auto outcome = test::run_compress(job, outputs.path());

    const JobResult* result = outcome.done();
    ASSERT_TRUE(result) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    // The exact list shows that the silence check comes before the encode and that no second pass
    // follows. The tone is audible, so the track survives as the aac checked below.
    EXPECT_THAT(outcome.statuses(), ElementsAre("Checking audio track for silence...", "Encoding (libx264)..."));
    EXPECT_FLOAT_EQ(outcome.progress().front().fraction, 0.02f);

    EXPECT_EQ(result->output_path, outputs / "clip.mp4");
    EXPECT_EQ(result->companion_audio_path, std::nullopt);
    EXPECT_EQ(result->input_size_bytes, job.media.size_bytes);
    EXPECT_EQ(result->output_size_bytes, fs::file_size(outputs / "clip.mp4"));
    EXPECT_GT(result->encoding_seconds, 0.0f);
    const MediaInfo written = probe(result->output_path);
    EXPECT_EQ(written.video_codec, "h264");
    EXPECT_EQ(written.audio_codec, "aac");

    // The next job never overwrites it.
    const auto second = test::run_compress(job, outputs.path());
    // "clip.mp4" still exists from the first run, so the same job has to move on to the next free
    // name.
    ASSERT_TRUE(second.done());
    EXPECT_EQ(second.done()->output_path, outputs / "clip (1).mp4");
}

// A thousand cuts of one frame each, every other frame of a 100 fps clip:
// FFmpeg reads the whole expression and the output keeps the other half.
TEST_F(CompressJob, AThousandCutsLeaveTheFramesBetweenThem) {
    test::ClipShape shape;
    shape.width = 64;
    shape.height = 48;
    shape.fps = 100;
    shape.seconds = 20.0;
    // 20 seconds at 100 fps are 2000 frames. The 1000 cuts below take one frame each, which leaves
    // 1000.
    CompressionJob job = test::job_for_file(test::make_video(inputs.path(), "in.mp4", shape));
    job.target_mb.reset();
    for (std::size_t i = 0; i < 1000; ++i) {
        // Frames lie 0.01 s apart and each cut reaches half a frame to either side of its own. For
        // i = 0 it covers 0.005 to 0.015, which removes the frame at 0.01 and keeps those at 0.00
        // and 0.02. Edges placed between frames keep rounding from deciding which frame goes.
        const double frame = 0.02 * static_cast<double>(i) + 0.01;
        job.cuts.push_back({i + 1, frame - 0.005, frame + 0.005});
    }
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "no result");
    // With -count_frames ffprobe decodes the stream and counts, instead of trusting a number in
    // the header. The csv option strips the section name, so the output is the bare number and a
    // newline.
    const auto frames = run_hidden(test::system_ffprobe(),
                                   {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                    "stream=nb_read_frames", "-of", "csv=p=0", outcome.done()->output_path.string()});
    ASSERT_TRUE(frames.has_value()) << frames.error();
    EXPECT_EQ(frames->stdout_bytes, "1000\n");
}

// The job trusts the description it is given while the file is the one
// described, and describes a file written since then again.
TEST_F(CompressJob, ADescriptionStandsUntilTheFileIsWrittenAgain) {
    const fs::path input = clip(test::TestAudio::Tone);
    CompressionJob job = test::job_for_file(input);
    job.media.has_audio = false;  // believed: the job neither checks nor keeps the sound
    const auto trusted = test::run_compress(job, outputs.path());
    ASSERT_TRUE(trusted.done()) << (trusted.failed() ? trusted.failed()->error : "not done");
    // No silence check appears, because the description says there is no sound to check.
    EXPECT_THAT(trusted.statuses(), ElementsAre("Encoding (libx264)..."));
    EXPECT_EQ(probe(trusted.done()->output_path).audio_codec, "");

    // Writes a two-second clip over the same path, while the job still carries the old description
    // with has_audio set to false.
    clip(test::TestAudio::Tone, 160, 120, 2.0);
    const auto described_again = test::run_compress(job, outputs.path());
    ASSERT_TRUE(described_again.done()) << (described_again.failed() ? described_again.failed()->error : "not done");
    // The size and the aac track can only come from a fresh look at the file, since the job's own
    // description was not touched.
    EXPECT_EQ(described_again.done()->input_size_bytes, fs::file_size(input));
    EXPECT_EQ(probe(described_again.done()->output_path).audio_codec, "aac");
}

TEST_F(CompressJob, OutputFolderIsCreated) {
    const CompressionJob job = test::job_for_file(clip(test::TestAudio::None));
    // Neither of the two folder levels exists yet, so creating just the last one would fail.
    const auto outcome = test::run_compress(job, outputs / "Downloads" / "Vantrel");
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(outcome.done()->output_path, outputs / "Downloads" / "Vantrel" / "clip.mp4");
    EXPECT_TRUE(fs::exists(outcome.done()->output_path));
}

// Keeps this thread, and the programs it starts, on one processor while it
// lives: how far x264 misses a plan depends on how many frame threads it
// runs, one and a half per usable processor.
class OneProcessor {
public:
    // The mask set here applies to the calling thread, and the FFmpeg processes it starts inherit
    // it. The loop takes the first processor that is already allowed instead of number 0, which a
    // container may not let this process use.
    OneProcessor() {
        sched_getaffinity(0, sizeof(before_), &before_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof(one), &one);
    }
    // Restores the mask of the thread that runs the destructor, so the object has to be destroyed
    // on the thread that made it.
    ~OneProcessor() { sched_setaffinity(0, sizeof(before_), &before_); }
    // A copy would restore the mask at the end of its own life and lift the limit while the first
    // object still lives.
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    // The mask found at construction: the source of the one processor chosen and the value put
    // back at the end.
    cpu_set_t before_{};
};

TEST_F(CompressJob, OversizedFirstPassIsCorrected) {
    // Noise at 640x480: with one frame thread x264 overshoots the first plan
    // by about a third (with 32 it lands far below it).
    const OneProcessor one_processor;
    const fs::path input = inputs / "noise.mp4";
    test::run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25:duration=1,noise=alls=100:allf=t+u",
                      "-c:v", "libx264", "-crf", "20", "-pix_fmt", "yuv420p", input.string()});
    CompressionJob job = test::job_for_file(input);
    // 209715 bytes for one second is about 1678 kbit/s for the whole file, which is tight for
    // noise at this size.
    job.target_mb = 0.2;

    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    const auto statuses = outcome.statuses();
    // Guards the iterator arithmetic below. Only the first four statuses are compared, because a
    // third size pass may or may not follow.
    ASSERT_GE(statuses.size(), 4u);
    // Each size pass is two FFmpeg runs. The correction analyses again with its new plan before it
    // encodes, so "Pass 1/2" appears a second time.
    EXPECT_THAT(std::vector(statuses.begin(), statuses.begin() + 4),
                ElementsAre("Pass 1/2 analyzing (libx264)...", "Pass 2/2 encoding (libx264)...",
                            "Pass 1/2 analyzing (libx264)...", "Adjusting size pass 2/3 (libx264)..."));
    EXPECT_LE(outcome.done()->output_size_bytes, 0.2 * MB);
    EXPECT_GT(outcome.done()->output_size_bytes, 0u);
}

// x265 keeps its two-pass statistics in files of its own, next to which it writes a second one
// ending in ".cutree". Cleaning up after x264 alone would leave them behind.
TEST_F(CompressJob, HevcTargetEncodeLeavesNoLogs) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::Tone));
    job.video_codec = VideoCodec::Hevc;
    job.target_mb = 1.0;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_THAT(outcome.statuses(), Contains("Pass 2/2 encoding (libx265)..."));
    EXPECT_EQ(probe(outcome.done()->output_path).video_codec, "hevc");
}

// Half a second at 10 fps, then half a second at 30 fps, kept as variable
// frame rate in Matroska.
fs::path make_variable_rate_clip(const fs::path& dir) {
    const fs::path clip = dir / "vfr.mkv";
    // The first source gives 15 frames in 1.5 seconds and the second 45 in the next 1.5. The
    // common time base of 1/1000 is fine enough for both frame steps, and "vfr" keeps the uneven
    // timestamps instead of filling them up to a constant rate.
    test::run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1.5", "-f", "lavfi", "-i",
                      "testsrc2=size=160x120:rate=30:duration=1.5", "-filter_complex",
                      "[0:v]settb=1/1000[a];[1:v]settb=1/1000[b];[a][b]concat=n=2:v=1:a=0", "-fps_mode", "vfr",
                      "-c:v", "libx264", clip.string()});
    return clip;
}

// Runs `runs` one after another as the job would, stopping at the first failure.
struct DirectRuns {
    bool succeeded = true;
    // What the runs wrote to stderr, joined in order, including that of the run that failed.
    std::string stderr_text;

    bool mentions(std::string_view text) const { return stderr_text.find(text) != std::string::npos; }
    // The last 600 bytes, or all of a shorter text. Without the min, a text of 200 bytes would
    // make the unsigned subtraction wrap to a huge start and substr would throw.
    std::string tail() const { return stderr_text.substr(stderr_text.size() - std::min<std::size_t>(stderr_text.size(), 600)); }
};

// Stops at a failure because the second run reads the log that the first one writes, so going on
// would only add errors that follow from the first.
DirectRuns run_directly(const std::vector<FfmpegRun>& runs) {
    DirectRuns result;
    for (const auto& run : runs) {
        const auto ran = run_hidden(test::system_ffmpeg(), run.args);
        if (!ran) return {false, "cannot start ffmpeg: " + ran.error()};
        // Appended before the exit code is looked at, so the message that explains a failure is
        // always part of the result.
        result.stderr_text += ran->stderr_bytes;
        if (ran->exit_code != 0) {
            result.succeeded = false;
            break;
        }
    }
    return result;
}

// Goes by the message and not by the exit code, so that a run that fails for some other reason
// does not count as a mismatch.
bool two_pass_mismatch(const DirectRuns& runs) {
    // FFmpeg 5.1's x264 reports the mismatch as an incomplete MB-tree file; later ones name it.
    return runs.mentions("2nd pass has more frames") || runs.mentions("Incomplete MB-tree");
}

TEST_F(CompressJob, TwoPassOfVariableFrameRateInputKeepsTheTarget) {
    CompressionJob job = test::job_for_file(make_variable_rate_clip(inputs.path()));
    job.target_mb = 0.05;

    // Both runs of the first pass, as the job runs them.
    const auto commands = first_pass_commands(job, {}, outputs.path());
    ASSERT_TRUE(commands) << commands.error();
    // One analysis run and one encoding run. The mismatch can only show when both have run against
    // the same log.
    ASSERT_EQ(commands->runs.size(), 2u);
    const DirectRuns mended = run_directly(commands->runs);
    EXPECT_TRUE(mended.succeeded) << mended.tail();
    EXPECT_FALSE(two_pass_mismatch(mended)) << mended.tail();

    // The same runs without a constant frame rate break on this clip, so the clip shows the fault.
    auto unmended = commands->runs;
    // Works on a copy, so the planned commands stay as the job made them.
    for (auto& run : unmended) {
        // The option and its value are two neighbouring arguments, so both are erased; a value
        // left alone would be read as an output name. The assertion also keeps the erase from
        // starting at end().
        const auto at = std::ranges::find(run.args, "-fps_mode");
        ASSERT_NE(at, run.args.end());
        run.args.erase(at, at + 2);
    }
    const DirectRuns broken = run_directly(unmended);
    EXPECT_TRUE(two_pass_mismatch(broken)) << broken.tail();
    // Runs started by hand have no job to clean up after them. Their output and pass logs go now,
    // so that the check for leftovers below sees only what the real job leaves.
    fs::remove(commands->output);
    for (const auto& entry : fs::directory_iterator(temporary.path())) fs::remove(entry.path());

    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    // 0.05 MB is 52428 bytes, for the whole file and not just its video.
    EXPECT_LE(outcome.done()->output_size_bytes, 0.05 * MB);
}

TEST_F(CompressJob, GifShrinksAcrossPasses) {
    const fs::path input = clip(test::TestAudio::None, 320, 240);
    CompressionJob job = test::job_for_file(input);
    job.output_format = OutputFormat::Gif;
    // Without a target the GIF takes a single pass. Its size is what the second job's target is
    // derived from.
    const auto single = test::run_compress(job, outputs.path());
    ASSERT_TRUE(single.done()) << (single.failed() ? single.failed()->error : "not done");
    EXPECT_THAT(single.statuses(), ElementsAre("Encoding GIF palette..."));
    const auto first_size = single.done()->output_size_bytes;
    EXPECT_EQ(probe(single.done()->output_path).video_codec, "gif");

    // A quarter of the first size, turned from bytes into MB: 400000 bytes would give a target of
    // about 0.095. Dividing by 4.0 keeps the arithmetic in floating point.
    job.target_mb = first_size / 4.0 / MB;
    const auto shrunk = test::run_compress(job, outputs.path());
    ASSERT_TRUE(shrunk.done()) << (shrunk.failed() ? shrunk.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(shrunk);
    const auto statuses = shrunk.statuses();
    ASSERT_GE(statuses.size(), 3u);
    // Five passes are the limit and not a promise, so only the first three are compared.
    EXPECT_THAT(std::vector(statuses.begin(), statuses.begin() + 3),
                ElementsAre("Encoding GIF palette...", "Optimizing GIF size (pass 2/5)...",
                            "Optimizing GIF size (pass 3/5)..."));
    // Only a smaller file than the first is required, not one that meets the target. The height
    // below 240 shows that the picture was scaled down to get there.
    EXPECT_LT(shrunk.done()->output_size_bytes, first_size);
    EXPECT_LT(probe(shrunk.done()->output_path).height, 240u);
}

TEST_F(CompressJob, SeparatedExportWritesSilentVideoAndMp3) {
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    job.export_mode = ExportMode::Separated;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    // The silence check is left out: the video carries no sound in this mode, so its answer would
    // change nothing.
    EXPECT_THAT(outcome.statuses(), ElementsAre("Encoding (libx264)...", "Exporting audio (MP3)..."));
    EXPECT_FALSE(probe(outcome.done()->output_path).has_audio);
    // The companion shares the video's stem and adds " (audio)", which keeps the two apart even
    // for a job whose main output is an MP3.
    ASSERT_EQ(outcome.done()->companion_audio_path, outputs / "clip (audio).mp3");
    EXPECT_EQ(probe(outputs / "clip (audio).mp3").audio_codec, "mp3");
}

TEST_F(CompressJob, BothExportKeepsAudioInVideoToo) {
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    job.export_mode = ExportMode::Both;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    // Unlike the separated export, the video keeps its own aac track beside the MP3.
    EXPECT_EQ(probe(outcome.done()->output_path).audio_codec, "aac");
    ASSERT_EQ(outcome.done()->companion_audio_path, outputs / "clip (audio).mp3");
    EXPECT_EQ(probe(outputs / "clip (audio).mp3").audio_codec, "mp3");
}

TEST_F(CompressJob, AudioOnlyExportsJustTheMp3) {
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    job.export_mode = ExportMode::AudioOnly;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_THAT(outcome.statuses(), ElementsAre("Exporting audio (MP3)..."));
    // Here the MP3 is the job's main output, so it has the plain name and the companion path stays
    // empty.
    EXPECT_EQ(outcome.done()->output_path, outputs / "clip.mp3");
    EXPECT_EQ(outcome.done()->companion_audio_path, std::nullopt);
    const MediaInfo written = probe(outputs / "clip.mp3");
    EXPECT_EQ(written.audio_codec, "mp3");
    EXPECT_EQ(written.video_codec, "");
}

// The job does not refuse this input itself. It lets FFmpeg fail and passes the message on, and no
// empty MP3 may remain.
TEST_F(CompressJob, AudioOnlyWithoutAudioFailsWithFfmpegsText) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::None));
    job.export_mode = ExportMode::AudioOnly;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.failed());
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_THAT(outcome.failed()->error, StartsWith("FFmpeg exited with code "));
    EXPECT_THAT(outcome.failed()->error, HasSubstr("does not contain any stream"));
    EXPECT_THAT(output_files(), testing::IsEmpty());
}

TEST_F(CompressJob, SilentTrackIsDropped) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::Silence));
    // Makes sure the clip does have a track, so that its absence from the output is the job's
    // doing.
    ASSERT_TRUE(job.media.has_audio);
    auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_EQ(outcome.progress().front().status, "Checking audio track for silence...");
    EXPECT_FALSE(probe(outcome.done()->output_path).has_audio);

    // With the setting off the same clip goes straight to the encoder, and the silent track is
    // kept.
    job.auto_mute_silence = false;
    outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done());
    EXPECT_THAT(outcome.statuses(), ElementsAre("Encoding (libx264)..."));
    EXPECT_TRUE(probe(outcome.done()->output_path).has_audio);
}

// The system's FFmpeg behind a script that writes each command line it is
// given as one line of its log; a realtime one reads every input at its own
// pace, so that runs last as long as their clip.
class RecordingFfmpeg {
public:
    // The script logs its arguments and then uses exec, so the shell turns into FFmpeg instead of
    // waiting for it. A cancel therefore reaches FFmpeg itself, and each run counts as one child
    // process.
    RecordingFfmpeg(const fs::path& dir, bool realtime)
        : script_(dir / "recording-ffmpeg"), log_(dir / "ffmpeg-runs.log") {
        const std::string real = "'" + test::system_ffmpeg().string() + "'";
        // The -re option must stand before the input it slows down, so it is put in front of all
        // arguments. It is added only when a whole argument "-i" is found, which the spaces around
        // $* make sure of; runs without an input pass through unchanged.
        const std::string reading = realtime ? "case \" $* \" in *\" -i \"*) exec " + real + " -re \"$@\";; esac\n" : "";
        // "$*" joins the arguments into one line for the log, while "$@" hands them on separately,
        // so names with spaces stay whole.
        test::write_file(script_, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log_.string() + "'\n" + reading + "exec " +
                                      real + " \"$@\"\n");
        // A newly written file has no execute permission, and without it the job could not start
        // the script.
        fs::permissions(script_, fs::perms::owner_all);
    }

    const fs::path& path() const { return script_; }

    // The command lines that mention `text`, in the order they started.
    std::vector<std::string> runs_mentioning(std::string_view text) const {
        std::vector<std::string> runs;
        const auto log = read_text_file(log_);
        // The script creates the log on its first run, so a log that cannot be read counts as no
        // runs.
        if (!log) return runs;
        std::string_view rest = *log;
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            if (line.find(text) != std::string_view::npos) runs.emplace_back(line);
            // A last line without a newline ends the loop. Without this case, npos + 1 would wrap
            // to 0 and the same line would be read forever.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return runs;
    }

private:
    fs::path script_;
    fs::path log_;
};

// The spaces on both sides make it match as whole arguments: 96 gives " -b:v 96k ", which is found
// only where more arguments follow.
std::string video_bitrate_option(std::uint32_t kbps) { return fmt::format(" -b:v {}k ", kbps); }

// The analysis run does not wait for the silence check; the encoding run
// takes its answer, and with it the bits the dropped track would have had.
TEST_F(CompressJob, SilentTrackWithATargetGivesItsBitsToTheEncodingRun) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::Silence, 160, 120, 2.0));
    job.target_mb = 0.03;
    // The last argument says whether the silent track is dropped. 0.03 MB over two seconds is
    // about 126 kbit/s in all, so the share of the audio changes the video bitrate clearly.
    const std::uint32_t kept_kbps = plan_video_pass(job, {}, false, 1.0, false).bitrates->video_kbps;
    const std::uint32_t silent_kbps = plan_video_pass(job, {}, false, 1.0, true).bitrates->video_kbps;
    // If both plans had the same bitrate, the checks on the two command lines below could not tell
    // them apart.
    ASSERT_GT(silent_kbps, kept_kbps);

    const RecordingFfmpeg ffmpeg(inputs.path(), false);
    const auto outcome = test::run_compress_with(ffmpeg.path(), job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    EXPECT_FALSE(probe(outcome.done()->output_path).has_audio);

    // The volumedetect filter marks the silence check, which must run once and not once per pass.
    EXPECT_THAT(ffmpeg.runs_mentioning("volumedetect"), testing::SizeIs(1));
    const auto analysis = ffmpeg.runs_mentioning("-pass 1");
    const auto encoding = ffmpeg.runs_mentioning("-pass 2");
    ASSERT_THAT(analysis, testing::SizeIs(1)) << "one size pass was enough";
    ASSERT_THAT(encoding, testing::SizeIs(1));
    // The analysis starts before the answer is known, so it plans with the track kept. Only the
    // encoding run has the higher bitrate.
    EXPECT_THAT(analysis.front(), HasSubstr(video_bitrate_option(kept_kbps)));
    EXPECT_THAT(encoding.front(), HasSubstr(video_bitrate_option(silent_kbps)));
    EXPECT_THAT(encoding.front(), Not(HasSubstr("-c:a")));

    // The job shows the check only while it waits for it, between the two runs.
    auto statuses = outcome.statuses();
    // Whether the job has to wait depends on which run ends first, so the status may be absent. It
    // is taken out before the order of the others is compared.
    std::erase(statuses, "Checking audio track for silence...");
    EXPECT_THAT(statuses, ElementsAre("Pass 1/2 analyzing (libx264)...", "Pass 2/2 encoding (libx264)..."));
    EXPECT_NE(outcome.statuses().front(), "Checking audio track for silence...");
}

// A target too small for a track that plays, and large enough once the
// silent track is dropped: the job waits for the check and goes on.
TEST_F(CompressJob, TargetThatFitsOnlyWithoutTheSilentTrackStillCompresses) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::Silence, 160, 120, 2.0));
    job.fps = 10;
    // Starts far too low and grows by 5 percent a step until the check accepts the job without its
    // track. That finds the smallest fitting target without writing a number that depends on the
    // planner.
    job.target_mb = 0.0001;
    while (check_job_target(job, true)) *job.target_mb *= 1.05;
    // check_job_target returns a value when it refuses. The target just found must still be
    // refused with the track kept, or the job would have no need to wait for the check.
    ASSERT_TRUE(check_job_target(job, false)) << "the track does not decide at " << *job.target_mb << " MB";

    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    // Here the check comes first, since its answer decides whether the job can go on at all.
    EXPECT_EQ(outcome.statuses().front(), "Checking audio track for silence...");
    EXPECT_FALSE(probe(outcome.done()->output_path).has_audio);
}

// A real TS made larger than 1 MiB with null packets, which players skip,
// described as the probe describes a damaged recording: 12 kbps overall.
CompressionJob damaged_ts_job(const fs::path& dir) {
    const fs::path input = test::make_ts(dir, "rec.ts");
    {
        // Opened for appending in binary mode, so the real recording stays in front and no byte is
        // translated.
        std::ofstream out(input, std::ios::binary | std::ios::app);
        // A transport stream packet is 188 bytes long and starts with the sync byte 0x47. The next
        // two bytes carry the packet identifier 0x1FFF, which is reserved for null packets.
        std::string null_packet(188, '\xFF');
        null_packet[0] = '\x47';
        null_packet[1] = '\x1F';
        null_packet[2] = '\xFF';
        null_packet[3] = '\x10';
        // 6000 packets of 188 bytes are 1128000 bytes, more than 1 MiB even without the recording
        // in front.
        for (int i = 0; i < 6000; ++i) out << null_packet;
    }
    CompressionJob job = test::job_for_file(input);
    // Taken after the padding was added, so the description fits the file as it now is.
    job.media.size_bytes = fs::file_size(input);
    job.media.bitrate_kbps = 12.0;
    return job;
}

TEST_F(CompressJob, DamagedTsIsRemuxedFirstAndTheCopyDeleted) {
    const CompressionJob job = damaged_ts_job(inputs.path());
    // Without this size the clip would not be the case that the test is about.
    ASSERT_GT(job.media.size_bytes, 1048576u);
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    ASSERT_FALSE(outcome.progress().empty());
    EXPECT_EQ(outcome.progress().front().status, "Fixing TS timestamps...");
    EXPECT_FLOAT_EQ(outcome.progress().front().fraction, 0.02f);
    // Reports the size of the file the user gave, not that of the remuxed copy which the encoder
    // read.
    EXPECT_EQ(outcome.done()->input_size_bytes, job.media.size_bytes);
    EXPECT_EQ(probe(outcome.done()->output_path).video_codec, "h264");
}

TEST_F(CompressJob, RemuxedCopyIsDeletedWhenTheJobFails) {
    CompressionJob job = damaged_ts_job(inputs.path());
    // A fixed resolution and frame rate keep the job from shrinking the picture to meet the tiny
    // target, so it has to fail.
    job.resolution = ResolutionPreset::P720;
    job.fps = 30;
    job.target_mb = 0.01;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.failed());
    expect_one_terminal_and_no_leftovers(outcome);
    // Proves that the copy had been made before the job failed; otherwise there would be nothing
    // to delete and the test would pass without testing it.
    EXPECT_EQ(outcome.progress().front().status, "Fixing TS timestamps...");
    // The message rounds to one decimal, so 0.01 appears as 0.0.
    EXPECT_THAT(outcome.failed()->error, StartsWith("Target (0.0 MB) requires at least ~"));
    EXPECT_THAT(output_files(), testing::IsEmpty());
}

TEST_F(CompressJob, ImpossibleTargetFailsBeforeEncoding) {
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    job.resolution = ResolutionPreset::P1080;
    job.fps = 60;
    job.target_mb = 0.01;
    const auto outcome = test::run_compress(job, outputs.path());
    ASSERT_TRUE(outcome.failed());
    expect_one_terminal_and_no_leftovers(outcome);
    // The silence check still runs, because a dropped track could have made the target fit. No
    // encoding status may follow it.
    EXPECT_THAT(outcome.statuses(), ElementsAre("Checking audio track for silence..."));
    // MatchesRegex compares the whole text. The required size is left open as digits, since it
    // depends on the planner's numbers.
    EXPECT_THAT(outcome.failed()->error,
                testing::MatchesRegex("Target \\(0\\.0 MB\\) requires at least ~[0-9]+ MB at current locked "
                                      "Quality/FPS\\. Set Quality/FPS to Original or raise target\\."));
    EXPECT_THAT(output_files(), testing::IsEmpty());
}

// Claims an encoder without asking the machine, so the job tries NVENC and has to deal with its
// failure.
HardwareEncoders nvenc_only() {
    HardwareEncoders flags;
    flags.h264_nvenc = true;
    return flags;
}

// No GPU here: the NVENC run fails at start, as on a machine whose driver is missing.
TEST_F(CompressJob, FailingHardwareEncoderFallsBackToSoftware) {
    const CompressionJob job = test::job_for_file(clip(test::TestAudio::Tone));
    // With the setting off the job would go straight to the CPU, and the fallback would never be
    // tried.
    ASSERT_TRUE(job.hardware_acceleration);
    const auto outcome = test::run_compress(job, outputs.path(), nvenc_only());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);

    const auto progress = outcome.progress();
    // Searches the full progress list by its status member, because the fraction sent with that
    // status is needed as well.
    const auto fallback = std::ranges::find(progress, std::string(GPU_FALLBACK), &JobProgress::status);
    ASSERT_NE(fallback, progress.end()) << "the hardware encoder did not fail";
    // The bar goes back to the start, since nothing of the failed run is kept.
    EXPECT_FLOAT_EQ(fallback->fraction, 0.0f);
    // The same pass again on the CPU.
    EXPECT_EQ(outcome.statuses().back(), "Encoding (libx264)...");
    EXPECT_EQ(probe(outcome.done()->output_path).video_codec, "h264");
}

TEST_F(CompressJob, HardwareFailureOnFirstSizePassUsesUpThatPass) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::Tone));
    job.target_mb = 1.0;
    const auto outcome = test::run_compress(job, outputs.path(), nvenc_only());
    ASSERT_TRUE(outcome.done()) << (outcome.failed() ? outcome.failed()->error : "not done");
    expect_one_terminal_and_no_leftovers(outcome);
    auto statuses = outcome.statuses();
    // These two statuses depend on timing: the check may end before anyone waits for it, and NVENC
    // may fail before it reports progress. What remains has a fixed order.
    std::erase(statuses, "Checking audio track for silence...");
    std::erase(statuses, "Encoding (h264_nvenc)...");
    // The hardware encode is a single run, while the CPU needs an analysis and an encoding run to
    // meet the target.
    EXPECT_THAT(statuses,
                ElementsAre(GPU_FALLBACK, "Pass 1/2 analyzing (libx264)...", "Pass 2/2 encoding (libx264)..."));
    EXPECT_LE(outcome.done()->output_size_bytes, 1.0 * MB);
}

TEST_F(CompressJob, HardwareOffMeansNoHardwareRun) {
    CompressionJob job = test::job_for_file(clip(test::TestAudio::None));
    // The NVENC flag is still passed in below, so the setting has to win over what the machine is
    // said to offer.
    job.hardware_acceleration = false;
    const auto outcome = test::run_compress(job, outputs.path(), nvenc_only());
    ASSERT_TRUE(outcome.done());
    EXPECT_THAT(outcome.statuses(), ElementsAre("Encoding (libx264)..."));
}

// A job on its own thread, cancelled at its first progress past the start.
struct CancelledAtProgress {
    // In the order of arrival, so the last one tells how the job ended.
    std::vector<JobEvent> events;
    bool cancelled = false;  // progress came within a minute
    // Stays empty when nothing but progress came after the cancel, so a test must check it before
    // reading it.
    std::optional<std::chrono::steady_clock::duration> time_to_end;
};

// `at_cancel` looks at the job just before the cancel.
CancelledAtProgress cancel_at_first_progress(const CompressionJob& job, const fs::path& ffmpeg,
                                             const fs::path& output_folder,
                                             const std::function<void(const JobProgress&)>& at_cancel) {
    // Shared by this thread and the job: this side sets it, and the job is expected to notice and
    // stop.
    const CancelFlag cancel = make_cancel_flag();
    auto [sender, receiver] = make_channel<JobEvent>();
    // The sender is moved into the thread's function, so it is gone once the job returns. That
    // closes the channel and ends the loop below; a sender kept here would hold it open until the
    // deadline.
    std::thread job_thread([&, sender = std::move(sender)] {
        compress(job, ffmpeg, {}, cancel, sender, output_folder);
    });

    CancelledAtProgress run;
    std::chrono::steady_clock::time_point cancelled_at;
    for (auto deadline = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < deadline;) {
        // The short wait lets the loop look at its deadline even while the job sends nothing.
        auto event = receiver.receive_for(100ms);
        if (!event) {
            // An empty result means either a wait that ran out or a closed channel, and only the
            // second ends the loop.
            if (receiver.is_closed()) break;
            continue;
        }
        run.events.push_back(*event);
        const auto* progress = std::get_if<JobProgress>(&*event);
        // A fraction of 0 marks a start and does not count. The test of the flag makes sure that
        // the callback and the cancel happen once, however much progress still arrives.
        if (progress && progress->fraction > 0.0f && !cancel->load()) {
            // Runs on this thread while the job goes on, so the callback sees its files and
            // processes as they are in mid-run.
            at_cancel(*progress);
            cancel->store(true);
            cancelled_at = std::chrono::steady_clock::now();
        }
        // After the cancel, an event that is not progress is taken as the end of the job, whatever
        // its kind. The caller checks that it was a cancellation.
        if (!progress && cancel->load()) run.time_to_end = std::chrono::steady_clock::now() - cancelled_at;
    }
    // Without progress the job was never cancelled above; it must not run on.
    run.cancelled = cancel->load();
    // Has to follow the read above, which would otherwise always find the flag set.
    cancel->store(true);
    // The thread uses this function's arguments by reference and must end before they go.
    // Destroying a std::thread that was not joined would also terminate the program.
    job_thread.join();
    return run;
}

TEST_F(CompressJob, CancelMidEncodeStopsPromptlyAndRemovesThePartialOutput) {
    // An hour of video from a still image: far longer than the test waits.
    CompressionJob job;
    job.media = provisional_media_info(test::make_image(inputs.path(), "still.png", 160, 120));
    job.loop_seconds = 3600.0;
    job.output_base_name = "clip";
    // The callback checks that the output exists at the moment of the cancel. Without that, the
    // empty folder at the end would not show that a partial file was removed.
    const auto run = cancel_at_first_progress(job, test::system_ffmpeg(), outputs.path(), [&](const JobProgress&) {
        EXPECT_TRUE(fs::exists(outputs / "clip.mp4")) << "FFmpeg should be writing by now";
    });

    ASSERT_TRUE(run.cancelled) << "the job reported no progress within a minute";
    ASSERT_FALSE(run.events.empty());
    EXPECT_TRUE(std::holds_alternative<JobCancelled>(run.events.back()));
    ASSERT_TRUE(run.time_to_end);
    EXPECT_LT(*run.time_to_end, CANCEL_TIME_LIMIT);
    // Wraps the collected events in a JobOutcome, so the same checks apply as after an ordinary
    // run.
    expect_one_terminal_and_no_leftovers(JobOutcome{run.events});
    EXPECT_THAT(output_files(), testing::IsEmpty()) << "the unfinished output stays behind";
}

// A cancel while the analysis run and the silence check run side by side
// ends both, and the job ends only once neither runs.
TEST_F(CompressJob, CancelDuringTheAnalysisRunEndsTheSilenceCheckToo) {
    // x264 holds back its lookahead of 40 frames: at 50 fps the first progress comes within a second.
    const test::ClipShape shape{.width = 64, .height = 48, .fps = 50, .seconds = 20.0, .audio = test::TestAudio::Tone,
                                .video_codec = {}, .audio_codec = {}};
    CompressionJob job = test::job_for_file(test::make_video(inputs.path(), "in.mp4", shape));
    // A target brings in the analysis run, which is what the silence check runs beside.
    job.target_mb = 1.0;
    // Reading at the clip's own pace makes both runs last about 20 seconds. At full speed the
    // silence check could be over before the first progress arrives.
    const RecordingFfmpeg ffmpeg(inputs.path(), true);
    std::size_t children_at_cancel = 0;
    const auto run = cancel_at_first_progress(job, ffmpeg.path(), outputs.path(), [&](const JobProgress& progress) {
        EXPECT_EQ(progress.status, "Pass 1/2 analyzing (libx264)...");
        // Counted before the cancel is set. The recording script replaces itself with FFmpeg, so
        // two runs are two children and no shells are added.
        children_at_cancel = test::child_pids().size();
    });

    ASSERT_TRUE(run.cancelled) << "the job reported no progress within a minute";
    EXPECT_EQ(children_at_cancel, 2u) << "the analysis run and the silence check were not both running";
    EXPECT_THAT(ffmpeg.runs_mentioning("volumedetect"), testing::SizeIs(1));
    ASSERT_FALSE(run.events.empty());
    EXPECT_TRUE(std::holds_alternative<JobCancelled>(run.events.back()));
    ASSERT_TRUE(run.time_to_end);
    EXPECT_LT(*run.time_to_end, CANCEL_TIME_LIMIT);
    expect_one_terminal_and_no_leftovers(JobOutcome{run.events});
    EXPECT_THAT(output_files(), testing::IsEmpty());
}

TEST_F(CompressJob, CancelBeforeStartWritesNothing) {
    const CancelFlag cancel = make_cancel_flag();
    cancel->store(true);
    CompressionJob job = test::job_for_file(test::make_mp4_with_audio(inputs.path(), "in.mp4"));
    // One mode encodes a video and the other only exports an MP3, and a cancel set beforehand must
    // stop both before a file appears. The flag stays set for the second round.
    for (ExportMode mode : {ExportMode::Together, ExportMode::AudioOnly}) {
        job.export_mode = mode;
        const auto outcome = test::run_compress(job, outputs.path(), {}, cancel);
        EXPECT_TRUE(outcome.cancelled()) << member_name(mode);
        expect_one_terminal_and_no_leftovers(outcome);
        EXPECT_THAT(output_files(), testing::IsEmpty()) << member_name(mode);
    }
}

TEST_F(CompressJob, ClosedChannelStillFinishesTheJob) {
    const CompressionJob job = test::job_for_file(clip(test::TestAudio::Tone));
    auto [sender, receiver] = make_channel<JobEvent>();
    // Closed before the job starts, so none of its events can be delivered. The job must take that
    // neither as a failure nor as a cancel.
    receiver.close();
    // Called directly on this thread, so it has finished when the checks below look at the
    // folders.
    compress(job, test::system_ffmpeg(), {}, make_cancel_flag(), sender, outputs.path());
    EXPECT_TRUE(fs::exists(outputs / "clip.mp4"));
    // There are no events to build an outcome from, so the temporary folder is checked by hand.
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

}  // namespace
}  // namespace vantrel
