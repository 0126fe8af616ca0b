/*
 * Reads the command line and the environment in UTF-16 and hands them on as UTF-8. home_folder
 * goes through environment_variable and converts back to UTF-16 for the path.
 */
#include "platform/system_environment.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "platform/windows_text.h"

namespace vantrel {

std::vector<std::string> program_arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    if (wide == nullptr) return args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < count; ++i) args.push_back(wide_to_utf8(wide[i]));
    // The pointers and their strings share one block, freed by this one call.
    LocalFree(wide);
    return args;
}

std::optional<std::string> environment_variable(const char* name) {
    const std::wstring wide_name = utf8_to_wide(name);
    const DWORD needed = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    // The size includes the terminating zero: 0 means unset, 1 an empty value.
    if (needed <= 1) return std::nullopt;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), needed);
    // On success the length leaves the zero out, so "abc" needs 4 and returns 3. A length of
    // needed or more means the value grew between the two calls.
    if (length == 0 || length >= needed) return std::nullopt;
    return wide_to_utf8(std::wstring_view(buffer.data(), length));
}

std::optional<std::filesystem::path> home_folder() {
    auto profile = environment_variable("USERPROFILE");
    if (!profile) return std::nullopt;
    std::filesystem::path folder(utf8_to_wide(*profile));
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

std::string report_os_name() {
#if defined(_M_ARM64)
    return "Windows (aarch64)";
#else
    return "Windows (x86_64)";
#endif
}

}  // namespace vantrel
