// vantrel-cli as the built program with the real FFmpeg, where other programs
// or the system interfere: killed or cut off mid-encode, two runs racing for
// one output name, an input that never answers or holds no media, a name too
// long for the file system, and a companion MP3 that cannot be written.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ffmpeg/probing/probe.h"
#include "ffmpeg/tools/tool_processes.h"
#include "platform/pipe_line_reader.h"
#include "support/child_processes.h"
#include "support/cli_program.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using test::TempDir;
using testing::HasSubstr;
using testing::IsEmpty;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
    return names;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Runs vantrel-cli to its end, but never longer than a minute: a run that
// hangs fails its test instead of the whole suite.
test::CliRun run_limited(const std::vector<std::string>& args) {
    const auto run = run_hidden(test::cli_program(), args, {.time_limit = 60s});
    if (!run) throw std::runtime_error(run.error());
    EXPECT_FALSE(run->timed_out) << "vantrel-cli " << fmt::format("{}", fmt::join(args, " ")) << " hung";
    return {run->exit_code, run->stdout_bytes, run->stderr_bytes};
}

class CliFaults : public testing::Test {
protected:
    test::TempHome home;
    TempDir media;
    TempDir out;
    TempDir temporary;
    test::ScopedEnvVar tmpdir{"TMPDIR", temporary.path().string()};
};

// Each way the run can be ended while FFmpeg encodes: the program cleans up
// and leaves no FFmpeg, no partial output and no temporary file. Killed
// outright it cannot clean up; FFmpeg still dies with it, and the next start
// removes what it left.
TEST_F(CliFaults, EndedMidEncodeLeavesNoProcessPartialOutputOrTemporaryFile) {
    test::ClipShape shape;
    shape.seconds = 4.0;
    const auto clip = test::make_video(media.path(), "clip.mp4", shape);
    const auto next_clip = test::make_video(media.path(), "next.mp4");
    const struct {
        const char* name;
        std::function<void(ChildProcess&)> end;
        int exit_code;
    } endings[] = {
        {"SIGTERM", [](ChildProcess& cli) { ::kill(static_cast<pid_t>(cli.id()), SIGTERM); }, 130},
        {"SIGHUP", [](ChildProcess& cli) { ::kill(static_cast<pid_t>(cli.id()), SIGHUP); }, 130},
        {"closed output", [](ChildProcess& cli) { cli.stdout_pipe().close(); }, 130},
        {"SIGKILL", [](ChildProcess& cli) { ::kill(static_cast<pid_t>(cli.id()), SIGKILL); }, 128 + SIGKILL},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Upscaled to 1080p at quarter speed: far longer than the test waits.
        auto cli = spawn_hidden(test::cli_program(),
                                {"compress", "--json", "--hw-encoders", "none", "--out-dir", out.path().string(),
                                 "--set", "target_size=none", "--set", "resolution=Custom", "--set",
                                 "custom_width_text=1920", "--set", "custom_height_text=1080", "--set", "speed=0.25x",
                                 clip.string()});
        ASSERT_TRUE(cli) << cli.error();
        {
            PipeLineReader lines(cli->stdout_pipe());
            bool encoding = false;
            while (!encoding) {
                const auto line = lines.next_line();
                ASSERT_TRUE(line) << "the job ended before it could be interrupted";
                const Json event = Json::parse(*line);
                encoding = event["event"] == "progress" && event["status"] == "Encoding (libx264)..." &&
                           event["fraction"].get<double>() > 0.0;
            }
        }
        // Only FFmpeg's command line names the file it writes into.
        const std::string writing = (out / ".vantrel-").string();
        ASSERT_FALSE(test::processes_mentioning(writing).empty()) << "FFmpeg is writing";

        ending.end(*cli);
        if (cli->stdout_pipe().is_open()) (void)read_to_end(cli->stdout_pipe());
        EXPECT_EQ(cli->wait(), ending.exit_code);
        EXPECT_TRUE(eventually([&] { return test::processes_mentioning(writing).empty(); }))
            << "FFmpeg outlived the program";

        if (ending.exit_code == 128 + SIGKILL) {
            EXPECT_FALSE(names_in(out.path()).empty()) << "killed outright, the run could not clean up";
            const TempDir next_out;
            const auto next = run_limited({"compress", "--hw-encoders", "none", "--out-dir", next_out.path().string(),
                                           next_clip.string()});
            EXPECT_EQ(next.exit_code, 0) << next.err;
        }
        EXPECT_THAT(names_in(out.path()), IsEmpty()) << "partial output";
        EXPECT_THAT(names_in(temporary.path()), IsEmpty()) << "temporary files";
    }
}

// Two runs on inputs with the same stem, into the same folder, at once: each
// gets its own output, and both outputs are there at the end.
TEST_F(CliFaults, TwoRunsRacingForOneNameEachWriteTheirOwn) {
    fs::create_directories(media / "a");
    fs::create_directories(media / "b");
    test::ClipShape with_tone;
    test::ClipShape silent;
    silent.audio = test::TestAudio::None;
    const auto first = test::make_video(media / "a", "clip.mp4", with_tone);
    const auto second = test::make_video(media / "b", "clip.mp4", silent);

    test::CliRun runs[2];
    {
        std::jthread a([&] {
            runs[0] = run_limited({"compress", "--json", "--hw-encoders", "none", "--out-dir", out.path().string(),
                                   first.string()});
        });
        std::jthread b([&] {
            runs[1] = run_limited({"compress", "--json", "--hw-encoders", "none", "--out-dir", out.path().string(),
                                   second.string()});
        });
    }
    std::set<std::string> outputs;
    for (const auto& run : runs) {
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const Json done = test::json_lines(run.out).back();
        ASSERT_EQ(done["event"], "done");
        outputs.insert(done["output"].get<std::string>());
    }
    EXPECT_EQ(outputs, (std::set<std::string>{(out / "clip (1).mp4").string(), (out / "clip (1) (1).mp4").string()}));
    EXPECT_EQ(names_in(out.path()), (std::set<std::string>{"clip (1).mp4", "clip (1) (1).mp4"}));
    int with_audio = 0;
    for (const auto& output : outputs)
        with_audio += probe_media(output, test::system_ffprobe(), false).info.has_audio ? 1 : 0;
    EXPECT_EQ(with_audio, 1) << "one output was written over by the other run";
}

// Nothing writes to the pipe: any reader would wait forever.
TEST_F(CliFaults, NamedPipeIsRefusedBeforeAnyToolRuns) {
    const fs::path fifo = media / "stream.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* command : {"probe", "compress"}) {
        const auto run = run_limited({command, fifo.string()});
        EXPECT_EQ(run.exit_code, 2) << command;
        EXPECT_EQ(run.err, fmt::format("vantrel-cli: not a regular file: {}\n", fifo.string())) << command;
    }
    EXPECT_THAT(names_in(out.path()), IsEmpty());
}

// A disk with clearly less room than the job is a warning before it starts;
// the job then fails on the full disk, and the failed event says so first.
TEST_F(CliFaults, SmallDiskIsWarnedOfAndAFullOneSaidFirst) {
    const test::SmallDisk disk(out / "disk", 48 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.mount_error();
    test::ClipShape shape;
    shape.width = 320;
    shape.height = 240;
    shape.seconds = 4.0;
    const fs::path clip = test::make_video(media.path(), "clip.mp4", shape);

    const auto run = run_limited({"compress", "--json", "--hw-encoders", "none", "--set", "target_size=none",
                                  "--out-dir", disk.path().string(), clip.string()});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_THAT(run.err, testing::StartsWith(fmt::format("{}: warning: Only 0.0 MB free in {}; this job may write about ",
                                                         clip.string(), disk.path().string())));
    const Json failed = test::json_lines(run.out).back();
    ASSERT_EQ(failed["event"], "failed") << run.out;
    const std::string error = failed["error"];
    EXPECT_EQ(error.substr(0, error.find('\n')), fmt::format("The disk is full: no space left in {}.", disk.path().string()));
    EXPECT_TRUE(fs::is_empty(disk.path()));
}

// The system's reason, not "no such file", for a link that points at itself.
TEST_F(CliFaults, LoopingLinkIsRefusedWithTheSystemsReason) {
    const fs::path loop = media / "loop.mp4";
    fs::create_symlink(loop, loop);
    for (const char* command : {"probe", "compress"}) {
        const auto run = run_limited({command, loop.string()});
        EXPECT_EQ(run.exit_code, 2) << command;
        EXPECT_EQ(run.err, fmt::format("vantrel-cli: cannot open {}: Too many levels of symbolic links\n", loop.string()))
            << command;
    }
    EXPECT_THAT(names_in(out.path()), IsEmpty());
}

TEST_F(CliFaults, FileWithoutMediaIsReportedBeforeAnyJob) {
    const fs::path notes = media / "notes.mp4";
    test::write_file(notes, "These are meeting notes, not a video.\n");

    const auto probed = run_limited({"probe", notes.string()});
    EXPECT_EQ(probed.exit_code, 0) << probed.err;
    EXPECT_EQ(Json::parse(probed.out)["unreadable"], true);

    for (const bool force : {false, true}) {
        std::vector<std::string> args{"compress", "--hw-encoders", "none", "--out-dir", out.path().string()};
        if (force) args.push_back("--force");
        args.push_back(notes.string());
        const auto run = run_limited(args);
        EXPECT_EQ(run.exit_code, 3) << "force " << force;
        EXPECT_EQ(run.err, fmt::format("{}: error: notes.mp4 could not be read as a video, image or audio file.\n",
                                       notes.string()));
        EXPECT_EQ(run.out, "");
    }
    EXPECT_THAT(names_in(out.path()), IsEmpty());
    EXPECT_THAT(names_in(temporary.path()), IsEmpty());
}

// A 3-second clip named with 83 Japanese characters (249 bytes): its output
// "{name} (1).mp4" would take 257.
TEST_F(CliFaults, LongNonLatinNameIsWrittenWithinTheFileSystemsLimit) {
    std::string japanese;
    for (int i = 0; i < 83; ++i) japanese += "\xE6\x98\xA0";  // 映
    test::ClipShape shape;
    shape.seconds = 3.0;
    const auto clip = test::make_video(media.path(), japanese + ".mp4", shape);
    const auto run = run_limited({"compress", "--json", "--hw-encoders", "none", "--out-dir", out.path().string(),
                                  clip.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string expected = japanese.substr(0, 82 * 3) + " (1).mp4";
    EXPECT_EQ(test::json_lines(run.out).back()["output"], (out / expected).string());
    EXPECT_EQ(names_in(out.path()), (std::set<std::string>{expected}));
}

// Every name the companion MP3 could take is in use: the video is written,
// the job is done, and the program says the audio file was not.
TEST_F(CliFaults, MissingCompanionMp3IsSaid) {
    const auto clip = test::make_mp4_with_audio(media.path(), "clip.mp4");
    test::write_file(out / "clip (1) (audio).mp3", "");
    for (int n = 1; n <= 9999; ++n) test::write_file(out / fmt::format("clip (1) (audio) ({}).mp3", n), "");
    test::write_file(out / "clip (1) (audio)_out.mp3", "");
    const std::string reason = fmt::format("No free name for clip (1) (audio).mp3 in {}", out.path().string());

    const auto text = run_limited({"compress", "--export", "separated", "--hw-encoders", "none", "--out-dir",
                                   out.path().string(), clip.string()});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    EXPECT_THAT(text.err, HasSubstr(fmt::format("{}: warning: The audio file was not written: {}\n", clip.string(),
                                                reason)));
    EXPECT_TRUE(fs::exists(out / "clip (1).mp4"));

    const auto json = run_limited({"compress", "--json", "--export", "separated", "--hw-encoders", "none",
                                   "--out-dir", out.path().string(), clip.string()});
    EXPECT_EQ(json.exit_code, 0) << json.err;
    const Json done = test::json_lines(json.out).back();
    EXPECT_EQ(done["event"], "done");
    EXPECT_EQ(done["companion"], nullptr);
    EXPECT_EQ(done["companion_error"], reason);
}

}  // namespace
}  // namespace vantrel
