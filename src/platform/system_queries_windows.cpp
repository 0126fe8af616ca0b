/*
 * Answers the platform layer's questions about the process, its files and the disk through the
 * Windows API. Each function stands alone, and a handle opened for a check is closed before the
 * function returns. System folders for programs and libraries come back as empty lists, so a
 * caller gets no fixed places to search here.
 */
#include "platform/system_queries.h"

#include <string>
#include <system_error>

#include <io.h>
#include <windows.h>

namespace vantrel {

ProcessId current_process_id() { return static_cast<ProcessId>(GetCurrentProcessId()); }

bool process_running(ProcessId id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    // A refused open still proves that the process exists. Other errors, such as the one for an id
    // that no process has, count as not running.
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    // Opening can also succeed for a process that has ended while someone still holds a handle to
    // it. A process handle becomes signalled at exit, so a wait of zero that times out means it
    // still runs.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::optional<std::filesystem::path> executable_path() {
    // Long paths can exceed MAX_PATH; grow until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        // On truncation the call returns the buffer's full size rather than the length needed, so
        // only a result strictly below the size is a whole path.
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        // The size doubles from 260 through 520 and 1,040 up to 33,280; if even that is too small,
        // the loop gives up instead of growing for ever.
        if (buffer.size() >= 32768) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::filesystem::path> system_program_dirs() { return {}; }

std::vector<std::filesystem::path> system_library_dirs() { return {}; }

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

// CreateProcess takes at most 32,767 UTF-16 units, the terminating zero included.
constexpr CommandLineLimits COMMAND_LINE_LIMITS{.argument = 32'766, .command_line = 32'766};

std::optional<std::uint64_t> free_space_bytes(const std::filesystem::path& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

std::optional<std::string> open_for_reading_error(const std::filesystem::path& path) {
    // The share flags admit others that already have the file open for reading, writing or
    // deletion; without them the check would fail with a sharing violation on such a file.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. GetLastError has to be read
    // before another API call replaces its value.
    if (file == INVALID_HANDLE_VALUE) return std::system_category().message(static_cast<int>(GetLastError()));
    CloseHandle(file);
    return std::nullopt;
}

constexpr const char* NULL_DEVICE = "NUL";

constexpr ToolCandidates FFMPEG_TOOL{
    "ffmpeg.exe",
    {"libs/ffmpeg.exe", "../Main/node_modules/ffmpeg-static/ffmpeg.exe",
     "Main/node_modules/ffmpeg-static/ffmpeg.exe"}};
constexpr ToolCandidates FFPROBE_TOOL{
    "ffprobe.exe",
    {"libs/ffprobe.exe", "../Main/node_modules/ffprobe-static/bin/win32/x64/ffprobe.exe",
     "Main/node_modules/ffprobe-static/bin/win32/x64/ffprobe.exe"}};

constexpr std::string_view PLAYBACK_LIBRARY_FILE = "libmpv-2.dll";

}  // namespace vantrel
