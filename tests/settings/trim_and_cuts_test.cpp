/*
 * Checks how add_cut, remove_cut and kept_length work on one CompressionSettings, which holds the
 * trim range, the list of cuts and the counter that hands out cut ids. Adding runs through a table
 * of playheads and ranges, then through id handling and refusal. The removal and length tests
 * share a helper that sets a range of 2 s to 8 s.
 */
#include "settings/trim_and_cuts.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

struct CutCase {
    const char* what;
    double trim_in;
    double trim_out;
    double playhead;
    double duration;
    double start;
    double end;
};

TEST(AddCut, SegmentAroundThePlayhead) {
    // Segments stay 0.1 s from the range edges. Playhead 0 shifts the full 5 s to 0.1..5.1, while
    // playhead 100 keeps its start at 100 - 2.5 = 97.5 and loses its tail at 99.9. A 0.3 s range
    // gives up the end gap. A trim_out of 0.0 means the end of the input.
    const CutCase cases[] = {
        {"middle, 5 s cap", 0.0, 0.0, 50.0, 100.0, 47.5, 52.5},
        {"near the start", 0.0, 0.0, 0.0, 100.0, 0.1, 5.1},
        {"near the end", 0.0, 0.0, 100.0, 100.0, 97.5, 99.9},
        {"short input, 0.5 s floor", 0.0, 0.0, 1.0, 2.0, 0.75, 1.25},
        {"inside the trim range", 10.0, 20.0, 19.9, 100.0, 19.3, 19.9},
        {"trim out past the end", 0.0, 150.0, 50.0, 100.0, 47.5, 52.5},
        {"trim out at 0.1 means the end", 0.0, 0.1, 50.0, 100.0, 47.5, 52.5},
        {"range too small for the gaps", 0.0, 0.0, 0.1, 0.3, 0.1, 0.3},
    };
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.trim_in = c.trim_in;
        settings.trim_out = c.trim_out;
        ASSERT_TRUE(add_cut(settings, c.playhead, c.duration)) << c.what;
        ASSERT_EQ(settings.cuts.size(), 1u) << c.what;
        EXPECT_EQ(settings.cuts[0].id, 1u) << c.what;
        EXPECT_NEAR(settings.cuts[0].start, c.start, 1e-9) << c.what;
        EXPECT_NEAR(settings.cuts[0].end, c.end, 1e-9) << c.what;
        EXPECT_EQ(settings.next_cut_id, 2u) << c.what;
    }
}

TEST(AddCut, IdsComeFromAGrowingCounter) {
    CompressionSettings settings;
    settings.next_cut_id = 7;
    // With id 3 in the list and the counter at 7, an id derived from the list would be 4 and fail
    // the check.
    settings.cuts = {{3, 1.0, 2.0}};
    ASSERT_TRUE(add_cut(settings, 20.0, 100.0));
    ASSERT_TRUE(add_cut(settings, 20.0, 100.0));  // overlapping cuts are allowed
    ASSERT_EQ(settings.cuts.size(), 3u);
    EXPECT_EQ(settings.cuts[1].id, 7u);
    EXPECT_EQ(settings.cuts[2].id, 8u);
    EXPECT_EQ(settings.cuts[1].start, settings.cuts[2].start);
    EXPECT_EQ(settings.next_cut_id, 9u);
}

TEST(AddCut, NothingChangesWithoutASegment) {
    CompressionSettings settings;
    const CompressionSettings before = settings;
    EXPECT_FALSE(add_cut(settings, std::numeric_limits<double>::quiet_NaN(), 100.0));
    EXPECT_EQ(settings, before);
}

CompressionSettings trimmed_with_cuts(std::vector<CutSegment> cuts) {
    CompressionSettings settings;
    settings.trim_in = 2.0;
    settings.trim_out = 8.0;
    settings.cuts = std::move(cuts);
    return settings;
}

TEST(RemoveCut, KeepsTheOthersInOrder) {
    CompressionSettings settings = trimmed_with_cuts({{4, 2.5, 3.0}, {5, 4.0, 4.5}, {6, 6.0, 7.0}});
    remove_cut(settings, 5);
    EXPECT_EQ(settings.cuts, (std::vector<CutSegment>{{4, 2.5, 3.0}, {6, 6.0, 7.0}}));
    remove_cut(settings, 99);
    EXPECT_EQ(settings.cuts.size(), 2u);
    EXPECT_EQ(settings.next_cut_id, 1u);  // ids are never given again
}

TEST(KeptLength, TheRangeLessItsCutsAndNeverBelowNothing) {
    // Cut 2 ends before it starts and counts as zero instead of adding 1 s back: 6.0 - 0.5 - 1.25
    // = 4.25.
    EXPECT_DOUBLE_EQ(kept_length(trimmed_with_cuts({{1, 3.0, 3.5}, {2, 5.0, 4.0}, {3, 6.0, 7.25}})),
                     6.0 - 0.5 - 1.25);
    // Cuts covering the whole range: nothing, not a negative length.
    EXPECT_DOUBLE_EQ(kept_length(trimmed_with_cuts({{1, 1.0, 9.0}, {2, 2.0, 8.0}})), 0.0);
}

}  // namespace
}  // namespace vantrel
