/*
 * Checks how pictographs above U+FFFF are exchanged for private-use characters the toolkit can
 * hold, in whole labels and in the PICTOGRAPHS table.
 */
#include "ui/look/pictographs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantrel {
namespace {

struct Case {
    std::string text;
    std::string expected;
};

TEST(ToImguiText, ReplacesEachPictographByItsStandIn) {
    const Case cases[] = {
        {"📂 Show File", "\uE004 Show File"},
        {"🔊", "\uE000"},
        {"🔇", "\uE001"},
        {"🎬  Video Settings", "\uE002  Video Settings"},
        {"🎨  Color & Visuals", "\uE003  Color & Visuals"},
        {"📚 Batch Queue (3 files)", "\uE005 Batch Queue (3 files)"},
        {"🔒🔒", "\uE006\uE006"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_imgui_text(c.text), c.expected) << c.text;
}

TEST(ToImguiText, LeavesEverythingElseAsItIs) {
    const std::string cases[] = {
        "",
        "Compress Now",
        "⬆ Update v2.1.0",           // symbols below U+FFFF are drawn directly
        "✓ Successfully Compressed!",
        "😀 not one of ours",          // another pictograph: untouched
        "\xF0\x9F\x93",               // a pictograph cut short
        "\xF0 bad \xFF bytes",        // not UTF-8 at all
        "Grüße – 1 × 2 → 3 · 4°",
    };
    // The comparison is by bytes, so malformed input must keep its length: the three bytes of the
    // pictograph cut short stay three, with no replacement character put in.
    for (const auto& text : cases) EXPECT_EQ(to_imgui_text(text), text) << text;
}

TEST(Pictographs, StandInsAreDistinctAndPrivateUse) {
    std::set<char32_t> stand_ins;
    for (const auto& pictograph : PICTOGRAPHS) {
        EXPECT_GT(pictograph.code_point, 0xFFFFu);
        EXPECT_GE(pictograph.stand_in, 0xE000u);
        EXPECT_LE(pictograph.stand_in, 0xF8FFu);
        stand_ins.insert(pictograph.stand_in);
    }
    EXPECT_EQ(stand_ins.size(), PICTOGRAPHS.size());
}

}  // namespace
}  // namespace vantrel
