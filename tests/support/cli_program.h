// The built vantrel-cli, run as a child process by the tests of the program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vantrel::test {

// <build>/vantrel-cli (vantrel-cli.exe on Windows)
std::filesystem::path cli_program();

struct CliRun {
    int exit_code = 0;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs vantrel-cli with `args` to its end. The child inherits the
// environment, so a TempHome of the test applies. Throws when it cannot start.
CliRun run_cli_program(const std::vector<std::string>& args);

// Each non-empty line of `text` read as one JSON document, keys in their
// order; throws on a line that is not one.
std::vector<nlohmann::ordered_json> json_lines(std::string_view text);

}  // namespace vantrel::test
