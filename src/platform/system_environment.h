// What the program reads from the system it runs on: its command-line
// arguments, environment variables, the user's home folder and the system's
// name as reports give it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The arguments after the program's name, as UTF-8 text. Linux: `argv` as
// it is; Windows: the UTF-16 command line, split by the standard rule (`argv`
// there holds the system code page's rendering, which loses letters).
std::vector<std::string> program_arguments(int argc, char** argv);

// The variable's value; none when it is unset or empty.
std::optional<std::string> environment_variable(const char* name);

// The user's home folder when the system names an absolute one (Linux:
// $HOME; Windows: %USERPROFILE%).
std::optional<std::filesystem::path> home_folder();

// The system and the processor architecture of this build, as crash reports
// name them: "Linux (x86_64)", "Windows (x86_64)".
std::string report_os_name();

}  // namespace vantrel
