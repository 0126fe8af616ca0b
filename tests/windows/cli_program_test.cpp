// vantrel-cli.exe as a Windows user runs it: the Windows builds of FFmpeg and
// ffprobe in its libs folder, file names in any script, and the program
// killed outright.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "cli/json_output.h"
#include "ffmpeg/tools/tool_processes.h"
#include "support/cli_program.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "utf8_text.h"
#include "windows/console_child.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
    return found;
}

// What ffprobe.exe says of a finished output.
Json described(const fs::path& file) {
    const auto run = run_hidden(test::system_ffprobe(), {"-v", "error", "-print_format", "json", "-show_format",
                                                         "-show_streams", path_to_utf8(file)});
    EXPECT_TRUE(run && run->exit_code == 0) << (run ? run->stderr_bytes : run.error());
    return run ? Json::parse(run->stdout_bytes) : Json();
}

class CliProgram : public testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(CliProgram, ProbeAndEncodersUseTheToolsInLibs) {
    const auto clip = test::make_video(dir.path(), "clip.mp4", test::ClipShape{.video_codec = "libx264", .audio_codec = "aac"});
    const test::CliRun probe = test::run_cli_program({"probe", path_to_utf8(clip)});
    ASSERT_EQ(probe.exit_code, 0) << probe.err;
    const Json media = Json::parse(probe.out);
    EXPECT_EQ(media["path"], path_to_utf8(clip));
    EXPECT_EQ(media["video_codec"], "h264");
    EXPECT_EQ(media["width"], 160);
    EXPECT_EQ(media["height"], 120);
    EXPECT_NEAR(media["duration_secs"].get<double>(), 1.0, 0.1);
    EXPECT_EQ(media["has_audio"], true);

    const test::CliRun encoders = test::run_cli_program({"encoders"});
    ASSERT_EQ(encoders.exit_code, 0) << encoders.err;
    // No graphics card answers under wine: every hardware encoder is refused.
    EXPECT_EQ(Json::parse(encoders.out), hardware_encoders_json(HardwareEncoders{}));
}

// Names in several scripts, with blanks and a leading dash, for the input,
// the output folder and the output, through the whole two-pass encode.
TEST_F(CliProgram, CompressesToASizeTargetWithNamesInAnyScript) {
    const fs::path folder = dir / path_from_utf8("Ördner mit Leerzeichen 日本");
    fs::create_directories(folder);
    const auto clip = test::make_video(
        folder, "-Ünïcödé clip Ελλάδα.mp4",
        test::ClipShape{.width = 320, .height = 240, .seconds = 4.0, .video_codec = "libx264", .audio_codec = "aac"});
    const fs::path out = dir / path_from_utf8("Ausgabe — 出力");

    // 0.1 MB for 4 s takes the two-pass plan; +25 dB needs the hard clip.
    const test::CliRun run = test::run_cli_program(
        {"compress", "--json", "--hw-encoders", "none", "--out-dir", path_to_utf8(out), "--set", "target_size=0", "--set",
         "custom_target_text=0.1", "--set", "volume_mode=Decibel", "--set", "volume_db=25", "--",
         path_to_utf8(clip)});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const auto events = test::json_lines(run.out);
    ASSERT_FALSE(events.empty());
    const Json& done = events.back();
    ASSERT_EQ(done["event"], "done") << done;

    const fs::path output = out / path_from_utf8("-Ünïcödé clip Ελλάδα (1).mp4");
    EXPECT_EQ(done["output"], path_to_utf8(output));
    EXPECT_EQ(files_in(out), std::vector<fs::path>{output});
    EXPECT_LE(fs::file_size(output), 0.1 * 1024 * 1024 * 1.05);
    const Json probed = described(output);
    EXPECT_NEAR(std::stod(probed["format"]["duration"].get<std::string>()), 4.0, 0.2);
    EXPECT_EQ(probed["streams"][0]["codec_name"], "h264");
    EXPECT_EQ(probed["streams"][1]["codec_name"], "aac");
}

// The ffmpeg.exe in libs is FFmpeg 4.1, older than the commands' words: a
// dry run shows each command as that FFmpeg gets it.
TEST_F(CliProgram, DryRunShowsTheCommandsInTheWordsOfTheFoundFfmpeg) {
    const auto clip = test::make_video(dir.path(), "clip.mp4",
                                       test::ClipShape{.seconds = 4.0, .video_codec = "libx264", .audio_codec = "aac"});
    const test::CliRun run = test::run_cli_program(
        {"compress", "--dry-run", "--json", "--hw-encoders", "none", "--set", "target_size=0", "--set",
         "custom_target_text=0.1", "--set", "volume_mode=Decibel", "--set", "volume_db=25", path_to_utf8(clip)});
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const Json report = Json::parse(run.out);
    ASSERT_EQ(report["failure"], nullptr) << report;
    const std::string commands = report["commands"].dump();
    EXPECT_NE(commands.find(R"("-vsync","cfr")"), std::string::npos) << commands;
    EXPECT_NE(commands.find("aeval="), std::string::npos) << commands;
    EXPECT_EQ(commands.find("-fps_mode"), std::string::npos) << commands;
    EXPECT_EQ(commands.find("asoftclip"), std::string::npos) << commands;
}

// Ctrl-C is tested from a terminal: ctrl_c_under_wine.sh.

// Killed outright, vantrel-cli.exe cannot clean up, yet no encoder it started
// runs on. Under wine FFmpeg also ends when its progress pipe breaks, so this
// holds even without the job object; WindowsPlatform.TiedChildEndsWithTheKilledProgram
// shows the job ending a child that writes nothing.
TEST_F(CliProgram, KilledProgramTakesItsEncoderAlong) {
    const auto clip = test::make_video(
        dir.path(), "long clip.mp4",
        test::ClipShape{.width = 640, .height = 480, .seconds = 60.0, .audio = test::TestAudio::None, .video_codec = "mpeg4", .audio_codec = ""});
    test::ConsoleChild cli(test::cli_program(), {"compress", "--json", "--hw-encoders", "none", "--out-dir", path_to_utf8(dir / "out"),
                                                 path_to_utf8(clip)});
    ASSERT_TRUE(cli.wait_for_output("\"progress\"", 120s)) << cli.output();
    const auto encoder = cli.child_named(L"ffmpeg.exe");
    ASSERT_TRUE(encoder);
    cli.terminate();
    EXPECT_TRUE(test::process_ended(*encoder, 30s)) << "ffmpeg.exe outlived vantrel-cli.exe";
}

}  // namespace
}  // namespace vantrel
