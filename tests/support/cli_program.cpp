/*
 * Starts the built command-line program, collects its exit code and both output streams, and
 * splits line-wise JSON output into documents that a test can inspect. A failed start throws,
 * while a non-zero exit code is returned for the test to judge.
 */
#include "support/cli_program.h"

#include <stdexcept>

#include <fmt/format.h>

#include "ffmpeg/tools/tool_processes.h"

namespace vantrel::test {

std::filesystem::path cli_program() {
    return std::filesystem::path(VANTREL_BINARY_DIR) / ("vantrel-cli" VANTREL_EXECUTABLE_SUFFIX);
}

CliRun run_cli_program(const std::vector<std::string>& args) {
    const auto run = run_hidden(cli_program(), args);
    if (!run) throw std::runtime_error(fmt::format("cannot start vantrel-cli: {}", run.error()));
    return {run->exit_code, run->stdout_bytes, run->stderr_bytes};
}

std::vector<nlohmann::ordered_json> json_lines(std::string_view text) {
    std::vector<nlohmann::ordered_json> documents;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // The last line may lack its newline; it then runs to the end of the text and is parsed
        // like the others.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        if (!line.empty()) documents.push_back(nlohmann::ordered_json::parse(line));
        begin = end + 1;
    }
    return documents;
}

}  // namespace vantrel::test
