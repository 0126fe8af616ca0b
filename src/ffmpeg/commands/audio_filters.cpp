#include "ffmpeg/commands/audio_filters.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ffmpeg/commands/video_filters.h"

namespace vantrel {

namespace {

// Pitch moves by resampling at a changed rate; the tempo steps then undo the
// duration change that causes, and apply the speed. atempo takes 0.5..2 per
// instance, so larger changes are chained.
void add_speed_and_pitch(std::vector<std::string>& filters, double speed, std::int32_t pitch_semitones) {
    double tempo = std::clamp(speed, MIN_SPEED, MAX_SPEED);
    if (pitch_semitones != 0) {
        const double ratio = std::exp2(pitch_semitones / 12.0);
        filters.emplace_back("aresample=44100");
        filters.push_back(fmt::format("asetrate={:.0f}", std::round(44100.0 * ratio)));
        tempo /= ratio;
    }
    // A finite tempo keeps the halving and doubling loops finite for absurd pitches.
    if (tempo > 0.0 && std::isfinite(tempo) && std::abs(tempo - 1.0) > 0.005) {
        while (tempo > 2.0) {
            filters.emplace_back("atempo=2.0");
            tempo /= 2.0;
        }
        while (tempo < 0.5) {
            filters.emplace_back("atempo=0.5");
            tempo *= 2.0;
        }
        filters.push_back(fmt::format("atempo={:.5f}", tempo));
    }
    if (pitch_semitones != 0 || std::abs(speed - 1.0) > 0.005) filters.emplace_back("aresample=44100");
}

void add_volume(std::vector<std::string>& filters, const CompressionJob& job) {
    if (job.volume_mode == VolumeMode::Decibel) {
        if (std::abs(job.volume_db) > 0.05) filters.push_back(fmt::format("volume={:.1f}dB", job.volume_db));
        if (job.volume_db > 20.0) filters.emplace_back("asoftclip=type=hard");
        return;
    }
    if (std::abs(job.volume_percent - 100.0) <= 0.5) return;
    const double gain = std::clamp(job.volume_percent / 100.0, 0.0, 20.0);
    filters.push_back(fmt::format("volume={:.4f}", gain));
    if (gain > 10.0) filters.emplace_back("asoftclip=type=hard");
}

}  // namespace

std::vector<std::string> build_audio_filters(const CompressionJob& job) {
    std::vector<std::string> filters;
    if (const auto cuts = cut_expression(job.cuts, job.start)) {
        filters.push_back(fmt::format("aselect='{}'", *cuts));
        filters.emplace_back("asetpts=N/SR/TB");
    }
    add_speed_and_pitch(filters, job.speed, job.pitch_semitones);
    add_volume(filters, job);
    if (job.audio_channels == AudioChannels::Mono) filters.emplace_back("pan=mono|c0=0.5*c0+0.5*c1");
    return filters;
}

}  // namespace vantrel
