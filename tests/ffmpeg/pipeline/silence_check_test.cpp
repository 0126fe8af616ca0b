/*
 * Checks how a soundtrack is judged silent from the peak level that FFmpeg's volumedetect filter
 * reports. One part reads that level out of given text; the other runs FFmpeg on small generated
 * clips, over a range given in seconds. Whatever prevents a measurement, be it a missing track, a
 * missing program or a cancel, counts as not silent.
 */
#include "ffmpeg/pipeline/silence_check.h"

#include <gtest/gtest.h>

#include "support/media_generator.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

using test::TempDir;

TEST(MaxVolumeDb, ReadsTheFirstUsableReport) {
    // The first finite number after "max_volume:" wins, so -17.7 is taken over the later -80.0. A
    // mean level alone gives no result, nor does -inf.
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
    const auto whole = [](const std::filesystem::path& ffmpeg, const std::filesystem::path& input) {
        // The null pointer stands for a job without a cancel flag.
        return audio_is_silent(ffmpeg, input, 0.0, 1.0, nullptr);
    };
    EXPECT_TRUE(whole(test::system_ffmpeg(), silent));
    EXPECT_FALSE(whole(test::system_ffmpeg(), tone));
    EXPECT_FALSE(whole(test::system_ffmpeg(), mute));  // no report at all
    EXPECT_FALSE(whole(dir / "no-ffmpeg", silent));
}

// 47 seconds of silence, then two of a tone: the range kept decides, however
// long the quiet part before it.
TEST(AudioIsSilent, MeasuresTheKeptRange) {
    TempDir dir;
    const auto input = dir / "quiet intro.m4a";
    // The input lasts 47 + 2 = 49 seconds.
    test::run_ffmpeg({"-f", "lavfi", "-i", "anullsrc=channel_layout=mono:sample_rate=8000:d=47", "-f", "lavfi", "-i",
                      "sine=frequency=440:sample_rate=8000:duration=2", "-filter_complex",
                      "[0:a][1:a]concat=n=2:v=0:a=1", input.string()});
    // An end of 0.0 means up to the end of the input. The peak decides and not the average, so two
    // seconds of tone outweigh 47 quiet ones in the last row.
    const struct {
        double start;
        double end;
        bool silent;
    } cases[] = {
        {0.0, 45.0, true},    // only the intro
        {46.5, 49.0, false},  // trimmed to start after it
        {47.0, 0.0, false},   // to the end of the input
        {0.0, 49.0, false},   // all of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(audio_is_silent(test::system_ffmpeg(), input, c.start, c.end, nullptr), c.silent)
            << c.start << " to " << c.end;
}

TEST(AudioIsSilent, CancelStopsTheMeasurementAndCountsAsNotSilent) {
    TempDir dir;
    const auto silent = test::make_video(dir.path(), "silent.mp4", clip_with(test::TestAudio::Silence));
    const CancelFlag cancel = make_cancel_flag();
    // Set before the call, so the outcome does not depend on timing. The same kind of clip over
    // the same range counts as silent when no flag is given.
    cancel->store(true);
    EXPECT_FALSE(audio_is_silent(test::system_ffmpeg(), silent, 0.0, 1.0, cancel));
}

}  // namespace
}  // namespace vantrel
