/*
 * Answers the platform layer's questions about the process, its files and the disk through POSIX
 * calls and /proc. The functions share no state and can be called in any order. A question that
 * can fail answers with an empty optional, except `open_for_reading_error`, where empty means the
 * file did open.
 */
#include "platform/system_queries.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vantrel {

ProcessId current_process_id() { return static_cast<ProcessId>(getpid()); }

// The `id > 0` test comes first because kill() reads 0 and negative numbers as process groups.
// Signal 0 delivers nothing and only checks that the target exists and may be signalled.
bool process_running(ProcessId id) {
    // A process of another user answers EPERM, but it is there.
    return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

std::optional<std::filesystem::path> executable_path() {
    std::error_code error;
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

// MAX_ARG_STRLEN, and a quarter of the usual 8 MiB stack for argv and envp.
constexpr CommandLineLimits COMMAND_LINE_LIMITS{.argument = 128 * 1024 - 1, .command_line = 2 * 1024 * 1024};

std::optional<std::uint64_t> free_space_bytes(const std::filesystem::path& folder) {
    // `f_bavail` leaves out the blocks reserved for root and is counted in units of `f_frsize`,
    // not `f_bsize`. The cast widens before multiplying: 2,000,000 blocks of 4,096 bytes are
    // 8,192,000,000, more than 32 bits hold.
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

std::optional<std::string> open_for_reading_error(const std::filesystem::path& path) {
    // O_NONBLOCK keeps a named pipe without a writer from blocking the call, O_NOCTTY keeps a
    // terminal device from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of
    // a child that another thread starts meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::system_category().message(errno);
    ::close(fd);
    return std::nullopt;
}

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
