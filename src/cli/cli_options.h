// The command line of vantrel-cli: which command to run and with what. Every
// mistake is found here, before anything runs, and reported as a usage error.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/settings_edits.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/job_choices.h"

namespace vantrel {

struct HelpCommand {
    bool operator==(const HelpCommand&) const = default;
};

// vantrel-cli probe FILE
struct ProbeCommand {
    std::string input;  // as typed

    bool operator==(const ProbeCommand&) const = default;
};

// vantrel-cli encoders
struct EncodersCommand {
    bool operator==(const EncodersCommand&) const = default;
};

// vantrel-cli compress [options] FILE...
struct CompressCommand {
    std::vector<std::string> inputs;  // as typed, in order
    std::vector<SettingsEdit> edits;  // --set, --cut, --hide in the order given
    ExportMode export_mode = ExportMode::Together;
    std::optional<HardwareEncoders> hardware_encoders;  // --hw-encoders; none = detect
    std::optional<std::filesystem::path> out_dir;       // none = the program's output folder
    bool json = false;
    bool dry_run = false;
    bool force = false;
    bool keep_going = false;

    bool operator==(const CompressCommand&) const = default;
};

// vantrel-cli check-update [--download]
struct CheckUpdateCommand {
    bool download = false;

    bool operator==(const CheckUpdateCommand&) const = default;
};

using CliCommand = std::variant<HelpCommand, ProbeCommand, EncodersCommand, CompressCommand, CheckUpdateCommand>;

// Reads the arguments that follow the program name. "--help" or "-h" before
// any "--" asks for help whatever else is given. Options take their value as
// the next argument or after "="; "--" ends the options. The error text says
// what is wrong and what is accepted.
std::expected<CliCommand, std::string> parse_command_line(std::span<const std::string> args);

// "none", or encoder names separated by commas ("h264_nvenc,hevc_qsv").
std::expected<HardwareEncoders, std::string> parse_hardware_encoder_list(std::string_view text);

}  // namespace vantrel
