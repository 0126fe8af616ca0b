// vantrel-cli probe and encoders, run as the built program on real media.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/json_output.h"
#include "ffmpeg/probing/probe.h"
#include "support/cli_program.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

// The exit code is checked with EXPECT because gtest's ASSERT macros can't be used in a function
// that returns a value. The program's error text joins the failure message, so a failed probe
// explains itself.
Json probe_json(const std::filesystem::path& file) {
    const test::CliRun run = test::run_cli_program({"probe", file.string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return Json::parse(run.out);
}

class CliInfoCommands : public testing::Test {
protected:
    // gtest builds a new fixture for each test, so files made under this home don't reach another
    // test.
    test::TempHome home;
};

TEST_F(CliInfoCommands, ProbeDescribesAClipAsTheEngineDoes) {
    const auto clip = test::make_mp4_with_audio(home.path(), "clip.mp4");
    const Json json = probe_json(clip);

    // The engine's own probe must give the same JSON. The fixed values below are still needed,
    // because both sides go through media_info_json and would agree on a mistake in it.
    EXPECT_EQ(json, media_info_json(probe_media(clip, test::system_ffprobe(), false).info));
    EXPECT_EQ(json["path"], clip.string());
    EXPECT_EQ(json["file_name"], "clip.mp4");
    EXPECT_EQ(json["video_codec"], "h264");
    EXPECT_EQ(json["audio_codec"], "aac");
    EXPECT_EQ(json["size_bytes"], std::filesystem::file_size(clip));
    // The length may be off by 0.1 s either way, since encoded audio ends on a whole codec frame,
    // not exactly at one second.
    EXPECT_NEAR(json["duration_secs"].get<double>(), 1.0, 0.1);
    EXPECT_EQ(json["fps"], 25.0);
    EXPECT_GT(json["bitrate_kbps"].get<double>(), 0.0);
    EXPECT_EQ(json["width"], 160);
    EXPECT_EQ(json["height"], 120);
    EXPECT_EQ(json["has_audio"], true);
    EXPECT_EQ(json["is_image"], false);
    EXPECT_EQ(json["is_gif"], false);
}

TEST_F(CliInfoCommands, ProbeDescribesAStillImageWithoutFfprobe) {
    const auto image = test::make_image(home.path(), "still.png", 64, 48);
    const Json json = probe_json(image);
    EXPECT_EQ(json["is_image"], true);
    EXPECT_EQ(json["width"], 64);
    EXPECT_EQ(json["height"], 48);
    EXPECT_EQ(json["duration_secs"], 5.0);
    EXPECT_EQ(json["has_audio"], false);
    EXPECT_EQ(json["video_codec"], "");
}

// ffprobe answered that it holds no stream: the defaults, marked unreadable.
TEST_F(CliInfoCommands, ProbeOfAnUnreadableFileGivesTheDefaultDescription) {
    const auto bad = home / "broken.mp4";
    test::write_file(bad, "this is not a video");
    const Json json = probe_json(bad);
    // Only the flag differs from the defaults. probe_json has already required exit code 0, so an
    // unreadable file is a result, not a failure of the command.
    MediaInfo expected = default_media_info(bad);
    expected.unreadable = true;
    EXPECT_EQ(json, media_info_json(expected));
    // The size is still the real one: the text written above has 19 characters.
    EXPECT_EQ(json["size_bytes"], 19);
    EXPECT_EQ(json["duration_secs"], 0.0);
    EXPECT_EQ(json["fps"], 30.0);
    EXPECT_EQ(json["has_audio"], false);
}

// A typed name that starts with "-" is made absolute, so ffprobe sees a path,
// not an option; the relative name is resolved against the working folder.
TEST_F(CliInfoCommands, ProbeOfARelativeNameStartingWithADash) {
    const auto clip = test::make_mp4_with_audio(home.path(), "-clip.mp4");
    // The program runs as a child process and inherits this folder; from another one it would not
    // find the relative name.
    const test::ScopedCurrentDir in_home(home.path());
    const test::CliRun run = test::run_cli_program({"probe", "--", "-clip.mp4"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json["path"], clip.string());
    EXPECT_EQ(json["video_codec"], "h264");
}

TEST_F(CliInfoCommands, EncodersListsTheTenFlagsAllFalseWithoutAGpu) {
    const test::CliRun run = test::run_cli_program({"encoders"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const Json json = Json::parse(run.out);
    EXPECT_EQ(json, hardware_encoders_json(HardwareEncoders{}));
    EXPECT_EQ(json.size(), 10u);
}

}  // namespace
}  // namespace vantrel
