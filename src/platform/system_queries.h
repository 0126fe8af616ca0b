// Small facts about the system the program runs on: the running process and
// its file, the fixed folders that external programs and libraries may come
// from, the names this platform gives the external files, the null device,
// whether a stream is a terminal, how long a command line may be, the free
// space of a disk and whether a file opens for reading. The Linux and Windows answers sit in
// the files beside this one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"

namespace vantrel {

// The id of the running process, as the system shows it.
ProcessId current_process_id();

// Whether a process with this id is running now (it may be another program
// that got the id later).
bool process_running(ProcessId id);

// The full path of the running executable, or empty when the system cannot
// tell (Linux: /proc/self/exe; Windows: GetModuleFileNameW). The tools and
// the playback library are looked for beside it.
std::optional<std::filesystem::path> executable_path();

// Fixed system folders where external programs may be taken from when they
// are not beside the executable; PATH is never consulted. Linux:
// /usr/local/bin, then /usr/bin. Windows: none, programs are looked for
// beside the executable only.
std::vector<std::filesystem::path> system_program_dirs();

// Fixed system folders where a shared library may be taken from when it is
// not beside the executable; the loader's own search path is never used.
// Linux: /usr/local/lib, the multiarch folder of this build's architecture
// (e.g. /usr/lib/x86_64-linux-gnu), then /usr/lib. Windows: none, libraries
// are looked for beside the executable only.
std::vector<std::filesystem::path> system_library_dirs();

// Whether a standard stream is a terminal a person watches, rather than a
// file or a pipe a program reads.
bool is_terminal(std::FILE* stream);

// How much a child process may be given: Linux takes up to 128 KiB in one
// argument (its terminating zero included) and shares about 2 MiB among all
// arguments and the environment; Windows takes 32 KiB for the whole command
// line, quotes and separators included.
struct CommandLineLimits {
    std::size_t argument;      // bytes (Linux) or UTF-16 units (Windows) in one argument
    std::size_t command_line;  // in all arguments together
};
extern const CommandLineLimits COMMAND_LINE_LIMITS;

// The bytes this user may still write on the disk that holds `folder`, or
// none when the system cannot tell.
std::optional<std::uint64_t> free_space_bytes(const std::filesystem::path& folder);

// The system's reason why `path` cannot be opened for reading ("Permission
// denied", "Too many levels of symbolic links", ...), or none when it opens.
// A named pipe is opened without waiting for a writer.
std::optional<std::string> open_for_reading_error(const std::filesystem::path& path);

// The file name that discards whatever is written to it ("/dev/null",
// "NUL"), for FFmpeg runs whose output is only analysed.
extern const char* const NULL_DEVICE;

// Where an external tool may sit, relative to a base folder, in search
// order: the bare file name first, then three relative paths.
struct ToolCandidates {
    std::string_view file_name;
    std::array<std::string_view, 3> relative_paths;
};

// ffmpeg and ffprobe under this platform's names ("ffmpeg", "ffmpeg.exe").
extern const ToolCandidates FFMPEG_TOOL;
extern const ToolCandidates FFPROBE_TOOL;

// The playback library's file name ("libmpv.so.2", "libmpv-2.dll").
extern const std::string_view PLAYBACK_LIBRARY_FILE;

}  // namespace vantrel
