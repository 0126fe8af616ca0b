// What compressing an input would do, without running or writing anything.
#pragma once

#include <filesystem>

#include "cli/json_output.h"
#include "cli/opened_input.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/tools/ffmpeg_dialect.h"
#include "settings/settings_validation.h"

namespace vantrel {

// The job as "Compress Now" would build it for `input`.
CompressionJob job_for_input(const OpenedInput& input, ExportMode export_mode);

// {"media", "job", "output_dimensions":[w,h], "output_path", "validation",
// "encoder", "plan", "reduction", "commands", "failure"}: the commands are
// the FFmpeg argument lists of the first size pass in running order, then the
// companion MP3 export, in the words of `dialect` (the found FFmpeg's),
// taking the input as needing no TS repair and its audio as not silent. When
// the job would fail before encoding (a size target it cannot meet, an
// FFmpeg too old), "failure" has the text and output_path, encoder, plan and
// reduction are null and commands is empty; otherwise failure is null.
Json dry_run_json(const OpenedInput& input, ExportMode export_mode, const HardwareEncoders& flags,
                  const FfmpegDialect& dialect, const std::filesystem::path& output_folder,
                  const ValidationResult& validation);

}  // namespace vantrel
