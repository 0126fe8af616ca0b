// Ctrl-C during a long encode: the program stops FFmpeg, removes what it had
// written and exits with 130.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "ffmpeg/tools/tool_processes.h"
#include "support/child_processes.h"
#include "platform/pipe_line_reader.h"
#include "support/cli_program.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using Json = nlohmann::ordered_json;
using test::processes_mentioning;

TEST(CliCancel, InterruptStopsFfmpegAndLeavesNoOutput) {
    const test::TempHome home;
    const test::TempDir out;
    test::ClipShape shape;
    shape.seconds = 4.0;
    const auto clip = test::make_video(home.path(), "clip.mp4", shape);

    // Upscaled to 1080p at quarter speed: far longer than the test waits.
    auto child = spawn_hidden(test::cli_program(),
                              {"compress", "--json", "--hw-encoders", "none", "--out-dir", out.path().string(), "--set",
                               "target_size=none", "--set", "resolution=Custom", "--set", "custom_width_text=1920",
                               "--set", "custom_height_text=1080", "--set", "speed=0.25x", clip.string()});
    ASSERT_TRUE(child.has_value()) << child.error();

    PipeLineReader lines(child->stdout_pipe());
    std::vector<Json> events;
    while (auto line = lines.next_line()) {
        events.push_back(Json::parse(*line));
        const Json& event = events.back();
        if (event["event"] == "progress" && event["status"] == "Encoding (libx264)..." &&
            event["fraction"].get<double>() > 0.0) {
            break;
        }
    }
    ASSERT_FALSE(events.empty());
    ASSERT_EQ(events.back()["status"], "Encoding (libx264)...") << "the encode ended before it could be cancelled";
    // Only FFmpeg's command line names the file it writes, which takes the
    // output's name when finished; the program's names the folder.
    const std::string output = (out / ".vantrel-").string();
    ASSERT_FALSE(processes_mentioning(output).empty()) << "FFmpeg is writing the output";

    ASSERT_EQ(::kill(static_cast<pid_t>(child->id()), SIGINT), 0);
    while (auto line = lines.next_line()) events.push_back(Json::parse(*line));
    const auto exit_code = child->wait();
    ASSERT_TRUE(exit_code.has_value()) << exit_code.error();

    EXPECT_EQ(*exit_code, 130);
    EXPECT_EQ(events.back(), Json::parse(R"({"event":"cancelled"})"));
    EXPECT_TRUE(processes_mentioning(output).empty()) << "no FFmpeg outlives the program";
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << "the unfinished output is removed";
}

}  // namespace
}  // namespace vantrel
