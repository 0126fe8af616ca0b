/*
 * Builds an ordered list of paths, opens the first library on it that loads and fills the MpvApi
 * table from it. A file that fails to open lets the search go on, while a missing entry point ends
 * it with an error. The presence check and the loader build their lists from the same two lookups,
 * so they agree on where to look.
 */
#include "mpv/playback_library.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/system_queries.h"
#include "program_folders.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Resolves one entry point into `slot`; the error names it.
template <typename Function>
std::expected<void, std::string> resolve(const SharedLibrary& library, const char* name, Function*& slot) {
    // `Function` is deduced from the slot, so the signature comes from the field's declaration in
    // MpvApi. The slot is written only on success.
    auto function = library.function<Function>(name);
    if (!function) return std::unexpected(fmt::format("Missing libmpv symbol {}: {}", name, function.error()));
    slot = *function;
    return {};
}

std::expected<void, std::string> resolve_entry_points(MpvApi& api) {
    std::expected<void, std::string> result;
    // In table order; the first missing name ends the resolution.
    auto step = [&](const char* name, auto*& slot) {
        // `result` starts out as success and keeps the first error. If mpv_command is missing, the
        // nine slots before it are filled, the later ones stay null and the error names
        // mpv_command.
        if (result) result = resolve(api.library, name, slot);
    };
    step("mpv_create", api.create);
    step("mpv_initialize", api.initialize);
    step("mpv_terminate_destroy", api.terminate_destroy);
    step("mpv_set_option_string", api.set_option_string);
    step("mpv_set_property", api.set_property);
    step("mpv_set_property_async", api.set_property_async);
    step("mpv_set_property_string", api.set_property_string);
    step("mpv_observe_property", api.observe_property);
    step("mpv_get_property", api.get_property);
    step("mpv_command", api.command);
    step("mpv_command_async", api.command_async);
    step("mpv_wait_event", api.wait_event);
    step("mpv_free", api.free);
    step("mpv_error_string", api.error_string);
    step("mpv_render_context_create", api.render_context_create);
    step("mpv_render_context_set_update_callback", api.render_context_set_update_callback);
    step("mpv_render_context_update", api.render_context_update);
    step("mpv_render_context_render", api.render_context_render);
    step("mpv_render_context_free", api.render_context_free);
    return result;
}

}  // namespace

std::vector<fs::path> playback_library_candidates(const std::optional<fs::path>& executable,
                                                  const std::vector<fs::path>& system_dirs) {
    std::vector<fs::path> candidates;
    if (executable) {
        // Beside the executable, then in the "libs" folder of each program folder.
        const auto folders = program_folders(*executable);
        // front() needs program_folders to return at least one folder. With folders A and B and
        // system folder S the order is A, A/libs, B/libs, S; B itself is not searched.
        candidates.push_back(folders.front() / PLAYBACK_LIBRARY_FILE);
        for (const auto& folder : folders) candidates.push_back(folder / "libs" / PLAYBACK_LIBRARY_FILE);
    }
    for (const auto& dir : system_dirs) candidates.push_back(dir / PLAYBACK_LIBRARY_FILE);
    return candidates;
}

std::expected<LoadedPlaybackLibrary, std::string> load_playback_library_from(const std::vector<fs::path>& candidates) {
    std::string last_error;
    for (const auto& candidate : candidates) {
        // Absent files are skipped without touching `last_error`, so it tells only of files that
        // exist but would not open.
        if (!exists_on_disk(candidate)) continue;
        auto library = SharedLibrary::open(candidate);
        if (!library) {
            // Each failure replaces the one before, so the final message carries just the last.
            last_error = fmt::format("{}: {}", path_to_utf8(candidate), library.error());
            continue;
        }
        // The handle moves into the table before anything is resolved, so the library and the
        // pointers into it share one owner and lifetime.
        LoadedPlaybackLibrary loaded{MpvApi{std::move(*library)}, candidate};
        // A library lacking an entry point is closed as `loaded` goes.
        if (auto resolved = resolve_entry_points(loaded.api); !resolved) return std::unexpected(resolved.error());
        return loaded;
    }
    // Reached when no candidate existed or none opened. The count covers absent paths too: with
    // three candidates of which one exists and fails, it says 3 and quotes that one error. If none
    // exists, the error part is empty.
    return std::unexpected(
        fmt::format("Could not load {} from trusted application paths (checked {} locations; last error: {})",
                    PLAYBACK_LIBRARY_FILE, candidates.size(), last_error));
}

bool playback_library_present() {
    const auto candidates = playback_library_candidates(executable_path(), system_library_dirs());
    // Stops at the first hit, and an empty list gives false.
    return std::any_of(candidates.begin(), candidates.end(), [](const fs::path& path) { return exists_on_disk(path); });
}

std::expected<LoadedPlaybackLibrary, std::string> load_playback_library() {
    // Existence is tested afresh here, so an earlier answer from playback_library_present is not
    // relied on.
    return load_playback_library_from(playback_library_candidates(executable_path(), system_library_dirs()));
}

}  // namespace vantrel
