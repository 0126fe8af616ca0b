/*
 * Reports what compressing an opened, validated input would do: the job is built from its
 * settings, the first-pass commands are planned from the job, and both go into one JSON object.
 * The planning result holds either commands or an error text, and it decides which fields are
 * filled and which are null.
 */
#include "cli/dry_run.h"

#include "ffmpeg/pipeline/first_pass_commands.h"
#include "ffmpeg/planning/output_dimensions.h"
#include "settings/build_job.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

template <class T, class ToJson>
Json optional_json(const std::optional<T>& value, ToJson to_json) {
    return value ? to_json(*value) : Json(nullptr);
}

}  // namespace

CompressionJob job_for_input(const OpenedInput& input, ExportMode export_mode) {
    return build_job_for_input(input.settings, input.visible, export_mode, input.media, std::nullopt);
}

Json dry_run_json(const OpenedInput& input, ExportMode export_mode, const HardwareEncoders& flags,
                  const FfmpegDialect& dialect, const std::filesystem::path& output_folder,
                  const ValidationResult& validation) {
    const CompressionJob job = job_for_input(input, export_mode);
    // Taken from the job, not from the plan, so the dimensions are reported even when planning
    // fails.
    const FrameSize dimensions = output_dimensions(job);
    auto commands = first_pass_commands(job, flags, output_folder);
    // Only a plan that succeeded is replaced by the too-old error; an earlier planning error keeps
    // its own text.
    if (const auto too_old = unsupported_ffmpeg(dialect); commands && too_old) commands = std::unexpected(*too_old);

    Json runs = Json::array();
    if (commands) {
        for (const FfmpegRun& run : commands->runs) runs.push_back(in_dialect(run.args, dialect));
    }
    // nlohmann reads a list of pairs that each begin with a string as an object; the two
    // dimensions begin with a number and so stay an array.
    return {{"media", media_info_json(input.media)},
            {"job", compression_job_json(job)},
            {"output_dimensions", {dimensions.width, dimensions.height}},
            {"output_path", commands ? Json(path_to_utf8(commands->output)) : Json(nullptr)},
            {"validation", validation_json(validation)},
            {"encoder", commands ? optional_json(commands->encoder, encoder_json) : Json(nullptr)},
            {"plan", commands ? optional_json(commands->bitrates, bitrate_plan_json) : Json(nullptr)},
            {"reduction", commands ? optional_json(commands->reduction, quality_reduction_json) : Json(nullptr)},
            {"commands", runs},
            {"failure", commands ? Json(nullptr) : Json(commands.error())}};
}

}  // namespace vantrel
