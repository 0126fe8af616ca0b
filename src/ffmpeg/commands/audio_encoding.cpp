/*
 * Builds the audio part of an encoding pass and the complete command of a separate MP3 export.
 * Both take their filters from build_audio_filters, so speed, pitch, cuts and volume match between
 * a video and its companion MP3. They differ in bitrate: an encoding pass follows the plan when
 * there is one, while the export looks only at the job.
 */
#include "ffmpeg/commands/audio_encoding.h"

#include <fmt/format.h>

#include "ffmpeg/commands/audio_filters.h"
#include "ffmpeg/commands/input_args.h"
#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/tools/file_argument.h"

namespace vantrel {

namespace {

// With no filters the option is left out altogether, since -af needs a value.
void add_filters(std::vector<std::string>& args, const CompressionJob& job) {
    const auto filters = build_audio_filters(job);
    if (!filters.empty()) args.insert(args.end(), {"-af", fmt::format("{}", fmt::join(filters, ","))});
}

// Voice-grade bitrates need a matching sample rate to stay intelligible.
std::string_view low_bitrate_sample_rate(std::uint32_t kbps) {
    if (kbps <= 12) return "12000";
    if (kbps <= 20) return "16000";
    // Covers 21 to 32 kbps, as the caller asks only at 32 or below.
    return "24000";
}

}  // namespace

std::string_view audio_encoder(AudioCodec codec, OutputFormat format) {
    switch (codec) {
        case AudioCodec::Mp3: return "libmp3lame";
        case AudioCodec::Vorbis: return "libvorbis";
        case AudioCodec::Flac: return "flac";
        case AudioCodec::Aac: return "aac";
        case AudioCodec::Opus: return "libopus";
        // Auto leaves the switch, so the container decides below.
        case AudioCodec::Auto: break;
    }
    switch (format) {
        case OutputFormat::WebM:
        case OutputFormat::Ogv: return "libopus";
        case OutputFormat::Wmv: return "wmav2";
        default: return "aac";
    }
}

std::vector<std::string> audio_encoder_args(const CompressionJob& job, const std::optional<BitratePlan>& plan,
                                            bool audio_off) {
    if (audio_off) return {"-an"};
    std::vector<std::string> args;
    add_filters(args, job);

    const std::string_view encoder = audio_encoder(job.audio_codec, job.output_format);
    args.insert(args.end(), {"-c:a", std::string(encoder)});

    // A plan overrides the job's own bitrate, even when the job sets one.
    const std::uint32_t kbps = plan ? plan->audio_kbps : job.audio_bitrate_kbps.value_or(128);
    const bool lossless = encoder == "flac";
    if (!lossless) args.insert(args.end(), {"-b:a", fmt::format("{}k", kbps)});

    // FLAC has no target bitrate, so the low-rate rule must not apply to it. Otherwise 33 kbps
    // keeps the channels unless mono was chosen, while 16 kbps forces mono at 16000 Hz.
    if (lossless || kbps > 32) {
        if (job.audio_channels == AudioChannels::Mono) args.insert(args.end(), {"-ac", "1"});
    } else {
        args.insert(args.end(), {"-ac", "1", "-ar", std::string(low_bitrate_sample_rate(kbps))});
    }
    return args;
}

std::vector<std::string> mp3_export_args(const CompressionJob& job, const std::filesystem::path& output) {
    std::vector<std::string> args = input_args(job, kept_length(job));
    args.emplace_back("-vn");
    add_filters(args, job);
    // The codec is fixed here, so job.audio_codec has no effect on the export.
    args.insert(args.end(), {"-c:a", "libmp3lame", "-b:a", fmt::format("{}k", job.audio_bitrate_kbps.value_or(192)),
                             file_argument(output)});
    return args;
}

}  // namespace vantrel
