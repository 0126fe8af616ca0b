// The probe with the real ffprobe on generated media, and its thread.
#include "ffmpeg/probing/probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::write_file;

// Used both to cut the clip at a byte offset and to read the argument log of the fake program.
std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One set of media for the whole suite: generating it is the slow part.
class ProbeMedia : public testing::Test {
protected:
    // Runs before the first test of a suite. ProbeAwkwardNames inherits it and shares the static
    // members, so the clip is generated again for that suite, after the teardown of the one before
    // has cleared them.
    static void SetUpTestSuite() {
        media_dir = new TempDir();
        mp4 = test::make_mp4_with_audio(media_dir->path(), "clip.mp4");
    }
    static void TearDownTestSuite() {
        delete media_dir;
        media_dir = nullptr;
    }

    // Calls probe_media directly, without a thread, so the result is ready on return.
    ProbeResult probe(const std::filesystem::path& path, bool auto_start = false) const {
        return probe_media(path, test::system_ffprobe(), auto_start);
    }

    static inline TempDir* media_dir = nullptr;
    // Shared by the tests of a suite, so it must not be changed or removed. A test that needs a
    // renamed or damaged clip writes one into dir, which is new for each test.
    static inline std::filesystem::path mp4;
    TempDir dir;
};

TEST_F(ProbeMedia, Mp4WithAudio) {
    const ProbeResult result = probe(mp4, true);
    EXPECT_EQ(result.path, mp4);
    // auto_start has no effect on the description; it is only handed back with the result.
    EXPECT_TRUE(result.auto_start);

    const MediaInfo& info = result.info;
    EXPECT_EQ(info.path, mp4);
    EXPECT_EQ(info.file_name, "clip.mp4");
    EXPECT_EQ(info.video_codec, "h264");
    EXPECT_EQ(info.audio_codec, "aac");
    EXPECT_EQ(info.width, 160u);
    EXPECT_EQ(info.height, 120u);
    EXPECT_DOUBLE_EQ(info.fps, 25.0);
    EXPECT_NEAR(info.duration_secs, 1.0, 0.1);
    EXPECT_EQ(info.size_bytes, std::filesystem::file_size(mp4));
    // ffprobe's overall bitrate is the file's bits over its duration.
    EXPECT_NEAR(info.bitrate_kbps, static_cast<double>(info.size_bytes) * 8.0 / (info.duration_secs * 1000.0), 1.0);
    EXPECT_TRUE(info.has_audio);
    EXPECT_FALSE(info.is_image);
    EXPECT_FALSE(info.is_gif);
}

// The rate of 30 is the default for a file without a video stream, not something ffprobe reported.
TEST_F(ProbeMedia, AudioOnly) {
    const auto path = test::make_audio_only(dir.path(), "tone.m4a");
    const MediaInfo info = probe(path).info;
    EXPECT_TRUE(info.has_audio);
    EXPECT_EQ(info.audio_codec, "aac");
    EXPECT_EQ(info.video_codec, "");
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_DOUBLE_EQ(info.fps, 30.0);
    EXPECT_NEAR(info.duration_secs, 1.0, 0.1);
    EXPECT_GT(info.bitrate_kbps, 0.0);
}

// The cover is a video stream with a width, so it fills the picture fields just as a film would.
TEST_F(ProbeMedia, Mp3IsDescribedWithItsCoverPicture) {
    const auto path = test::make_mp3_with_cover(dir.path(), "song.mp3", 64, 48);
    const MediaInfo info = probe(path).info;
    EXPECT_TRUE(info.has_audio);
    EXPECT_EQ(info.audio_codec, "mp3");
    EXPECT_EQ(info.video_codec, "png");
    EXPECT_EQ(info.width, 64u);
    EXPECT_EQ(info.height, 48u);
    EXPECT_DOUBLE_EQ(info.fps, 30.0);  // a cover has no usable rate
}

// Unlike a still image, a GIF goes through ffprobe, which is where its codec, rate and duration
// come from. The flag comes from the name.
TEST_F(ProbeMedia, GifInUpperCaseIsProbedAsAGif) {
    const auto path = test::make_gif(dir.path(), "ANIM.GIF", 80, 60);
    const MediaInfo info = probe(path).info;
    EXPECT_TRUE(info.is_gif);
    EXPECT_FALSE(info.is_image);
    EXPECT_FALSE(info.has_audio);
    EXPECT_EQ(info.video_codec, "gif");
    EXPECT_EQ(info.width, 80u);
    EXPECT_EQ(info.height, 60u);
    EXPECT_DOUBLE_EQ(info.fps, 10.0);
    EXPECT_NEAR(info.duration_secs, 1.0, 0.15);
}

TEST_F(ProbeMedia, TransportStream) {
    const auto path = test::make_ts(dir.path(), "clip.ts");
    const MediaInfo info = probe(path).info;
    EXPECT_EQ(info.video_codec, "h264");
    EXPECT_EQ(info.audio_codec, "aac");
    EXPECT_EQ(info.width, 160u);
    EXPECT_DOUBLE_EQ(info.fps, 25.0);
    EXPECT_TRUE(info.has_audio);
}

TEST_F(ProbeMedia, StillImageIsDescribedFromItsHeaderWithoutFfprobe) {
    const auto path = test::make_image(dir.path(), "Photo.PNG", 45, 21);
    // A path that cannot run shows that ffprobe is not needed.
    const ProbeResult result = probe_media(path, dir / "no-such-ffprobe", false);
    // Probing an image ends in the same description that was available beforehand, so the arrival
    // of the result changes nothing for it.
    EXPECT_EQ(result.info, provisional_media_info(path));
    EXPECT_TRUE(result.info.is_image);
    EXPECT_EQ(result.info.width, 45u);
    EXPECT_EQ(result.info.height, 21u);
    EXPECT_DOUBLE_EQ(result.info.duration_secs, 5.0);
    EXPECT_FALSE(result.info.has_audio);
    EXPECT_EQ(result.info.size_bytes, std::filesystem::file_size(path));
}

struct NameCase {
    const char* label;
    std::string name;
    // The name to show. It differs from the name on disk only in the invalid_utf8 case, where a
    // byte is replaced for display while the file is still opened by its real name.
    std::string file_name;
};

// WithParamInterface is used instead of TestWithParam because ProbeMedia already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class ProbeAwkwardNames : public ProbeMedia, public testing::WithParamInterface<NameCase> {};

// The real ffprobe has to open the file, so a name that is split, expanded or altered on the way
// would end in the default description, with an empty codec and a width of 0.
TEST_P(ProbeAwkwardNames, ReachFfprobeAsOneArgument) {
    const auto path = dir / GetParam().name;
    std::filesystem::copy_file(mp4, path);
    const ProbeResult result = probe(path);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(result.info.file_name, GetParam().file_name);
    EXPECT_EQ(result.info.video_codec, "h264");
    EXPECT_EQ(result.info.width, 160u);
    EXPECT_TRUE(result.info.has_audio);
}

// These names are joined to the directory, so even "-i clip.mp4" arrives as part of a longer path.
// Names that start the argument themselves are tested below.
INSTANTIATE_TEST_SUITE_P(
    Names, ProbeAwkwardNames,
    testing::Values(NameCase{"spaces", "my holiday clip.mp4", "my holiday clip.mp4"},
                    NameCase{"quotes", "it's \"quoted\".mp4", "it's \"quoted\".mp4"},
                    NameCase{"non_ascii", "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.mp4",
                             "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.mp4"},
                    NameCase{"leading_dash", "-i clip.mp4", "-i clip.mp4"},
                    NameCase{"shell_characters", "a;b $(x) `y` | & > %d.mp4", "a;b $(x) `y` | & > %d.mp4"},
                    NameCase{"invalid_utf8", "caf\xE9.mp4", "caf\xEF\xBF\xBD.mp4"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(ProbeMedia, RelativeNamesCannotPassForOptionsOrProtocols) {
    // ffprobe would read "-x.mp4" as an option and "pipe:0.mp4" as a protocol.
    std::filesystem::copy_file(mp4, dir / "-x.mp4");
    std::filesystem::copy_file(mp4, dir / "pipe:0.mp4");
    // The current directory belongs to the whole process, so it is put back right after the two
    // probes, before any check, and later tests do not run from inside dir.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const ProbeResult dash = probe("-x.mp4");
    const ProbeResult protocol = probe("pipe:0.mp4");
    std::filesystem::current_path(previous);
    for (const ProbeResult* result : {&dash, &protocol}) {
        EXPECT_EQ(result->info.width, 160u) << result->path;
        EXPECT_EQ(result->info.video_codec, "h264") << result->path;
    }
    // Whatever is done to a relative name for ffprobe's sake must not show in the result, since
    // callers compare its path with the one they asked for.
    EXPECT_EQ(dash.path, "-x.mp4") << "the path is kept as the user gave it";
}

TEST_F(ProbeMedia, BadInputEndsInTheDefaultDescription) {
    write_file(dir / "empty.mp4", "");
    write_file(dir / "text.mp4", "This is not a video.\nJust some text.\n");
    const auto whole = read_bytes(mp4);
    write_file(dir / "truncated.mp4", whole.substr(0, whole.size() / 3));
    std::filesystem::create_directory(dir / "folder.mp4");
    // The clip was valid and is removed before the probe, as when a file disappears between being
    // chosen and being read.
    const auto vanished = test::make_mp4_with_audio(dir.path(), "vanished.mp4");
    std::filesystem::remove(vanished);

    // Where ffprobe answered without finding a stream, the file is marked
    // unreadable; a folder or a file that is gone never reaches ffprobe.
    const std::pair<const char*, bool> cases[] = {
        {"empty.mp4", true}, {"text.mp4", true}, {"truncated.mp4", true}, {"folder.mp4", false}, {"vanished.mp4", false}};
    for (const auto& [name, unreadable] : cases) {
        const auto path = dir / name;
        const ProbeResult result = probe(path);
        // The whole record is compared with the default one, with only the unreadable flag set by
        // hand, so a value left over from a partly read file would fail the test.
        MediaInfo expected = default_media_info(path);
        expected.unreadable = unreadable;
        EXPECT_EQ(result.info, expected) << name;
        EXPECT_FALSE(result.info.has_audio) << name;
        EXPECT_DOUBLE_EQ(result.info.duration_secs, 0.0) << name;
        EXPECT_DOUBLE_EQ(result.info.fps, 30.0) << name;
    }
    // The default description still carries the size from the file system. The integer division is
    // the same one that cut the file.
    EXPECT_EQ(probe(dir / "truncated.mp4").info.size_bytes, whole.size() / 3);
}

// When ffprobe cannot run, nothing was learned about the file, so the default description is
// expected as it stands, without the unreadable mark set in the test above.
TEST_F(ProbeMedia, WithoutFfprobeOrWhenItCannotStartTheDefaultsApply) {
    const ProbeResult without = probe_media(mp4, std::nullopt, true);
    EXPECT_EQ(without.info, default_media_info(mp4));
    EXPECT_EQ(without.info.size_bytes, std::filesystem::file_size(mp4));
    EXPECT_EQ(without.info.file_name, "clip.mp4");
    EXPECT_TRUE(without.auto_start);

    // A folder in place of the program exists but cannot be run, which is a different failure from
    // the missing path checked next.
    std::filesystem::create_directory(dir / "ffprobe");
    EXPECT_EQ(probe_media(mp4, dir / "missing-ffprobe", false).info, default_media_info(mp4));
    EXPECT_EQ(probe_media(mp4, dir / "ffprobe", false).info, default_media_info(mp4));
}

// A copy of the fake ffprobe that prints a prepared document and exits with 1.
class FakeFfprobe : public testing::Test {
protected:
    // The program is copied into the test's own directory because its prepared output and its
    // argument log lie beside it under fixed names. Tests that run at the same time therefore do
    // not share them.
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(VANTREL_BINARY_DIR) / "test_helpers" / "fake_ffprobe",
                                   program());
    }
    std::filesystem::path program() const { return dir / "fake_ffprobe"; }
    // Must be called before the probe, and a second call replaces the earlier document.
    void prepare_output(std::string_view document) const { write_file(dir / "fake_ffprobe.stdout", document); }
    // The fake writes one argument per line.
    std::filesystem::path args_log() const { return dir / "fake_ffprobe.args"; }

    TempDir dir;
};

// The exit status does not decide: a document that can be read is used even though the program
// exits with 1. The average rate of "0/0" gives way to "60/1", and the bit rate is computed as
// 1250000 * 8 / 10000 = 1000.
TEST_F(FakeFfprobe, FailingExitWithValidJsonStillGivesAFullDescription) {
    prepare_output(R"({"streams": [{"codec_type": "video", "codec_name": "hevc", "width": 3840, "height": 2160,
                       "r_frame_rate": "60/1", "avg_frame_rate": "0/0"},
                      {"codec_type": "audio", "codec_name": "opus"}],
                       "format": {"duration": "10", "size": "1250000", "bit_rate": "N/A"}})");
    // The file has to exist, because a missing one never reaches the program. Its real size is
    // much smaller than the 1250000 in the document, which shows that ffprobe's size wins.
    const auto input = dir / "some input.mkv";
    write_file(input, "content does not matter to the fake");

    const MediaInfo info = probe_media(input, program(), false).info;
    EXPECT_EQ(info.video_codec, "hevc");
    EXPECT_EQ(info.audio_codec, "opus");
    EXPECT_EQ(info.width, 3840u);
    EXPECT_EQ(info.height, 2160u);
    EXPECT_DOUBLE_EQ(info.fps, 60.0);
    EXPECT_DOUBLE_EQ(info.duration_secs, 10.0);
    EXPECT_EQ(info.size_bytes, 1250000u);
    EXPECT_DOUBLE_EQ(info.bitrate_kbps, 1000.0);
    EXPECT_TRUE(info.has_audio);

    // The exact text fixes the options, their order and the input as the last argument. The space
    // in the input name must not split it into two lines.
    EXPECT_EQ(read_bytes(args_log()), "-v\nquiet\n-print_format\njson\n-show_format\n-show_streams\n" +
                                          input.string() + "\n");
}

// One fault makes the whole document unusable, and no part of it is kept: the repeated size must
// not set size_bytes to 1. The file is not marked unreadable either, since the fault lies in the
// answer.
TEST_F(FakeFfprobe, UnreadableOutputGivesTheDefaults) {
    const auto input = dir / "input.mp4";
    write_file(input, "12345");
    for (const char* document : {"", "not json", R"({"format": {"size": "1", "size": "2"}})",
                                 R"({"streams": [{"width": -1}]})", R"({"format": {}} trailing)"}) {
        prepare_output(document);
        EXPECT_EQ(probe_media(input, program(), false).info, default_media_info(input)) << document;
    }
}

TEST_F(FakeFfprobe, ProbeThreadWhoseReceiverIsGoneEndsWithoutRunningAnything) {
    prepare_output("{}");
    auto [sender, receiver] = make_channel<ProbeResult>();
    // Closing before the thread starts fixes the order, so the thread finds the receiver gone from
    // its first moment.
    receiver.close();
    std::thread thread = spawn_probe_thread(dir / "input.mp4", program(), false, std::move(sender));
    thread.join();
    EXPECT_FALSE(std::filesystem::exists(args_log()));
}

TEST_F(ProbeMedia, ProbeThreadSendsExactlyOneResult) {
    Receiver<ProbeResult> receiver = start_probe(mp4, test::system_ffprobe(), true);
    const auto result = receiver.receive_for(60s);
    ASSERT_TRUE(result.has_value());
    // The thread must do the same work as a direct call, so the two results are compared whole,
    // including auto_start.
    EXPECT_EQ(*result, probe(mp4, true));
    EXPECT_EQ(receiver.receive_for(10s), std::nullopt);
    // A nullopt from receive_for could also mean that the time ran out; the closed channel shows
    // that the sender is gone and no second result can come.
    EXPECT_TRUE(receiver.is_closed());
}

TEST_F(ProbeMedia, ProbeThreadFinishesWhenTheReceiverGoesAwayMidway) {
    auto [sender, receiver] = make_channel<ProbeResult>();
    std::thread thread = spawn_probe_thread(mp4, test::system_ffprobe(), false, std::move(sender));
    // How far the probe has got at this moment is not fixed. The thread must end either way,
    // whether it notices before running ffprobe or when it tries to send.
    receiver.close();
    // std::thread::join has no time limit, so it runs in a task whose future can be waited on for
    // 60 seconds. If the thread hangs, the failure is reported first, but the future's destructor
    // still waits for the task.
    auto joined = std::async(std::launch::async, [&thread] { thread.join(); });
    EXPECT_EQ(joined.wait_for(60s), std::future_status::ready) << "the probe thread did not end";
}

// Both files have the same content, so only the path and file name tell the two results apart.
TEST_F(ProbeMedia, ANewerOpeningGetsOnlyItsOwnResult) {
    const auto other = dir / "other.mp4";
    std::filesystem::copy_file(mp4, other);

    Receiver<ProbeResult> current = start_probe(mp4, test::system_ffprobe(), false);
    current = start_probe(other, test::system_ffprobe(), false);  // drops the first receiver
    const auto result = current.receive_for(60s);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(same_input_path(result->path, other));
    EXPECT_FALSE(same_input_path(result->path, mp4));
    EXPECT_EQ(result->info.file_name, "other.mp4");
    // The first probe may finish later than the second, and its result must not turn up in this
    // channel.
    EXPECT_EQ(current.receive_for(10s), std::nullopt);
}

}  // namespace
}  // namespace vantrel
