// Small facts about the system the program runs on: the running process and
// its file, the fixed folders that external programs and libraries may come
// from, the names this platform gives the external files, the null device,
// and whether a stream is a terminal. The Linux and Windows answers sit in
// the files beside this one.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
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
