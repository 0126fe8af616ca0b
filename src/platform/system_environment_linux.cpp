/*
 * Answers from argv, getenv and the architecture macros set at build time, with home_folder built
 * on environment_variable.
 */
#include "platform/system_environment.h"

#include <cstdlib>

namespace vantrel {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::optional<std::string> environment_variable(const char* name) {
    const char* value = std::getenv(name);
    // Unset and empty are told apart nowhere further on: both give none.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> home_folder() {
    auto home = environment_variable("HOME");
    // A relative HOME would depend on the current folder, so it counts as none.
    if (!home || !std::filesystem::path(*home).is_absolute()) return std::nullopt;
    return std::filesystem::path(*home);
}

std::string report_os_name() {
#if defined(__x86_64__)
    return "Linux (x86_64)";
#elif defined(__aarch64__)
    return "Linux (aarch64)";
#else
    return "Linux (unknown)";
#endif
}

}  // namespace vantrel
