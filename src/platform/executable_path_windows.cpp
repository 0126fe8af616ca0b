/*
 * Asks Windows for the running program's own path and retries with a doubled buffer until the
 * whole name arrives.
 */
#include "platform/executable_path.h"

#include <string>

#include <windows.h>

namespace vantrel {

std::optional<std::filesystem::path> executable_path() {
    // Long paths can exceed MAX_PATH; grow until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        // A truncated name reports the full buffer size, so only a smaller length proves the path
        // is whole.
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        // Sizes run 260, 520 and on to 33280, the first past this limit and the last one tried.
        if (buffer.size() >= 32768) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace vantrel
