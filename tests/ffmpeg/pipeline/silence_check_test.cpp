#include "ffmpeg/pipeline/silence_check.h"

#include <gtest/gtest.h>

#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using test::TempDir;

TEST(MaxVolumeDb, ReadsTheFirstUsableReport) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"[Parsed_volumedetect_0 @ 0x55d] mean_volume: -91.0 dB\n[Parsed_volumedetect_0 @ 0x55d] max_volume: -91.0 dB\n",
         -91.0},
        {"max_volume: -17.7 dB\r\nmax_volume: -80.0 dB\r\n", -17.7},
        {"max_volume:\t 0.0 dB", 0.0},
        {"max_volume: nan dB\nmax_volume: -3.5 dB\n", -3.5},  // an unreadable value is passed over
        {"max_volume: -inf dB\n", std::nullopt},
        {"max_volume:\nmax_volume:   \n", std::nullopt},
        {"mean_volume: -20.0 dB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(max_volume_db(c.text), c.expected) << c.text;
}

test::ClipShape clip_with(test::TestAudio audio) {
    test::ClipShape shape;
    shape.audio = audio;
    return shape;
}

TEST(AudioIsSilent, MeasuresTheRealTrack) {
    TempDir dir;
    const auto silent = test::make_video(dir.path(), "silent.mp4", clip_with(test::TestAudio::Silence));
    const auto tone = test::make_video(dir.path(), "tone.mp4", clip_with(test::TestAudio::Tone));
    const auto mute = test::make_video(dir.path(), "mute.mp4", clip_with(test::TestAudio::None));
    EXPECT_TRUE(audio_is_silent(test::system_ffmpeg(), silent));
    EXPECT_FALSE(audio_is_silent(test::system_ffmpeg(), tone));
    EXPECT_FALSE(audio_is_silent(test::system_ffmpeg(), mute));  // no report at all
    EXPECT_FALSE(audio_is_silent(dir / "no-ffmpeg", silent));
}

}  // namespace
}  // namespace vantrel
