#include "cli/run_cli.h"

#include <variant>

#include <fmt/format.h>

#include "cli/check_update_command.h"
#include "cli/cli_options.h"
#include "cli/compress_command.h"
#include "cli/exit_codes.h"
#include "cli/guarded_output.h"
#include "cli/interrupt_signal.h"
#include "cli/json_output.h"
#include "cli/opened_input.h"
#include "cli/usage_text.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "ffmpeg/tools/tool_processes.h"
#include "job_control/start_compression.h"
#include "utf8_text.h"

namespace vantrel {

namespace {

// vantrel-cli probe FILE: the MediaInfo fields by name as one JSON object; a
// file ffprobe cannot read gets the default description. Ctrl-C stops
// ffprobe and the program.
int run_probe(const ProbeCommand& command) {
    catch_interrupts();
    const std::filesystem::path path = absolute_path(path_from_utf8(command.input));
    if (auto refused = input_refusal(path, command.input)) {
        write_out(stderr, fmt::format("vantrel-cli: {}\n", *refused));
        return EXIT_USAGE_ERROR;
    }
    const MediaInfo media = describe_input(path, locate_tool(FFPROBE_TOOL), interrupt_flag());
    if (interrupt_requested()) return EXIT_CANCELLED;
    write_out(stdout, json_text(media_info_json(media), true) + "\n");
    return EXIT_ALL_DONE;
}

// vantrel-cli encoders: the ten hardware encoder flags as a JSON object keyed
// by encoder name, all false when FFmpeg is missing (which also makes the
// exit status 1).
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

struct CommandRunner {
    int operator()(const HelpCommand&) const {
        fmt::print(stdout, "{}", usage_text());
        return EXIT_ALL_DONE;
    }
    int operator()(const ProbeCommand& command) const { return run_probe(command); }
    int operator()(const EncodersCommand&) const { return run_encoders(); }
    int operator()(const CompressCommand& command) const { return run_compress(command); }
    int operator()(const CheckUpdateCommand& command) const { return run_check_update(command); }
};

}  // namespace

int run_cli(const std::vector<std::string>& args) {
    const auto command = parse_command_line(args);
    if (!command) {
        fmt::print(stderr, "vantrel-cli: {}\nRun \"vantrel-cli --help\" for the commands and options.\n",
                   command.error());
        return EXIT_USAGE_ERROR;
    }
    return std::visit(CommandRunner{}, *command);
}

}  // namespace vantrel
