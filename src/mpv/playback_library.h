// Finding and opening the playback library (libmpv) from trusted absolute
// paths only, and resolving its entry points.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mpv/mpv_api.h"
#include "platform/system_queries.h"

namespace vantrel {

// The opened library with the file it came from.
struct LoadedPlaybackLibrary {
    MpvApi api;
    std::filesystem::path path;
};

// Where the library may be, in search order: beside `executable`, in its
// "libs" folder, in "libs" two levels up when the executable's parent folder
// is named "target" (any ASCII case), then in each of `system_dirs`. Without
// an executable path only the system folders remain.
std::vector<std::filesystem::path> playback_library_candidates(
    const std::optional<std::filesystem::path>& executable, const std::vector<std::filesystem::path>& system_dirs);

// Opens the first candidate that exists and loads, then resolves the entry
// points. A library lacking one is closed and no later candidate is tried.
std::expected<LoadedPlaybackLibrary, std::string> load_playback_library_from(
    const std::vector<std::filesystem::path>& candidates);

// Whether a file lies where load_playback_library looks; only loading it
// tells whether it serves.
bool playback_library_present();

// load_playback_library_from with the running executable and the system
// library folders.
std::expected<LoadedPlaybackLibrary, std::string> load_playback_library();

}  // namespace vantrel
