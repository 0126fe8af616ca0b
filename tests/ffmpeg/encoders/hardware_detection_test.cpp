#include "ffmpeg/encoders/hardware_detection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ffmpeg/tools/tool_processes.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using test::write_file;

// An encoder listing laid out as "ffmpeg -hide_banner -encoders" prints it.
std::string encoder_listing(const std::vector<std::string>& names) {
    // The libx264 line is there even when no names are given, so the case without hardware is
    // still a filled listing and not an empty text.
    std::string text =
        "Encoders:\n"
        " V..... = Video\n"
        " A..... = Audio\n"
        " ------\n"
        " V....D libx264              libx264 H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10 (codec h264)\n";
    // Pads the name to a column of 21: "h264_nvenc" has 10 characters and gets 11 spaces. Names
    // must not be longer than 21, since the unsigned subtraction would wrap to a huge count.
    for (const auto& name : names) text += " V....D " + name + std::string(21 - name.size(), ' ') + "hardware encoder\n";
    return text;
}

// Gives the arguments the form of one line in the call log, with single spaces between them, so a
// whole command compares as one string.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& arg : args) text += (text.empty() ? "" : " ") + arg;
    return text;
}

// The stand-in FFmpeg of a machine with graphics adapters, in its own folder.
class FakeFfmpeg : public ::testing::Test {
protected:
    // Each test gets its own copy, because the script files and the call log lie beside the
    // program. A shared copy would mix the calls of different tests.
    void SetUp() override {
        std::filesystem::copy_file(std::filesystem::path(VANTREL_BINARY_DIR) / "test_helpers" / "fake_ffmpeg_encoders",
                                   program());
    }

    std::filesystem::path program() const { return dir / "fake_ffmpeg_encoders"; }

    // `behaviour`: lines "<encoder> works|hangs"; other listed encoders fail.
    void prepare(const std::vector<std::string>& listed, std::string_view behaviour) const {
        // Both files take the program's name plus an ending and must be in place before the
        // program is run.
        write_file(dir / "fake_ffmpeg_encoders.list", encoder_listing(listed));
        write_file(dir / "fake_ffmpeg_encoders.behaviour", behaviour);
    }

    // Returns one line per run of the program, in the order of the runs. If it never ran there is
    // no file, the first read fails and the list is empty.
    std::vector<std::string> calls() const {
        std::ifstream in(dir / "fake_ffmpeg_encoders.calls");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempDir dir;
};

TEST_F(FakeFfmpeg, OnlyListedEncodersThatPassTheTestEncodeAreAvailable) {
    prepare({"h264_amf", "hevc_nvenc", "h264_qsv", "av1_qsv"}, "h264_amf works\nhevc_nvenc works\nh264_nvenc works\n");

    HardwareEncoders expected;
    expected.h264_amf = true;    // listed, works
    expected.hevc_nvenc = true;  // listed, works
    // h264_qsv and av1_qsv are listed but fail; h264_nvenc would work but is not listed.
    EXPECT_EQ(detect_hardware_encoders(program()), expected);

    // One listing, then one test encode per listed hardware encoder, in field order.
    const std::vector<std::string> expected_calls = {
        "-hide_banner -encoders",        joined(test_encode_args("h264_amf")),
        joined(test_encode_args("h264_qsv")), joined(test_encode_args("hevc_nvenc")),
        joined(test_encode_args("av1_qsv")),
    };
    // hevc_nvenc is listed second but tried third, after h264_qsv, so the order comes from the
    // flags and not from the listing. The missing h264_nvenc line shows that an unlisted encoder
    // costs no run.
    EXPECT_EQ(calls(), expected_calls);
}

// Both the listing and the behaviour are built from the table, so a new entry is covered without
// an edit.
TEST_F(FakeFfmpeg, EveryListedEncoderThatWorksIsFound) {
    std::vector<std::string> all;
    std::string behaviour;
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) {
        all.emplace_back(entry.name);
        behaviour += std::string(entry.name) + " works\n";
    }
    prepare(all, behaviour);

    HardwareEncoders expected;
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) expected.*entry.flag = true;
    EXPECT_EQ(detect_hardware_encoders(program()), expected);
}

// h264_nvenc is scripted to work, so nothing but its absence from the listing can keep the flag
// off.
TEST_F(FakeFfmpeg, NoHardwareListedMeansNoTestEncodes) {
    prepare({}, "h264_nvenc works\n");
    EXPECT_EQ(detect_hardware_encoders(program()), HardwareEncoders{});
    EXPECT_EQ(calls(), std::vector<std::string>{"-hide_banner -encoders"});
}

// h264_nvenc is tried first, so its run has to be ended at the 300 ms limit before h264_amf gets
// its turn.
TEST_F(FakeFfmpeg, HangingTestEncodeIsCutOffAndDetectionGoesOn) {
    prepare({"h264_nvenc", "h264_amf"}, "h264_nvenc hangs\nh264_amf works\n");

    const auto started = std::chrono::steady_clock::now();
    const auto found = detect_hardware_encoders(program(), 300ms);
    // The bound is far above the limit on purpose: it tells a cut-off run from an endless one
    // without failing on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);

    HardwareEncoders expected;
    expected.h264_amf = true;
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(test_encode_succeeds(program(), "h264_nvenc", 300ms));
}

TEST_F(FakeFfmpeg, DetectionThreadPostsItsResultOnceAndEnds) {
    prepare({"h264_qsv", "hevc_qsv"}, "h264_qsv works\n");
    auto receiver = start_hardware_detection(program());

    HardwareEncoders expected;
    expected.h264_qsv = true;
    EXPECT_EQ(receiver.receive_for(60s), expected);
    // An empty receive alone could also be a time-out; together with is_closed it shows that the
    // thread ended without a second result.
    EXPECT_EQ(receiver.receive_for(60s), std::nullopt);
    EXPECT_TRUE(receiver.is_closed());
}

// A program that cannot be started gives the same all-false set as a machine without hardware, and
// the thread still posts it. A receiver waiting for the one result is therefore not left hanging.
TEST(HardwareDetection, MissingProgramFindsNothingAndStillPostsOnce) {
    TempDir dir;
    EXPECT_EQ(detect_hardware_encoders(dir / "ffmpeg"), HardwareEncoders{});

    auto receiver = start_hardware_detection(dir / "ffmpeg");
    EXPECT_EQ(receiver.receive_for(60s), HardwareEncoders{});
    EXPECT_EQ(receiver.receive_for(60s), std::nullopt);
    EXPECT_TRUE(receiver.is_closed());
}

// The path exists here, so a check for existence alone would let it through; the failure has to
// come from trying to run it.
TEST(HardwareDetection, FolderInPlaceOfTheProgramFindsNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir / "ffmpeg");
    EXPECT_EQ(detect_hardware_encoders(dir / "ffmpeg"), HardwareEncoders{});
}

TEST(ListedHardwareEncoders, PlainSubstringAnywhereInTheOutput) {
    // Names inside descriptions count too, and bytes that are not UTF-8 do not
    // hide a name next to them.
    const std::string output = std::string("\xff\xfe h264_nvenc\xc3 x\n") +
                               " V....D vp8_vaapi   VP8 (see also hevc_amf)\n"
                               "av1_qsvX\n";
    // h264_nvenc stands next to invalid bytes, hevc_amf inside another encoder's description, and
    // av1_qsv has a letter right behind it. All three count; vp8_vaapi has no flag and leaves no
    // trace.
    HardwareEncoders expected;
    expected.h264_nvenc = true;
    expected.hevc_amf = true;
    expected.av1_qsv = true;
    EXPECT_EQ(listed_hardware_encoders(output), expected);

    EXPECT_EQ(listed_hardware_encoders(""), HardwareEncoders{});
    // The match is exact in case and separators: upper case, a hyphen or a space in place of the
    // underscore finds nothing.
    EXPECT_EQ(listed_hardware_encoders("H264_NVENC h264-amf h264 qsv"), HardwareEncoders{});
}

// This machine's FFmpeg lists NVENC and QSV encoders but has no graphics
// adapter to run them.
TEST(SystemFfmpeg, ListedHardwareEncodersFailTheTestEncode) {
    const auto ffmpeg = test::system_ffmpeg();

    const auto listing = run_hidden(ffmpeg, {"-hide_banner", "-encoders"});
    ASSERT_TRUE(listing) << listing.error();
    const auto listed = listed_hardware_encoders(listing->stdout_bytes);
    ASSERT_TRUE(listed.h264_nvenc) << "the name check alone would offer NVENC";
    ASSERT_TRUE(listed.h264_qsv);

    // The same program that listed both names ends with no flag set, so it is the test encode that
    // turns them down.
    EXPECT_EQ(detect_hardware_encoders(ffmpeg), HardwareEncoders{});
}

TEST(SystemFfmpeg, TestEncodeCommandWorksWithASoftwareEncoder) {
    // Proves that a failing hardware test encode fails for the encoder, not
    // for the command line around it.
    const auto ffmpeg = test::system_ffmpeg();
    EXPECT_TRUE(test_encode_succeeds(ffmpeg, "libx264", HARDWARE_DETECTION_RUN_LIMIT));
    EXPECT_TRUE(test_encode_succeeds(ffmpeg, "mpeg4", HARDWARE_DETECTION_RUN_LIMIT));
    // An encoder that cannot run here and a name FFmpeg does not know give the same plain false.
    EXPECT_FALSE(test_encode_succeeds(ffmpeg, "h264_nvenc", HARDWARE_DETECTION_RUN_LIMIT));
    EXPECT_FALSE(test_encode_succeeds(ffmpeg, "no_such_encoder", HARDWARE_DETECTION_RUN_LIMIT));
}

}  // namespace
}  // namespace vantrel
