/*
 * Answers from the kernel and the C library, keeping no state between calls. The constants get
 * external linkage from the extern declarations in the header, so this include must stay.
 */
#include "platform/system_queries.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <unistd.h>

namespace vantrel {

ProcessId current_process_id() { return static_cast<ProcessId>(getpid()); }

// Signal 0 delivers nothing and only tests that the process can be reached. The id must be checked
// first, as kill takes 0 and negative ids for process groups. A child that has ended but was not
// yet waited for still counts as running.
bool process_running(ProcessId id) {
    // A process of another user answers EPERM, but it is there.
    return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
    // The error_code overload reports an unreadable link through `error` instead of throwing.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path;
}

std::vector<std::filesystem::path> system_program_dirs() { return {"/usr/local/bin", "/usr/bin"}; }

std::vector<std::filesystem::path> system_library_dirs() {
    std::vector<std::filesystem::path> dirs{"/usr/local/lib"};
#if defined(__x86_64__)
    dirs.emplace_back("/usr/lib/x86_64-linux-gnu");
#elif defined(__aarch64__)
    dirs.emplace_back("/usr/lib/aarch64-linux-gnu");
#endif
    dirs.emplace_back("/usr/lib");
    return dirs;
}

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

constexpr const char* NULL_DEVICE = "/dev/null";

constexpr ToolCandidates FFMPEG_TOOL{
    "ffmpeg",
    {"libs/ffmpeg", "../Main/node_modules/ffmpeg-static/ffmpeg", "Main/node_modules/ffmpeg-static/ffmpeg"}};
constexpr ToolCandidates FFPROBE_TOOL{
    "ffprobe",
    {"libs/ffprobe", "../Main/node_modules/ffprobe-static/bin/linux/x64/ffprobe",
     "Main/node_modules/ffprobe-static/bin/linux/x64/ffprobe"}};

constexpr std::string_view PLAYBACK_LIBRARY_FILE = "libmpv.so.2";

}  // namespace vantrel
