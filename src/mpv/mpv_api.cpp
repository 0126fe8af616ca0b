/*
 * Holds opened playback libraries for the life of the process and turns the library's error codes
 * into displayable text.
 */
#include "mpv/mpv_api.h"

#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "utf8_text.h"

namespace vantrel {

void keep_loaded_until_exit(MpvApi& api) {
    static std::mutex mutex;
    // Never destroyed, so nothing closes the libraries at exit either.
    static auto* kept = new std::vector<SharedLibrary>();
    std::lock_guard lock(mutex);
    // Moves only the library handle; the function pointers in `api` stay usable.
    kept->push_back(std::move(api.library));
}

std::string mpv_error_text(const MpvApi& api, int code) {
    const char* text = api.error_string != nullptr ? api.error_string(code) : nullptr;
    if (text == nullptr) return fmt::format("mpv error {}", code);
    return to_valid_utf8(text);
}

}  // namespace vantrel
