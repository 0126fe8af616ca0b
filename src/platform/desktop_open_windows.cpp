#include "platform/desktop_open.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/windows_text.h"

namespace vantrel {

namespace {

// Starts `file` (a program or a document) through the shell, detached;
// `parameters` goes to it as written.
std::expected<void, std::string> shell_open(const wchar_t* file, const wchar_t* parameters) {
    auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file, parameters, nullptr, SW_SHOWNORMAL));
    if (result <= 32) return std::unexpected(windows_error_text(GetLastError()));
    return {};
}

}  // namespace

std::expected<void, std::string> open_with_desktop(const std::string& url_or_folder) {
    return shell_open(utf8_to_wide(url_or_folder).c_str(), nullptr);
}

std::expected<void, std::string> show_in_file_manager(const std::filesystem::path& file) {
    wchar_t windows_dir[MAX_PATH];
    UINT length = GetWindowsDirectoryW(windows_dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::unexpected(windows_error_text(GetLastError()));
    const std::filesystem::path explorer = std::filesystem::path(windows_dir) / L"explorer.exe";
    // Explorer reads its own command line: /select, then the path in quotes
    // (no Windows name holds a quote), not the whole as one quoted argument,
    // which it takes for no selection at all once the name has a blank.
    const std::wstring parameters = L"/select,\"" + file.wstring() + L"\"";
    return shell_open(explorer.c_str(), parameters.c_str());
}

}  // namespace vantrel
