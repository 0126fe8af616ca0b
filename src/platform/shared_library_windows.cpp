/*
 * Wraps LoadLibraryExW, GetProcAddress and FreeLibrary in an object that owns one module handle.
 * Moving hands the module over and leaves null behind, so it is freed once, by its last owner.
 */
#include "platform/shared_library.h"

#include <utility>

#include <windows.h>

#include "platform/windows_text.h"

namespace vantrel {

std::expected<SharedLibrary, std::string> SharedLibrary::open(const std::filesystem::path& absolute_path) {
    // The search flag for the library's own folder also requires a full path.
    if (!absolute_path.is_absolute())
        return std::unexpected(wide_to_utf8(absolute_path.wstring()) + ": not an absolute path");
    // No "cannot find module" dialog box; the library's own dependencies are
    // looked for beside it and in the system folders, not on PATH.
    DWORD previous_mode = 0;
    // Changes the mode for this thread only, leaving other threads' error handling alone.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
    HMODULE module = LoadLibraryExW(absolute_path.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Saved before the mode is restored, because that call may replace the last error.
    DWORD error = GetLastError();
    SetThreadErrorMode(previous_mode, nullptr);
    if (module == nullptr) return std::unexpected(windows_error_text(error));
    return SharedLibrary(module);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        // Addresses taken from the old module must not be used once it is unloaded.
        if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

std::expected<void*, std::string> SharedLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return std::unexpected(std::string("library is not loaded"));
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    // A null address counts as failure here, unlike on Linux, where a symbol may be null.
    if (address == nullptr) return std::unexpected(windows_error_text(GetLastError()));
    return reinterpret_cast<void*>(address);
}

}  // namespace vantrel
