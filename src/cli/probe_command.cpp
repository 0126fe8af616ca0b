/*
 * Checks that the input exists before describing it and sends the refusal to standard error with
 * the usage error status, so that standard output carries nothing but the JSON object.
 */
#include "cli/probe_command.h"

#include <system_error>

#include <fmt/format.h>

#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/opened_input.h"
#include "ffmpeg/tools/tool_processes.h"

namespace vantrel {

int run_probe(const ProbeCommand& command) {
    const std::filesystem::path path = absolute_path(command.input);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        fmt::print(stderr, "vantrel-cli: no such file: {}\n", command.input);
        return EXIT_USAGE_ERROR;
    }
    const MediaInfo media = describe_input(path, locate_tool(FFPROBE_TOOL));
    fmt::print(stdout, "{}\n", json_text(media_info_json(media), true));
    return EXIT_ALL_DONE;
}

}  // namespace vantrel
