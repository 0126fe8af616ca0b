/*
 * Opens pages and folders through the shell and selects files by starting Explorer from the
 * Windows folder, not by a search on PATH. Text is converted between UTF-8 and UTF-16 on the way.
 */
#include "platform/desktop_open.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/child_process.h"
#include "platform/windows_text.h"

namespace vantrel {

std::expected<void, std::string> open_with_desktop(const std::string& url_or_folder) {
    auto target = utf8_to_wide(url_or_folder);
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32; the HINSTANCE it returns is no real
    // handle.
    if (result <= 32) return std::unexpected(windows_error_text(GetLastError()));
    return {};
}

std::expected<void, std::string> show_in_file_manager(const std::filesystem::path& file) {
    wchar_t windows_dir[MAX_PATH];
    UINT length = GetWindowsDirectoryW(windows_dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::unexpected(windows_error_text(GetLastError()));
    std::filesystem::path explorer = std::filesystem::path(windows_dir) / L"explorer.exe";
    return launch_detached(explorer, {"/select," + wide_to_utf8(file.wstring())});
}

}  // namespace vantrel
