/*
 * Prints the encoder flags as JSON on stdout even when FFmpeg is not found; the message about that
 * goes to stderr, so whatever reads stdout gets the same kind of object in both cases.
 */
#include "cli/encoders_command.h"

#include <fmt/format.h>

#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "ffmpeg/tools/tool_processes.h"
#include "job_control/start_compression.h"

namespace vantrel {

int run_encoders() {
    const auto ffmpeg = locate_tool(FFMPEG_TOOL);
    const HardwareEncoders flags = ffmpeg ? detect_hardware_encoders(*ffmpeg) : HardwareEncoders{};
    fmt::print(stdout, "{}\n", json_text(hardware_encoders_json(flags), true));
    if (!ffmpeg) {
        fmt::print(stderr, "vantrel-cli: {}\n", ffmpeg_missing_message());
        return EXIT_JOB_FAILED;
    }
    return EXIT_ALL_DONE;
}

}  // namespace vantrel
