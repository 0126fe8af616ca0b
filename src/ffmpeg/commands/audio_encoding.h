// Audio encoder arguments of an encoding pass, and the separate MP3 export.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/planning/bitrate_plan.h"

namespace vantrel {

inline constexpr std::string_view MP3_EXPORT_STATUS = "Exporting audio (MP3)...";

// FFmpeg's audio encoder for the codec choice; Auto follows the container
// (Opus for WebM and OGV, WMA for WMV, AAC elsewhere).
std::string_view audio_encoder(AudioCodec codec, OutputFormat format);

// The audio arguments that follow the video arguments of a pass: "-an" when
// `audio_off`; otherwise the filters, encoder and bitrate (the plan's audio
// bitrate when there is a plan), and mono at a low sample rate for 32 kbps and below.
std::vector<std::string> audio_encoder_args(const CompressionJob& job, const std::optional<BitratePlan>& plan,
                                            bool audio_off);

// The whole argument list of an MP3 export of the job's audio to `output`.
std::vector<std::string> mp3_export_args(const CompressionJob& job, const std::filesystem::path& output);

}  // namespace vantrel
