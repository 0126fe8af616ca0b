/*
 * Checks how the base name of an output file is chosen: the typed text, trimmed, when its box is
 * visible and not blank, and otherwise the input's stem with " (1)" appended. The last test looks
 * at the stem by itself, which is absent for a path that names no file; the derived name then
 * falls back to "compressed".
 */
#include "settings/output_base_name.h"

#include <string>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(OutputBaseName, TypedNameWhenShownAndNotBlank) {
    CompressionSettings settings;
    VisibleSettings visible;
    settings.output_name_text = "  my clip  ";
    EXPECT_EQ(output_base_name(settings, visible, "/videos/holiday.mp4"), "my clip");

    // Typed text is trimmed at its ends and otherwise kept, so ".old" is not cut off as an
    // extension.
    settings.output_name_text = "holiday (1).old";
    EXPECT_EQ(output_base_name(settings, visible, "/videos/holiday.mp4"), "holiday (1).old");

    // The bytes C2 A0 are a no-break space in UTF-8, so blankness is decided by Unicode white
    // space and not by ASCII alone.
    settings.output_name_text = " \t\xC2\xA0";
    EXPECT_EQ(output_base_name(settings, visible, "/videos/holiday.mp4"), "holiday (1)");

    settings.output_name_text = "my clip";
    visible.output_filename = false;
    EXPECT_EQ(output_base_name(settings, visible, "/videos/holiday.mp4"), "holiday (1)");
}

TEST(OutputBaseName, DerivedFromTheInputStem) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"/videos/holiday.mp4", "holiday (1)"},
        {"clip.MP4", "clip (1)"},
        {"/a/archive.tar.gz", "archive.tar (1)"},
        {"/a/noext", "noext (1)"},
        {"/a/.profile", ".profile (1)"},
        {"/a/.hidden.mkv", ".hidden (1)"},
        {"/a/name.", "name (1)"},
        {"/a/..foo", ". (1)"},
        {"/a/b.mp4/", "b (1)"},
        {"/a/.", "a (1)"},
        {"/a/..", "compressed (1)"},
        {"..", "compressed (1)"},
        {"/", "compressed (1)"},
        {"", "compressed (1)"},
        {"/a/caf\xE9.mp4", "caf\xEF\xBF\xBD (1)"},  // not UTF-8: replaced for display
        {"/a/caf\xC3\xA9 \xF0\x9F\x8E\xAC.webm", "caf\xC3\xA9 \xF0\x9F\x8E\xAC (1)"},
    };
    const CompressionSettings settings;
    const VisibleSettings visible;
    for (const auto& c : cases) {
        EXPECT_EQ(output_base_name(settings, visible, c.input), c.expected) << "input: \"" << c.input << "\"";
    }
}

TEST(FileStemText, NoneOnlyWhenThePathNamesNoFile) {
    EXPECT_EQ(file_stem_text("/videos/holiday.final.mp4"), "holiday.final");
    EXPECT_EQ(file_stem_text("/videos/.mp4"), ".mp4");
    // The last dot splits the name, so "..." has the stem ".." while ".." itself means the parent
    // folder.
    EXPECT_EQ(file_stem_text("/videos/..."), "..");
    EXPECT_EQ(file_stem_text("/videos/.."), std::nullopt);
    EXPECT_EQ(file_stem_text("."), std::nullopt);
    EXPECT_EQ(file_stem_text("/"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
