/*
 * Checks how the words an FFmpeg build lists decide the arguments it is given.
 * dialect_from_listings turns the text of the option and filter listings into flags, and
 * ffmpeg_dialect gets the same kind of value for a program on disk. in_dialect then rewrites a
 * command line written for current FFmpeg, while unsupported_ffmpeg returns a message when a
 * needed word has no listed substitute. The two OLD_ listings feed the parsing, rewriting and
 * support checks alike, so changing a line in them affects all three.
 */
#include "ffmpeg/tools/ffmpeg_dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/media_generator.h"

namespace vantrel {
namespace {

// Lines as FFmpeg 4.1 prints them: no -fps_mode, no asoftclip.
constexpr std::string_view OLD_OPTIONS =
    "Advanced options:\n"
    "-progress url        write program-readable progress information\n"
    "-vsync               video sync method\n"
    "-async               audio sync method\n";
constexpr std::string_view OLD_FILTERS =
    "Filters:\n"
    "  T.. = Timeline support\n"
    " ... acopy             A->A       Copy the input audio unchanged to the output.\n"
    " T.. aeval             A->A       Filter audio signal according to a specified expression.\n";

TEST(FfmpegDialect, ComesFromTheListings) {
    struct Case {
        const char* label;
        std::string_view options;
        std::string_view filters;
        FfmpegDialect expected;
    };
    // In the "old" row the two false flags are fps_mode and asoftclip, the words its listings
    // lack. Empty listings give all false, which is not the default FfmpegDialect{}.
    const std::vector<Case> cases = {
        {"old", OLD_OPTIONS, OLD_FILTERS, {false, true, true, false, true}},
        {"nothing listed", "", "", {false, false, false, false, false}},
        // A word inside a description or a longer name does not count.
        {"mentions only",
         "-vsyncx   other\n-r rate  uses -fps_mode like -progress\n",
         " ... asoftclipper  A->A  names aeval\n",
         {false, false, false, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(dialect_from_listings(c.options, c.filters), c.expected) << c.label;
}

// Linux: Debian's FFmpeg 5.1. Windows: the 2018 build beside the tests,
// which has -vsync and aeval but neither -fps_mode nor asoftclip.
TEST(FfmpegDialect, OfTheFfmpegAtHand) {
#ifdef _WIN32
    EXPECT_EQ(ffmpeg_dialect(test::system_ffmpeg(), nullptr), (FfmpegDialect{false, true, true, false, true}));
#else
    EXPECT_EQ(ffmpeg_dialect(test::system_ffmpeg(), nullptr), FfmpegDialect{});
#endif
    // One that cannot be asked is taken as current: its runs show what is wrong.
    EXPECT_EQ(ffmpeg_dialect("/nonexistent/ffmpeg", nullptr), FfmpegDialect{});
}

TEST(FfmpegDialect, OlderWordsReplaceTheCurrentOnes) {
    // The output name holds the same text as the filter, so replacing it in every argument would
    // change where the result is written.
    const std::vector<std::string> current = {"-i", "in.mp4", "-af", "volume=25.0dB,asoftclip=type=hard",
                                              "-fps_mode", "cfr", "out asoftclip=type=hard.mp4"};
    EXPECT_EQ(in_dialect(current, FfmpegDialect{}), current);
    const FfmpegDialect old = dialect_from_listings(OLD_OPTIONS, OLD_FILTERS);
    // Only the option name changes before "cfr", and volume=25.0dB stays ahead of the new filter.
    // The single quotes keep the commas inside clip() from being read as separators between
    // filters.
    EXPECT_EQ(in_dialect(current, old),
              (std::vector<std::string>{"-i", "in.mp4", "-af",
                                        "volume=25.0dB,aeval=exprs='clip(val(ch),-1,1)':c=same", "-vsync", "cfr",
                                        "out asoftclip=type=hard.mp4"}));
}

TEST(FfmpegDialect, TooOldOnlyWithoutAnEquivalent) {
    EXPECT_EQ(unsupported_ffmpeg(FfmpegDialect{}), std::nullopt);
    EXPECT_EQ(unsupported_ffmpeg(dialect_from_listings(OLD_OPTIONS, OLD_FILTERS)), std::nullopt);
    FfmpegDialect no_sync;
    // Both must be off: the old listings lack -fps_mode too, yet pass because -vsync is there.
    no_sync.fps_mode = no_sync.vsync = false;
    EXPECT_EQ(unsupported_ffmpeg(no_sync),
              "This FFmpeg is too old for Vantrel: it lacks the -fps_mode and -vsync options. Use FFmpeg 4.1 or "
              "newer.");
    FfmpegDialect no_progress;
    // Unlike the other two cases, one missing word is enough here.
    no_progress.progress = false;
    // With value_or(""), a missing message fails this check, since the search of an empty string
    // finds nothing.
    EXPECT_NE(unsupported_ffmpeg(no_progress).value_or("").find("-progress"), std::string::npos);
    FfmpegDialect no_clip;
    no_clip.asoftclip = no_clip.aeval = false;
    EXPECT_NE(unsupported_ffmpeg(no_clip).value_or("").find("asoftclip and aeval"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
