// Taking a probe result in: which results belong to the current input, the
// initial trim range, the mute default and the auto-start.
#include "job_control/probe_acceptance.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

// The fields not set here keep their defaults, so two descriptions differ only in what a test
// passes or changes.
MediaInfo described(const char* path, double duration, bool has_audio) {
    MediaInfo info;
    info.path = path;
    info.file_name = std::filesystem::path(path).filename().string();
    info.duration_secs = duration;
    info.has_audio = has_audio;
    info.width = 320;
    info.height = 240;
    return info;
}

std::vector<CutSegment> two_cuts() { return {{1, 2.0, 3.0}, {2, 5.0, 6.0}}; }

// trim_in and trim_out are the settings before the result arrives, duration is what the probe
// found, and reset tells whether the range should be replaced.
struct TrimCase {
    const char* name;
    double trim_in;
    double trim_out;
    double duration;
    bool reset;
};

void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class InitialTrimRange : public testing::TestWithParam<TrimCase> {};

TEST_P(InitialTrimRange, SetOnlyWhenTheUserHasNotSetOne) {
    const TrimCase& c = GetParam();
    // The provisional description has the same path and no duration yet, so the result counts as
    // current and the trim rule is reached.
    std::optional<MediaInfo> media = described("/videos/clip.mp4", 0.0, true);
    CompressionSettings settings;
    settings.trim_in = c.trim_in;
    settings.trim_out = c.trim_out;
    settings.cuts = two_cuts();
    settings.next_cut_id = 3;

    const ProbeResult probed{"/videos/clip.mp4", described("/videos/clip.mp4", c.duration, true), false};
    const auto accepted = accept_probe_result(media, settings, probed, false);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->trim_range_reset, c.reset);
    // A reset gives the whole file, 0 to the probed duration, and drops the cuts; otherwise range
    // and cuts stay together as they were.
    if (c.reset) {
        EXPECT_EQ(settings.trim_in, 0.0);
        EXPECT_EQ(settings.trim_out, c.duration);
        EXPECT_TRUE(settings.cuts.empty());
    } else {
        EXPECT_EQ(settings.trim_in, c.trim_in);
        EXPECT_EQ(settings.trim_out, c.trim_out);
        EXPECT_EQ(settings.cuts, two_cuts());
    }
    EXPECT_EQ(settings.next_cut_id, 3u);  // ids are never reused
    EXPECT_EQ(media->duration_secs, c.duration);
}

// The limits themselves still count as unset: in 0.01 with out 0.1 becomes 0 to 12.5, while out
// 0.11 is kept. One value set is enough, as with in 2.0 and out 0. Without a duration there is no
// range to give, so the untouched zeros and the cuts stay.
INSTANTIATE_TEST_SUITE_P(
    ProbeAcceptance, InitialTrimRange,
    testing::Values(TrimCase{"Untouched", 0.0, 0.0, 12.5, true},
                    TrimCase{"AtTheUnsetLimits", 0.01, 0.1, 12.5, true},
                    TrimCase{"OutAlreadySet", 0.0, 5.0, 12.5, false},
                    TrimCase{"OutJustAboveTheLimit", 0.0, 0.11, 12.5, false},
                    TrimCase{"InAlreadySet", 2.0, 0.0, 12.5, false},
                    TrimCase{"NoDuration", 0.0, 0.0, 0.0, false}),
    [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

struct MuteCase {
    const char* name;
    const char* path;
    bool has_audio;
    bool is_image;
    bool is_gif;
    bool muted_before;
    bool muted_after;
};

void PrintTo(const MuteCase& c, std::ostream* out) { *out << c.name; }

class MuteDefault : public testing::TestWithParam<MuteCase> {};

TEST_P(MuteDefault, FollowsTheNewInputWhateverThePreviousFileHad) {
    const MuteCase& c = GetParam();
    // Says there is audio in every case, so the expected values can only come from the probed
    // description.
    std::optional<MediaInfo> media = described(c.path, 0.0, true);
    MediaInfo info = described(c.path, 5.0, c.has_audio);
    info.is_image = c.is_image;
    info.is_gif = c.is_gif;
    CompressionSettings settings;
    settings.mute_audio = c.muted_before;

    ASSERT_TRUE(accept_probe_result(media, settings, ProbeResult{c.path, info, false}, false));
    EXPECT_EQ(settings.mute_audio, c.muted_after);
}

// A still image and a GIF are muted, the GIF even with has_audio true. The last case goes from
// muted to unmuted: the flag is set both ways, so a mute left by a silent file does not carry over
// to one with sound.
INSTANTIATE_TEST_SUITE_P(
    ProbeAcceptance, MuteDefault,
    testing::Values(MuteCase{"StillImage", "/p/photo.png", false, true, false, false, true},
                    MuteCase{"GifEvenWithAudio", "/p/anim.gif", true, false, true, false, true},
                    MuteCase{"VideoWithoutAudio", "/p/silent.mp4", false, false, false, false, true},
                    MuteCase{"VideoWithAudio", "/p/talk.mp4", true, false, false, true, false}),
    [](const testing::TestParamInfo<MuteCase>& info) { return std::string(info.param.name); });

struct AutoStartCase {
    bool auto_start;
    bool compressing;
    bool start;
};

// Runs through all four combinations; the result is accepted in each, and a running job only holds
// back the start.
TEST(ProbeAcceptance, AutoStartsOnlyWhenAskedAndNoJobRuns) {
    for (const AutoStartCase c : {AutoStartCase{true, false, true}, AutoStartCase{true, true, false},
                                  AutoStartCase{false, false, false}, AutoStartCase{false, true, false}}) {
        std::optional<MediaInfo> media = described("/v/a.mp4", 0.0, true);
        CompressionSettings settings;
        const auto accepted = accept_probe_result(
            media, settings, ProbeResult{"/v/a.mp4", described("/v/a.mp4", 3.0, true), c.auto_start}, c.compressing);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->start_compression, c.start)
            << "auto_start " << c.auto_start << ", compressing " << c.compressing;
    }
}

// has_audio goes from true to false while the codec and frame rate are filled in, so keeping any
// of the old values in these fields would not pass.
TEST(ProbeAcceptance, ReplacesTheProvisionalDescription) {
    std::optional<MediaInfo> media = described("/videos/clip.mp4", 0.0, true);
    MediaInfo probed = described("/videos/clip.mp4", 9.0, false);
    probed.video_codec = "hevc";
    probed.fps = 29.97;
    CompressionSettings settings;
    ASSERT_TRUE(accept_probe_result(media, settings, ProbeResult{"/videos/clip.mp4", probed, false}, false));
    EXPECT_EQ(media, probed);
}

TEST(ProbeAcceptance, PathsCompareByComponents) {
    // std::filesystem::path equality takes "//" as one separator but keeps "." as a component, so
    // a plain == would call these two paths different and the result would be dropped.
    std::optional<MediaInfo> media = described("/videos//holiday/./clip.mp4", 0.0, true);
    CompressionSettings settings;
    const ProbeResult probed{"/videos/holiday/clip.mp4", described("/videos/holiday/clip.mp4", 4.0, true), false};
    EXPECT_TRUE(accept_probe_result(media, settings, probed, false));
    EXPECT_EQ(settings.trim_out, 4.0);
}

TEST(ProbeAcceptance, AStaleResultIsDroppedWithoutAnyChange) {
    // The user opened newer.mp4 while older.mp4 was still being probed.
    std::optional<MediaInfo> media = described("/videos/newer.mp4", 0.0, true);
    const std::optional<MediaInfo> media_before = media;
    CompressionSettings settings;
    settings.mute_audio = false;
    const CompressionSettings settings_before = settings;
    // Each part would leave a trace if it were taken in: 30 seconds would set the trim range, the
    // lack of audio would mute, and the last flag asks for an auto-start.
    const ProbeResult stale{"/videos/older.mp4", described("/videos/older.mp4", 30.0, false), true};

    EXPECT_FALSE(is_current_probe_result(media, stale));
    EXPECT_FALSE(accept_probe_result(media, settings, stale, false));
    EXPECT_EQ(media, media_before);
    EXPECT_EQ(settings, settings_before);

    // With no input loaded no result is current, and the call must not fill the empty optional.
    std::optional<MediaInfo> nothing_loaded;
    EXPECT_FALSE(accept_probe_result(nothing_loaded, settings, stale, false));
    EXPECT_FALSE(nothing_loaded);
    EXPECT_EQ(settings, settings_before);
}

}  // namespace
}  // namespace vantrel
