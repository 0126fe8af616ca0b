// Turning the form into the plain job the engine takes: every text read,
// every preset resolved and every hidden control replaced by its neutral
// value.
#pragma once

#include <optional>
#include <string>

#include "ffmpeg/job/compression_job.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

// Builds the job for `media`. `preview_duration` is what the preview player
// reports for the loaded input, when it has a duration. Pure; never fails.
CompressionJob build_job(const CompressionSettings& settings, const VisibleSettings& visible, ExportMode export_mode,
                         const MediaInfo& media, const std::string& base_name,
                         std::optional<double> preview_duration);

// The job as "Compress Now" builds it, with the output base name derived from
// the settings and the input.
CompressionJob build_job_for_input(const CompressionSettings& settings, const VisibleSettings& visible,
                                   ExportMode export_mode, const MediaInfo& media,
                                   std::optional<double> preview_duration);

}  // namespace vantrel
