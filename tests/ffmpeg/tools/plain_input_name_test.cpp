// Inputs whose names FFmpeg's image reader would take as a pattern reach the
// tools through a plain link, so that exactly the named file is read.
#include "ffmpeg/tools/plain_input_name.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ffmpeg/tools/tool_processes.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(PlainInputName, PatternLikeNamesGoThroughAPlainLinkOthersAsTheyAre) {
    // A lone percent sign is enough to count as a pattern, as "100%.mp4" shows, while round
    // brackets are not. The link keeps the extension unless that holds a pattern character itself;
    // it is empty here where no link is expected.
    const struct {
        const char* name;
        bool pattern;
        const char* link;
    } cases[] = {
        {"clip.mp4", false, ""},
        {"holiday (1).mov", false, ""},
        {"b%d.png", true, "input.png"},
        {"img%03d.jpg", true, "input.jpg"},
        {"100%.mp4", true, "input.mp4"},
        {"c*.png", true, "input.png"},
        {"what?.webp", true, "input.webp"},
        {"d[1].bmp", true, "input.bmp"},
        {"e{1,2}.gif", true, "input.gif"},
        {"odd.p*g", true, "input"},  // a pattern in the extension goes with it
    };
    for (const auto& c : cases) {
        // Both folders are new for each row, because several rows lead to the same link name, such
        // as input.png, and would otherwise meet in one folder.
        const TempDir inputs;
        const TempDir links;
        const fs::path file = inputs / c.name;
        test::write_file(file, "content");
        EXPECT_EQ(path_reads_as_pattern(file), c.pattern) << c.name;
        const auto plain = plain_input_name(file, links.path());
        ASSERT_TRUE(plain) << plain.error();
        if (!c.pattern) {
            EXPECT_EQ(*plain, file) << c.name;
            // A plain name must come back unchanged and leave nothing behind in the links folder.
            EXPECT_TRUE(fs::is_empty(links.path()));
            continue;
        }
        EXPECT_EQ(*plain, links / c.link) << c.name;
        EXPECT_TRUE(fs::is_symlink(*plain));
        // equivalent follows the link, so this proves that it leads to the very file and not to a
        // copy.
        EXPECT_TRUE(fs::equivalent(*plain, file)) << c.name;
    }
}

TEST(PlainInputName, APatternInAFolderCountsToo) {
    const TempDir inputs;
    const TempDir links;
    // The file name is plain here; the "%d" of its folder alone makes the path a pattern, since
    // the whole path is what gets read as one.
    const fs::path file = inputs / "take%d" / "clip.png";
    test::write_file(file, "content");
    EXPECT_TRUE(path_reads_as_pattern(file));
    const auto plain = plain_input_name(file, links.path());
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(*plain, links / "input.png");
}

TEST(PlainInputName, LinkThatCannotBeMadeIsAnError) {
    const TempDir inputs;
    const fs::path file = inputs / "b%d.png";
    test::write_file(file, "content");
    // The folder for the link does not exist. The failure must come back as an error, not as the
    // original path, which would be read as a pattern.
    const auto plain = plain_input_name(file, inputs / "missing folder");
    ASSERT_FALSE(plain);
    EXPECT_FALSE(plain.error().empty());
}

// The real FFmpeg reads the blue picture named "b%d.png" through the link,
// where by that name it reads the red neighbour "b1.png".
TEST(PlainInputName, FfmpegReadsTheNamedPictureNotItsNeighbour) {
    const TempDir inputs;
    const TempDir links;
    test::run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=16x16", "-frames:v", "1", "-update", "1",
                      (inputs / "b1.png").string()});
    // With -update 1 FFmpeg takes the output name literally. Without it "%d" would be numbered,
    // and the blue picture would land on the red b1.png.
    test::run_ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=16x16", "-frames:v", "1", "-update", "1",
                      (inputs / "b%d.png").string()});
    // Gives the red, green and blue bytes of the first pixel, or an empty string when the run
    // fails or writes less; callers check the size before indexing.
    const auto first_pixel = [](const fs::path& input) {
        const auto run = run_hidden(test::system_ffmpeg(), {"-v", "error", "-i", input.string(), "-frames:v", "1",
                                                            "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
        return run && run->stdout_bytes.size() >= 3 ? run->stdout_bytes.substr(0, 3) : std::string();
    };
    // First a control: read by its own name, the blue picture must come out red, or the link would
    // prove nothing.
    const std::string by_name = first_pixel(inputs / "b%d.png");
    ASSERT_EQ(by_name.size(), 3u);
    ASSERT_GT(static_cast<unsigned char>(by_name[0]), 0xF0)
        << "FFmpeg no longer takes the name as a pattern; this test shows nothing";
    const auto plain = plain_input_name(inputs / "b%d.png", links.path());
    ASSERT_TRUE(plain) << plain.error();
    const std::string pixel = first_pixel(*plain);
    ASSERT_EQ(pixel.size(), 3u);
    // Now the red byte is low and the blue one high; the limits leave room for rounding in the
    // colour conversion.
    EXPECT_LT(static_cast<unsigned char>(pixel[0]), 8);
    EXPECT_GT(static_cast<unsigned char>(pixel[2]), 0xF0);
}

}  // namespace
}  // namespace vantrel
