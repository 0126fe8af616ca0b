#include "cli/run_cli.h"

#include <variant>

#include <fmt/format.h>

#include "cli/check_update_command.h"
#include "cli/cli_options.h"
#include "cli/compress_command.h"
#include "cli/encoders_command.h"
#include "cli/exit_codes.h"
#include "cli/probe_command.h"
#include "cli/usage_text.h"

namespace vantrel {

namespace {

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
