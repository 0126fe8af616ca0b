/*
 * Pins the list of FFmpeg audio filters built for a job, one string per filter. The tables vary
 * speed, pitch and volume one concern at a time and compare whole lists, so an extra, missing or
 * reordered step fails. The closing test combines cuts, speed, volume and mono to fix their order.
 */
#include "ffmpeg/commands/audio_filters.h"

#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AudioFilters, DefaultJobHasNone) { EXPECT_THAT(build_audio_filters(CompressionJob{}), IsEmpty()); }

TEST(AudioFilters, SpeedChainsTempoStepsAndAlwaysWritesTheRest) {
    struct Case {
        double speed;
        std::vector<std::string> expected;
    };
    // Factors of 2.0 or 0.5 are split off until the rest lies within 0.5 to 2.0, and the rest is
    // written with five decimals: 10 = 2 * 2 * 2 * 1.25. Speed 25 gives the same list as 10, so it
    // is capped there. 1.003 counts as normal speed, 1.008 does not.
    const Case cases[] = {
        {4.0, {"atempo=2.0", "atempo=2.00000", "aresample=44100"}},
        {0.25, {"atempo=0.5", "atempo=0.50000", "aresample=44100"}},
        {1.5, {"atempo=1.50000", "aresample=44100"}},
        {10.0, {"atempo=2.0", "atempo=2.0", "atempo=2.0", "atempo=1.25000", "aresample=44100"}},
        {25.0, {"atempo=2.0", "atempo=2.0", "atempo=2.0", "atempo=1.25000", "aresample=44100"}},
        {0.1, {"atempo=0.5", "atempo=0.5", "atempo=0.5", "atempo=0.80000", "aresample=44100"}},
        {1.008, {"atempo=1.00800", "aresample=44100"}},
        {1.003, {}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.speed = c.speed;
        EXPECT_EQ(build_audio_filters(job), c.expected) << "speed " << c.speed;
    }
}

TEST(AudioFilters, PitchResamplesAndTempoKeepsTheDuration) {
    struct Case {
        std::int32_t semitones;
        double speed;
        std::vector<std::string> expected;
    };
    // The rate is 44100 * 2^(semitones / 12) and the tempo is speed divided by that same factor.
    // One semitone is 1.05946, giving 46722 Hz and tempo 0.94387; 12 semitones at speed 0.5 need
    // 0.5 / 2 = 0.25, hence two halving steps.
    const Case cases[] = {
        {12, 1.0, {"aresample=44100", "asetrate=88200", "atempo=0.50000", "aresample=44100"}},
        {-12, 1.0, {"aresample=44100", "asetrate=22050", "atempo=2.00000", "aresample=44100"}},
        {1, 1.0, {"aresample=44100", "asetrate=46722", "atempo=0.94387", "aresample=44100"}},
        {-24, 1.0, {"aresample=44100", "asetrate=11025", "atempo=2.0", "atempo=2.00000", "aresample=44100"}},
        // The new rate already plays twice as fast: no tempo step is left.
        {12, 2.0, {"aresample=44100", "asetrate=88200", "aresample=44100"}},
        {12, 0.5, {"aresample=44100", "asetrate=88200", "atempo=0.5", "atempo=0.50000", "aresample=44100"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.pitch_semitones = c.semitones;
        job.speed = c.speed;
        EXPECT_EQ(build_audio_filters(job), c.expected) << c.semitones << " semitones at " << c.speed;
    }
}

TEST(AudioFilters, AbsurdPitchStillEnds) {
    // Taken literally these pitches make the factor infinite or zero, and splitting such a tempo
    // into steps would never finish. Three filters leave no room for a long tempo chain.
    for (const std::int32_t semitones : {INT_MAX, INT_MIN}) {
        CompressionJob job;
        job.pitch_semitones = semitones;
        const auto filters = build_audio_filters(job);
        ASSERT_EQ(filters.size(), 3u) << semitones;
        EXPECT_TRUE(filters[1].starts_with("asetrate=")) << filters[1];
    }
}

TEST(AudioFilters, VolumeInPercentOrDecibels) {
    struct Case {
        VolumeMode mode;
        float percent;
        float db;
        std::vector<std::string> expected;
    };
    // Percent is capped at 2000, so 3000 gives 20.0. The clipper appears only above a gain of 10,
    // which is 1000 percent or 20 dB; exactly that gain has none. Values that are almost neutral,
    // 100.3 percent or 0.04 dB, write nothing. The field of the other mode is ignored, as with 9
    // dB beside 50 percent.
    const Case cases[] = {
        {VolumeMode::Percent, 1500.0f, 0.0f, {"volume=15.0000", "asoftclip=type=hard"}},
        {VolumeMode::Percent, 100.3f, 0.0f, {}},
        {VolumeMode::Percent, 50.0f, 9.0f, {"volume=0.5000"}},
        {VolumeMode::Percent, 0.0f, 0.0f, {"volume=0.0000"}},
        {VolumeMode::Percent, 1000.0f, 0.0f, {"volume=10.0000"}},
        {VolumeMode::Percent, 3000.0f, 0.0f, {"volume=20.0000", "asoftclip=type=hard"}},
        {VolumeMode::Decibel, 300.0f, 25.0f, {"volume=25.0dB", "asoftclip=type=hard"}},
        {VolumeMode::Decibel, 100.0f, -6.0f, {"volume=-6.0dB"}},
        {VolumeMode::Decibel, 100.0f, 20.0f, {"volume=20.0dB"}},
        {VolumeMode::Decibel, 100.0f, 0.04f, {}},
        {VolumeMode::Decibel, 100.0f, -0.06f, {"volume=-0.1dB"}},
    };
    for (const auto& c : cases) {
        CompressionJob job;
        job.volume_mode = c.mode;
        job.volume_percent = c.percent;
        job.volume_db = c.db;
        EXPECT_EQ(build_audio_filters(job), c.expected) << c.percent << "% " << c.db << " dB";
    }
}

TEST(AudioFilters, AllStepsInOrder) {
    CompressionJob job;
    job.start = 5.0;
    job.cuts = {{1, 10.0, 12.0}, {2, 30.0, 31.0}};
    job.speed = 2.0;
    job.volume_percent = 200.0f;
    job.audio_channels = AudioChannels::Mono;
    // Cut times lose the trim start, 10 - 5 = 5 and 12 - 5 = 7, because the filters see time from
    // the seek point. asetpts then closes the gaps. Cutting has to precede atempo, which would
    // shift the times the cuts refer to.
    EXPECT_THAT(build_audio_filters(job),
                ElementsAre("aselect='not(between(t,5.000,7.000))*not(between(t,25.000,26.000))'", "asetpts=N/SR/TB",
                            "atempo=2.00000", "aresample=44100", "volume=2.0000", "pan=mono|c0=0.5*c0+0.5*c1"));
}

}  // namespace
}  // namespace vantrel
