/*
 * Checks how mpv property changes, told apart by a numeric id, are stored in a PlayerState, and
 * how playback_status turns that state into what is shown. Tests either feed changes through
 * apply() or set fields directly, then look at the result. The frame rate has the most rules: the
 * output rate wins, the container's rate fills in for it, and 30 is the value when neither is
 * known.
 */
#include "mpv/player_state.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// The name is a dummy because the id passed beside it selects the field.
mpv_event_property change(mpv_format format, void* data) { return {"ignored", format, data}; }

class PlayerStateTest : public ::testing::Test {
protected:
    void apply(std::uint64_t id, mpv_format format, void* data) { apply_property_change(state, id, change(format, data)); }

    PlayerState state;
};

TEST_F(PlayerStateTest, ObservedValuesLandInTheirFields) {
    int flag = 1;
    double time = 12.5, duration = 60.0, vf_fps = 23.976, container = 25.0;
    std::int64_t width = 1280, height = 720;
    const char* video = "h264";
    const char* audio = "aac";
    const char* hwdec = "vaapi";

    apply(1, MPV_FORMAT_FLAG, &flag);
    apply(2, MPV_FORMAT_DOUBLE, &time);
    apply(3, MPV_FORMAT_DOUBLE, &duration);
    apply(4, MPV_FORMAT_DOUBLE, &vf_fps);
    apply(5, MPV_FORMAT_DOUBLE, &container);
    apply(6, MPV_FORMAT_INT64, &width);
    apply(7, MPV_FORMAT_INT64, &height);
    // For MPV_FORMAT_STRING the data points to a char pointer, not to the characters, hence the
    // address of the variable.
    apply(8, MPV_FORMAT_STRING, &video);
    apply(9, MPV_FORMAT_STRING, &audio);
    apply(10, MPV_FORMAT_STRING, &hwdec);

    EXPECT_TRUE(state.observed.paused);
    EXPECT_EQ(state.observed.time_pos, 12.5);
    EXPECT_EQ(state.observed.duration, 60.0);
    EXPECT_EQ(state.observed.fps, 23.976) << "the output rate is kept over the container's";
    EXPECT_EQ(state.container_fps, 25.0);
    EXPECT_EQ(state.observed.width, 1280);
    EXPECT_EQ(state.observed.height, 720);
    EXPECT_EQ(state.observed.video_codec, "h264");
    EXPECT_EQ(state.observed.audio_codec_name, "aac");
    EXPECT_EQ(state.observed.hwdec_current, "vaapi");
}

TEST_F(PlayerStateTest, UnexpectedFormatsMissingDataAndSmallRatesAreIgnored) {
    state.observed.time_pos = 3.0;
    state.observed.width = 640;
    state.observed.video_codec = "vp9";
    std::int64_t integer = 7;
    double number = 99.0, tiny_rate = 0.05;
    const char* null_text = nullptr;

    // Id 2 expects a double and id 6 an int64. Reading the bytes as the wrong type would give a
    // meaningless number, so the format is checked before the data is used.
    apply(2, MPV_FORMAT_INT64, &integer);
    apply(6, MPV_FORMAT_DOUBLE, &number);
    apply(2, MPV_FORMAT_DOUBLE, nullptr);
    apply(2, MPV_FORMAT_NONE, &number);
    apply(8, MPV_FORMAT_STRING, &null_text);
    // A rate of 0.05 counts as unknown: fps stays 0.0 and container_fps keeps its default of 30.0.
    apply(4, MPV_FORMAT_DOUBLE, &tiny_rate);
    apply(5, MPV_FORMAT_DOUBLE, &tiny_rate);
    apply(42, MPV_FORMAT_DOUBLE, &number);

    EXPECT_EQ(state.observed.time_pos, 3.0);
    EXPECT_EQ(state.observed.width, 640);
    EXPECT_EQ(state.observed.video_codec, "vp9");
    EXPECT_EQ(state.observed.fps, 0.0);
    EXPECT_EQ(state.container_fps, 30.0);
}

TEST_F(PlayerStateTest, ContainerRateFillsInUntilTheOutputRateIsKnown) {
    double container = 50.0, vf_fps = 24.0, later_container = 60.0;
    apply(5, MPV_FORMAT_DOUBLE, &container);
    EXPECT_EQ(state.observed.fps, 50.0);
    apply(4, MPV_FORMAT_DOUBLE, &vf_fps);
    // Once the output rate has arrived, a later container rate is still stored in container_fps
    // but no longer copied into fps.
    apply(5, MPV_FORMAT_DOUBLE, &later_container);
    EXPECT_EQ(state.observed.fps, 24.0);
    EXPECT_EQ(state.container_fps, 60.0);
}

TEST_F(PlayerStateTest, TextsAreMadeValidUtf8) {
    // The literal is split because a hex escape takes in every hex digit that follows, so
    // "\xff264" would be read as one escape. The bad byte is replaced by U+FFFD, which is EF BF BD
    // in UTF-8.
    const char* broken = "h\xff" "264";
    apply(8, MPV_FORMAT_STRING, &broken);
    EXPECT_EQ(state.observed.video_codec, "h\xEF\xBF\xBD" "264");
}

TEST_F(PlayerStateTest, StatusIsEmptyWithoutAFile) {
    state.observed.time_pos = 4.0;
    state.observed.paused = true;
    state.observed.video_codec = "h264";
    // has_file is still false, so values left in observed do not show.
    EXPECT_EQ(playback_status(state), PlaybackStatus{});
}

TEST_F(PlayerStateTest, StatusFallsBackToTheContainerRateOfAtLeast30) {
    state.has_file = true;
    state.observed.time_pos = 4.0;
    state.observed.duration = 8.0;
    state.observed.width = 320;
    state.observed.height = 240;
    state.observed.paused = true;
    state.observed.audio_codec_name = "opus";

    // With no output rate, 24 is raised to 30 and 60 is kept. The minimum does not apply to a
    // known output rate: 23.976 passes unchanged.
    state.container_fps = 24.0;
    EXPECT_EQ(playback_status(state), (PlaybackStatus{"", "opus", "", 4.0, 8.0, 30.0, 320, 240, true}));
    state.container_fps = 60.0;
    EXPECT_EQ(playback_status(state).fps, 60.0);
    state.observed.fps = 23.976;
    EXPECT_EQ(playback_status(state).fps, 23.976);
}

TEST_F(PlayerStateTest, ResetClearsPlaybackButNotTheSettingsState) {
    state.observed.video_codec = "h264";
    state.observed.time_pos = 5.0;
    state.observed.fps = 25.0;
    state.container_fps = 25.0;
    state.observed.paused = true;
    // The crop and the flips are settings of the preview rather than facts about one file, so they
    // must outlive a reset.
    state.software_crop = CropPixels{2, 2, 0, 0};
    state.flip_horizontal = true;

    reset_playback_fields(state);

    EXPECT_EQ(state.observed.video_codec, "");
    EXPECT_EQ(state.observed.time_pos, 0.0);
    EXPECT_EQ(state.observed.fps, 0.0);
    EXPECT_EQ(state.container_fps, 30.0);
    EXPECT_FALSE(state.observed.paused);
    EXPECT_TRUE(state.software_crop.has_value());
    EXPECT_TRUE(state.flip_horizontal);
}

}  // namespace
}  // namespace vantrel
