/*
 * Checks three decisions about a job's audio against one table: whether it is left out of the main
 * output whatever a silence check would say, whether that check is wanted, and whether a separate
 * audio file is exported. In the table a silence check is wanted only where the audio is not
 * already suppressed.
 */
#include "ffmpeg/planning/audio_routing.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Only has_audio is set, so the rows lean on the defaults: audio kept together with the video and
// auto mute on. Changing a default shifts the expectations.
CompressionJob job_with_audio() {
    CompressionJob job;
    job.media.has_audio = true;
    return job;
}

TEST(AudioRouting, WhereTheAudioGoes) {
    const struct {
        const char* name;
        CompressionJob job;
        bool suppressed;
        bool silence_check;
        // Muting does not stop the companion file: "muted both" still exports it, while a missing
        // track, an image or a GIF does.
        bool companion;
    } cases[] = {
        {"together", job_with_audio(), false, true, false},
        {"together without auto mute", [] { auto j = job_with_audio(); j.auto_mute_silence = false; return j; }(), false, false, false},
        {"both", [] { auto j = job_with_audio(); j.export_mode = ExportMode::Both; return j; }(), false, true, true},
        {"separated", [] { auto j = job_with_audio(); j.export_mode = ExportMode::Separated; return j; }(), true, false, true},
        {"muted", [] { auto j = job_with_audio(); j.mute_audio = true; return j; }(), true, false, false},
        {"muted both", [] { auto j = job_with_audio(); j.mute_audio = true; j.export_mode = ExportMode::Both; return j; }(), true, false, true},
        {"no audio", [] { auto j = job_with_audio(); j.media.has_audio = false; j.export_mode = ExportMode::Both; return j; }(), true, false, false},
        {"image", [] { auto j = job_with_audio(); j.media.is_image = true; j.export_mode = ExportMode::Separated; return j; }(), true, false, false},
        {"gif", [] { auto j = job_with_audio(); j.output_format = OutputFormat::Gif; j.export_mode = ExportMode::Both; return j; }(), true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(audio_suppressed_regardless_of_silence(c.job), c.suppressed) << c.name;
        EXPECT_EQ(wants_silence_check(c.job), c.silence_check) << c.name;
        EXPECT_EQ(exports_companion_audio(c.job), c.companion) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
