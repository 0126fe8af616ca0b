/*
 * Checks how a name typed by a user becomes a free path in the output folder. The base is first
 * cleaned of characters and device names that file systems refuse, then joined with a number and
 * an extension and shortened to 255 bytes, and then tried against the folder until a name is free.
 * The cleaning and naming tests work on strings alone, while the path tests fill a temporary
 * folder with taken names. The path functions look but do not create, so the same call gives the
 * same answer until a file appears.
 */
#include "ffmpeg/pipeline/output_path.h"

#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

TEST(CleanOutputBase, TableOfNames) {
    // Ten characters over the limit of 160. The padded row below shows the order of steps: two
    // spaces, 160 x and "yy" come out as 160 x, whereas cutting before trimming would leave 158.
    const std::string long_name(170, 'x');
    const std::string cut_name(160, 'x');
    // 161 two-byte characters: the cut counts characters, not bytes.
    std::string accents;
    for (int i = 0; i < 161; ++i) accents += "\xC3\xA9";
    // Forbidden characters turn into one underscore apiece, while control characters vanish.
    // Device names match in either case and up to the first dot, so "Con.backup" is caught but
    // "console" and "com10" are not. A name with nothing left becomes "compressed", and a byte
    // that is not valid UTF-8 becomes the replacement character. Some literals are split because a
    // hex escape would swallow a following d or f as another digit.
    const struct {
        std::string base;
        std::string expected;
    } cases[] = {
        {"holiday (1)", "holiday (1)"},
        {"a/b", "a_b"},
        {"q\"*/:<>?\\|q", "q_________q"},
        {"con", "_con"},
        {"CON", "_CON"},
        {"Con.backup", "_Con.backup"},
        {"nul", "_nul"},
        {"aux", "_aux"},
        {"prn", "_prn"},
        {"com1", "_com1"},
        {"LPT9.x", "_LPT9.x"},
        {"com0", "com0"},
        {"com10", "com10"},
        {"console", "console"},
        {"my con", "my con"},
        {"  . clip . ", "clip"},
        {"...clip...", "clip"},
        {"\xC2\xA0\xE3\x80\x80wide\xE2\x80\x83", "wide"},  // no-break, ideographic and em spaces
        {"a\tb\nc\x7F" "d", "abcd"},
        {"e\xC2\x85" "f\xC2\x9F" "g\xC2\xA0h", "efg\xC2\xA0h"},  // C1 controls go, a no-break space inside stays
        {" \t\x01", "compressed"},
        {"", "compressed"},
        {".", "compressed"},
        {"..", "compressed"},
        {"...", "compressed"},
        {" . . ", "compressed"},
        {"caf\xE9", "caf\xEF\xBF\xBD"},
        {"\xF0\x9F\x8E\xAC movie", "\xF0\x9F\x8E\xAC movie"},
        {long_name, cut_name},
        {accents, accents.substr(0, 320)},
        {"  " + cut_name + "yy", cut_name},
        {"\x01:con", "_con"},  // the device check sees the cleaned name
    };
    for (const auto& c : cases) EXPECT_EQ(clean_output_base(c.base), c.expected) << "base: \"" << c.base << "\"";
}

TEST(CleanOutputBase, CutAfterTrimmingMayEndInADot) {
    // Trimming comes before the cut, so a dot at position 160 stays.
    const std::string base = std::string(159, 'x') + ".tail";
    // The base has 164 characters, and the first 160 are the 159 x and the dot.
    EXPECT_EQ(clean_output_base(base), std::string(159, 'x') + ".");
}

// File systems allow 255 bytes per name: the base is cut on a character
// boundary, before the parts in parentheses it ends with.
TEST(CandidateName, FitsIn255BytesCutOnACharacterBoundary) {
    std::string japanese;  // 83 characters of three bytes each
    for (int i = 0; i < 83; ++i) japanese += "\xE3\x81\x82";
    // Takes whole characters by counting three bytes for each, so the expected names never end in
    // half a character.
    const auto characters = [&](int count) { return japanese.substr(0, static_cast<std::size_t>(count) * 3); };
    // A group of 23 bytes is not kept the way "(1)" and "(audio)" are. It is cut off with the rest
    // of the base, leaving 251 x and ".mp4", which make 255 bytes.
    const std::string long_user_words = " (" + std::string(20, 'w') + ")";
    const struct {
        std::string base;
        std::string extension;
        // 0 means no number, 1 to 9999 give " (n)", and 10000 stands for the "_out" suffix. The
        // number takes part in the length: with 9999 the base keeps 80 characters, as 240 + 4 + 7
        // + 4 = 255.
        int number;
        std::string expected;
    } cases[] = {
        {"clip", "mp4", 0, "clip.mp4"},
        {"clip (1)", "mp4", 7, "clip (1) (7).mp4"},
        {"clip", "mp4", 10000, "clip_out.mp4"},
        {japanese, "mp4", 0, japanese + ".mp4"},                                  // 253 bytes fit
        {japanese, "mp4", 1, characters(82) + " (1).mp4"},                        // 254
        {japanese + " (1)", "mp4", 0, characters(82) + " (1).mp4"},              // the window's default name
        {japanese + " (1)", "mp4", 9999, characters(80) + " (1) (9999).mp4"},    // 255
        {japanese + " (1)", "mp4", 10000, characters(81) + " (1)_out.mp4"},      // 255
        {japanese + " (1) (audio)", "mp3", 0, characters(79) + " (1) (audio).mp3"},
        {std::string(300, 'x') + long_user_words, "mp4", 0, std::string(251, 'x') + ".mp4"},
        {"\xF0\x9F\x8E\xAC" + std::string(250, 'y'), "webm", 0, "\xF0\x9F\x8E\xAC" + std::string(246, 'y') + ".webm"},
        {std::string(250, 'y') + "\xF0\x9F\x8E\xAC", "webm", 0, std::string(250, 'y') + ".webm"},
    };
    for (const auto& c : cases) {
        const std::string name = candidate_name(c.base, c.extension, c.number);
        EXPECT_EQ(name, c.expected) << c.base.size() << " bytes, number " << c.number;
        EXPECT_LE(name.size(), 255u);
    }
}

TEST(OutputPath, FreeNameIsUsedAsIs) {
    TempDir dir;
    EXPECT_EQ(output_path(dir.path(), "clip", "mp4"), dir / "clip.mp4");
    // The base passes through the cleaning first, so a slash cannot lead into a subfolder.
    EXPECT_EQ(output_path(dir.path(), "a/b", "webm"), dir / "a_b.webm");
    EXPECT_EQ(output_path(dir.path(), "con", "mp4"), dir / "_con.mp4");
    EXPECT_EQ(output_path(dir.path(), "", "gif"), dir / "compressed.gif");
    EXPECT_TRUE(fs::is_empty(dir.path())) << "output_path creates nothing";
}

TEST(OutputPath, TakenNamesAreNumbered) {
    TempDir dir;
    write_file(dir / "clip (1).mp4", "x");
    EXPECT_EQ(output_path(dir.path(), "clip (1)", "mp4"), dir / "clip (1) (1).mp4");

    write_file(dir / "clip (1) (1).mp4", "x");
    // A directory blocks a name just as a file does.
    fs::create_directory(dir / "clip (1) (2).mp4");
    // A check that follows links would call this name free, since the target does not exist, and
    // would return number 3.
    fs::create_symlink(dir / "nowhere", dir / "clip (1) (3).mp4");  // dangling links count as taken
    EXPECT_EQ(output_path(dir.path(), "clip (1)", "mp4"), dir / "clip (1) (4).mp4");

    // Other extensions do not collide.
    EXPECT_EQ(output_path(dir.path(), "clip (1)", "mp3"), dir / "clip (1).mp3");
    EXPECT_EQ(companion_audio_path(dir.path(), "clip (1)"), dir / "clip (1) (audio).mp3");
    // The companion is numbered after its "(audio)" suffix, independently of the video's number.
    write_file(dir / "clip (1) (audio).mp3", "x");
    EXPECT_EQ(companion_audio_path(dir.path(), "clip (1)"), dir / "clip (1) (audio) (1).mp3");
}

TEST(OutputPath, AllNumbersTakenFallsBackToOutSuffix) {
    TempDir dir;
    write_file(dir / "busy.mp4", "");
    // With the plain name this makes 10000 taken names, which uses up the whole numbered range.
    for (int n = 1; n <= 9999; ++n) write_file(dir / fmt::format("busy ({}).mp4", n), "");
    EXPECT_EQ(output_path(dir.path(), "busy", "mp4"), dir / "busy_out.mp4");

    // Freeing the last number shows that 9999 itself is still tried before the suffix.
    fs::remove(dir / "busy (9999).mp4");
    EXPECT_EQ(output_path(dir.path(), "busy", "mp4"), dir / "busy (9999).mp4");
}

}  // namespace
}  // namespace vantrel
