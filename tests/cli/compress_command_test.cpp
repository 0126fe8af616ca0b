// vantrel-cli compress, run as the built program with the real FFmpeg on
// small generated clips: dry runs, real jobs, validation, batches and the
// JSON event lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ffmpeg/probing/probe.h"
#include "support/cli_program.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;

// Json is the ordered variant, which keeps the keys as they stand in the text, so comparing this
// list checks their order as well as their names.
std::vector<std::string> keys_of(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// A missing folder counts as empty. Directory iteration has no fixed order, so the paths are
// sorted to let tests compare whole lists. Subfolders are listed but not entered.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

// Looks for an option directly followed by its value, such as "-pass" and "1". Writing the bound
// as i + 1 < size keeps an empty array from wrapping below zero.
bool contains(const Json& args, std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == a && args[i + 1] == b) return true;
    }
    return false;
}

// The ending of one job in the event lines, with the progress lines before it.
struct JobLines {
    std::vector<Json> progress;
    Json ending;
};

// The last entry is always the job still open. A progress line goes into it; any other event ends
// it and opens the next. For progress, done, progress, failed there are three entries at the end,
// and the empty third is dropped, leaving two jobs.
std::vector<JobLines> jobs_in(const std::vector<Json>& lines) {
    std::vector<JobLines> jobs(1);
    for (const Json& line : lines) {
        if (line["event"] == "progress") {
            jobs.back().progress.push_back(line);
        } else {
            jobs.back().ending = line;
            jobs.emplace_back();
        }
    }
    EXPECT_TRUE(jobs.back().progress.empty()) << "progress after the last ending";
    jobs.pop_back();
    return jobs;
}

// The clips are made once for the whole suite and only read by the tests, while home and out are
// new for each test, so output names start afresh every time.
class CliCompress : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Held by pointer so that the folder's life ends in TearDownTestSuite and not at program
        // exit.
        media_dir = new test::TempDir();
        clip = test::make_mp4_with_audio(media_dir->path(), "clip.mp4");
        // Cut short after the first frames: ffprobe still describes it from
        // its header, FFmpeg fails on the missing data. (A file that is no
        // video at all never reaches a job.)
        const auto whole = test::make_video(media_dir->path(), "whole.mp4",
                                            test::ClipShape{.video_codec = "libx264", .audio_codec = "aac"});
        broken = media_dir->path() / "broken.mp4";
        // The streams are copied, not encoded again; +faststart moves the index to the front of
        // the file. Without it the index would sit at the end and be lost in the cut to 3000
        // bytes, leaving ffprobe nothing to describe.
        test::run_ffmpeg({"-i", whole.string(), "-c", "copy", "-movflags", "+faststart", broken.string()});
        std::filesystem::resize_file(broken, 3000);
    }
    static void TearDownTestSuite() {
        delete media_dir;
        media_dir = nullptr;
    }

    // Takes the arguments by value, so a test can go on using its own list after the options are
    // put in front. Passing "none" as hardware encoders keeps the encoder the same on every
    // machine.
    test::CliRun compress(std::vector<std::string> args) const {
        args.insert(args.begin(), {"compress", "--hw-encoders", "none", "--out-dir", out.path().string()});
        return test::run_cli_program(args);
    }

    static inline test::TempDir* media_dir = nullptr;
    static inline std::filesystem::path clip;
    static inline std::filesystem::path broken;
    test::TempHome home;
    test::TempDir out;
};

TEST_F(CliCompress, DryRunOfATwoPassTargetWithSeparatedAudio) {
    const test::CliRun run =
        compress({"--dry-run", "--json", "--export", "separated", "--set", "target_size=9", clip.string()});
    // ASSERT, because the lines below index into a report that a failed run may not have printed.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto lines = test::json_lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << "one object per input, on one line with --json";
    const Json& report = lines.front();

    EXPECT_EQ(keys_of(report), (std::vector<std::string>{"media", "job", "output_dimensions", "output_path",
                                                         "validation", "encoder", "plan", "reduction", "commands",
                                                         "failure"}));
    EXPECT_EQ(report["media"]["path"], clip.string());
    EXPECT_EQ(report["job"]["target_mb"], 9.0);
    EXPECT_EQ(report["job"]["export_mode"], "Separated");
    EXPECT_EQ(report["job"]["output_format"], "Mp4");
    EXPECT_EQ(report["job"]["output_base_name"], "clip (1)");
    EXPECT_EQ(report["job"]["start"], 0.0);
    EXPECT_EQ(report["job"]["end"], report["media"]["duration_secs"]) << "trim range is the whole duration";
    EXPECT_EQ(report["job"]["mute_audio"], false);
    EXPECT_EQ(report["output_dimensions"], Json::parse("[160,120]"));
    const std::string output = (out / "clip (1).mp4").string();
    EXPECT_EQ(report["output_path"], output);
    EXPECT_EQ(report["validation"]["errors"], Json::array());
    EXPECT_TRUE(report["validation"]["planner_note"].is_string());
    EXPECT_EQ(report["encoder"], Json::parse(R"({"name":"libx264","is_hardware":false})"));
    EXPECT_TRUE(report["plan"]["no_audio"].get<bool>()) << "separated: the video has no audio track";
    EXPECT_TRUE(report["reduction"].is_object());
    EXPECT_TRUE(report["failure"].is_null());

    // Both runs of the two-pass encode, then the companion MP3.
    const Json& commands = report["commands"];
    // Checked with ASSERT because the three commands are indexed next.
    ASSERT_EQ(commands.size(), 3u);
    // The first pass only gathers statistics, so it writes to the null format; the second is the
    // one that names the output file.
    EXPECT_TRUE(contains(commands[0], "-pass", "1"));
    EXPECT_TRUE(contains(commands[0], "-f", "null"));
    EXPECT_TRUE(contains(commands[1], "-pass", "2"));
    EXPECT_EQ(commands[1].back(), output);
    EXPECT_EQ(commands[2].back(), (out / "clip (1) (audio).mp3").string());
    for (const Json& args : commands) {
        EXPECT_EQ(args[0], "-y");
        EXPECT_TRUE(contains(args, "-i", clip.string()));
        EXPECT_EQ(std::ranges::count(args, Json("-progress")), 0) << "the runner adds its own progress options";
    }

    EXPECT_TRUE(files_in(out.path()).empty()) << "a dry run writes nothing";
}

TEST_F(CliCompress, DryRunOfATargetThatCannotBeMet) {
    // 0.06 MB is far too little for a 3840x2160 picture, so no plan can be made for this job.
    const test::CliRun run = compress({"--dry-run", "--json", "--force", "--set", "target_size=0", "--set",
                                       "custom_target_text=0.06", "--set", "resolution=Custom", "--set",
                                       "custom_width_text=3840", "--set", "custom_height_text=2160", clip.string()});
    ASSERT_EQ(run.exit_code, 0) << "--force: the settings check does not count";
    const Json report = Json::parse(run.out);
    // Two separate findings: the settings check lists its errors even when --force ignores them,
    // and "failure" tells why planning gave up.
    EXPECT_FALSE(report["validation"]["errors"].empty());
    EXPECT_NE(report["failure"].get<std::string>().find("requires at least"), std::string::npos) << report["failure"];
    // Whatever depends on a plan is null, while the command list stays an array and is merely
    // empty.
    for (const char* key : {"output_path", "encoder", "plan", "reduction"}) EXPECT_TRUE(report[key].is_null()) << key;
    EXPECT_EQ(report["commands"], Json::array());
}

TEST_F(CliCompress, DryRunCreatesNotEvenTheDefaultOutputFolder) {
    // Calls the program directly, since the compress helper would pass --out-dir and hide the
    // default folder.
    const test::CliRun run = test::run_cli_program(
        {"compress", "--dry-run", "--hw-encoders", "none", "--set", "output_format=WebM", clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Without --json a dry run still prints JSON, so the whole output is parsed at once instead of
    // line by line.
    const Json report = Json::parse(run.out);
    EXPECT_EQ(report["output_path"], (home / "Downloads" / "Vantrel" / "clip (1).webm").string());
    EXPECT_EQ(report["job"]["output_format"], "WebM");
    // An entry for "Downloads" would show up here even if the folder were empty.
    EXPECT_TRUE(files_in(home.path()).empty());
}

TEST_F(CliCompress, DryRunShowsTheHardwareEncoderGiven) {
    // The encoder is named on the command line and a dry run starts no encode, so no GPU is
    // needed.
    const test::CliRun run = test::run_cli_program({"compress", "--dry-run", "--json", "--hw-encoders", "h264_nvenc",
                                                    "--out-dir", out.path().string(), clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json report = Json::parse(run.out);
    EXPECT_EQ(report["job"]["hardware_acceleration"], true) << "on as when detection finds an H.264 encoder";
    EXPECT_EQ(report["encoder"], Json::parse(R"({"name":"h264_nvenc","is_hardware":true})"));
    EXPECT_EQ(report["commands"].size(), 1u) << "hardware encoders make one run per pass";
}

TEST_F(CliCompress, QualityModeWritesTheOutputAndReportsItsSizes) {
    // With "both" the video keeps its audio track and an MP3 is written beside it; "separated"
    // would leave the video without one.
    const test::CliRun run =
        compress({"--json", "--set", "target_size=none", "--export", "both", clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto jobs = jobs_in(test::json_lines(run.out));
    ASSERT_EQ(jobs.size(), 1u);

    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(jobs[0].progress.empty());
    for (const Json& progress : jobs[0].progress) {
        EXPECT_EQ(keys_of(progress), (std::vector<std::string>{"event", "fraction", "status"}));
        EXPECT_GE(progress["fraction"].get<double>(), 0.0);
        EXPECT_LE(progress["fraction"].get<double>(), 1.0);
        EXPECT_FALSE(progress["status"].get<std::string>().empty());
    }
    const Json& done = jobs[0].ending;
    EXPECT_EQ(keys_of(done), (std::vector<std::string>{"event", "output", "companion", "companion_error", "input_size",
                                                       "output_size", "seconds"}));
    EXPECT_EQ(done["event"], "done");
    const std::filesystem::path output = done["output"].get<std::string>();
    EXPECT_EQ(output, out / "clip (1).mp4");
    EXPECT_EQ(done["companion"], (out / "clip (1) (audio).mp3").string());
    EXPECT_EQ(done["companion_error"], nullptr);
    // Sizes are compared with the files on disk, so they must be byte counts of the finished
    // output.
    EXPECT_EQ(done["input_size"], std::filesystem::file_size(clip));
    EXPECT_EQ(done["output_size"], std::filesystem::file_size(output));
    EXPECT_GT(done["seconds"].get<double>(), 0.0);

    const MediaInfo written = probe_media(output, test::system_ffprobe(), false).info;
    EXPECT_EQ(written.video_codec, "h264");
    EXPECT_EQ(written.audio_codec, "aac");
    // The MP3 comes first in the sorted list: after "clip (1)" it goes on with a space, which
    // sorts before the dot of ".mp4".
    EXPECT_EQ(files_in(out.path()), (std::vector<std::filesystem::path>{out / "clip (1) (audio).mp3", output}));
}

TEST_F(CliCompress, HardwareEncoderThatFailsFallsBackToSoftware) {
    // Relies on h264_nvenc failing where the test runs; the fallback status appears only then.
    const test::CliRun run = test::run_cli_program({"compress", "--json", "--hw-encoders", "h264_nvenc", "--out-dir",
                                                    out.path().string(), "--set", "target_size=none", clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const auto jobs = jobs_in(test::json_lines(run.out));
    ASSERT_EQ(jobs.size(), 1u);
    std::vector<std::string> statuses;
    for (const Json& progress : jobs[0].progress) statuses.push_back(progress["status"]);
    const auto fallback = std::ranges::find(statuses, "GPU encoder failed — switching to CPU...");
    // Must hold before the next search, which starts at this position.
    ASSERT_NE(fallback, statuses.end());
    // Searching from the fallback onwards proves the order: the software encode has to come after
    // the switch.
    EXPECT_NE(std::find(fallback, statuses.end(), "Encoding (libx264)..."), statuses.end());
    EXPECT_EQ(jobs[0].ending["event"], "done");
    EXPECT_EQ(probe_media(out / "clip (1).mp4", test::system_ffprobe(), false).info.video_codec, "h264");
}

TEST_F(CliCompress, ValidationErrorsStopEverythingUnlessForced) {
    // A custom frame rate of 0 is the one setting that is wrong here.
    const std::vector<std::string> bad_fps = {"--set", "fps=Custom", "--set", "custom_fps_text=0",
                                              "--set", "target_size=none"};
    std::vector<std::string> args = bad_fps;
    // The same clip twice, so the forced run also shows that the second output does not take the
    // first one's name.
    args.insert(args.end(), {clip.string(), clip.string()});

    const test::CliRun blocked = compress(args);
    // 3 stands for rejected settings, apart from 1 for a job that failed.
    EXPECT_EQ(blocked.exit_code, 3);
    EXPECT_NE(blocked.err.find(clip.string() + ": error: "), std::string::npos) << blocked.err;
    EXPECT_EQ(blocked.out, "");
    EXPECT_TRUE(files_in(out.path()).empty()) << "nothing runs";

    // Goes to the very front of the list, so that it can be taken off again with a single erase
    // before the dry run.
    args.insert(args.begin(), "--force");
    const test::CliRun forced = compress(args);
    EXPECT_EQ(forced.exit_code, 0) << forced.err;
    EXPECT_EQ(files_in(out.path()).size(), 2u);
    // Without --json and without a terminal: one result line per file, no bar.
    EXPECT_NE(forced.out.find("[1/2] " + clip.string() + ": done -> "), std::string::npos) << forced.out;
    EXPECT_NE(forced.out.find("[2/2] " + clip.string() + ": done -> "), std::string::npos) << forced.out;
    // A progress bar would return to the start of its line with '\r' to redraw itself.
    EXPECT_EQ(forced.err.find('\r'), std::string::npos);

    // A dry run reports the errors and exits as the run would.
    args.erase(args.begin());
    // With --force gone the errors count again, and the exit status is 3 as for the blocked run.
    // Unlike that run, this one prints a report for each input.
    args.insert(args.begin(), {"--dry-run", "--json"});
    const test::CliRun dry = compress(args);
    EXPECT_EQ(dry.exit_code, 3);
    const auto reports = test::json_lines(dry.out);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0]["validation"]["errors"].empty());
}

TEST_F(CliCompress, BatchStopsAtTheFirstFailure) {
    // The broken file sits between two good ones: the first shows that earlier results are kept,
    // the last would add a third ending if the batch went on.
    const test::CliRun run =
        compress({"--json", "--force", "--set", "target_size=none", clip.string(), broken.string(), clip.string()});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const auto jobs = jobs_in(test::json_lines(run.out));
    ASSERT_EQ(jobs.size(), 2u) << "the third file is never started";
    EXPECT_EQ(jobs[0].ending["event"], "done");
    EXPECT_EQ(jobs[1].ending["event"], "failed");
    // A failed job carries only its error; the sizes and paths of a finished one are absent, not
    // null.
    EXPECT_EQ(keys_of(jobs[1].ending), (std::vector<std::string>{"event", "error"}));
    EXPECT_NE(jobs[1].ending["error"].get<std::string>().find("FFmpeg exited with code"), std::string::npos);
    EXPECT_EQ(files_in(out.path()), (std::vector<std::filesystem::path>{out / "clip (1).mp4"}))
        << "the failed job leaves no output behind";
}

TEST_F(CliCompress, BatchWithKeepGoingCompressesTheRest) {
    // The broken file comes first this time, so a "done" for the second proves that the batch went
    // on past a failure.
    const test::CliRun run = compress({"--json", "--keep-going", "--force", "--set", "target_size=none",
                                       broken.string(), clip.string()});
    EXPECT_EQ(run.exit_code, 1) << "a failure still shows in the exit status";
    const auto jobs = jobs_in(test::json_lines(run.out));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].ending["event"], "failed");
    EXPECT_EQ(jobs[1].ending["event"], "done");
    EXPECT_TRUE(std::filesystem::exists(jobs[1].ending["output"].get<std::string>()));
}

TEST_F(CliCompress, EditsApplyOnTopOfTheOpenedFile) {
    // --hide fps stands before --set fps here, and the group still ends up hidden: setting a value
    // later does not bring it back.
    const test::CliRun run = compress({"--dry-run", "--json", "--set", "trim_in=0.2", "--cut", "0.4-0.6", "--hide",
                                       "fps", "--set", "fps=60 FPS", "--set", "mute_audio=true", clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json job = Json::parse(run.out)["job"];
    EXPECT_EQ(job["start"], 0.2);
    EXPECT_EQ(job["end"], job["media"]["duration_secs"]) << "the trim end the probe set stays";
    // The cut's two times become a start and an end in seconds, and the first cut gets the id 1.
    EXPECT_EQ(job["cuts"], Json::parse(R"([{"id":1,"start":0.4,"end":0.6}])"));
    EXPECT_TRUE(job["fps"].is_null()) << "a hidden group takes its neutral value";
    EXPECT_EQ(job["mute_audio"], true);
}

TEST_F(CliCompress, AFileWithoutAudioIsMutedWhenOpened) {
    // Nothing on the command line mentions muting, so the value can come only from the probed
    // file. The suite's clip, which has audio, gives false in the first dry run test.
    test::ClipShape silent_shape;
    silent_shape.audio = test::TestAudio::None;
    const auto no_audio = test::make_video(out.path(), "no audio.mp4", silent_shape);
    const test::CliRun run = compress({"--dry-run", "--json", no_audio.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["job"]["mute_audio"], true);
}

}  // namespace
}  // namespace vantrel
