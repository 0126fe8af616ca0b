/*
 * Wraps dlopen, dlsym and dlclose in an object that owns one library handle. Failures are reported
 * through dlerror, whose state outlives a single call, so it is cleared before each load or lookup
 * and read straight after.
 */
#include "platform/shared_library.h"

#include <utility>

#include <dlfcn.h>
#include <fmt/format.h>

namespace vantrel {
namespace {

// Reading the text also clears it, and a later loader call may overwrite it, hence the copy.
std::string loader_error(std::string_view fallback) {
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

std::expected<SharedLibrary, std::string> SharedLibrary::open(const std::filesystem::path& absolute_path) {
    if (!absolute_path.is_absolute())
        return std::unexpected(fmt::format("{}: not an absolute path", absolute_path.string()));
    // Drops any older error so that the text read below belongs to this load.
    dlerror();
    void* handle = dlopen(absolute_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::unexpected(loader_error(absolute_path.string() + ": cannot be loaded"));
    return SharedLibrary(handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        // Releases the library held so far; addresses obtained from it must not be used once it is
        // unloaded.
        if (handle_ != nullptr) dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

// The result may be a null address without an error, so callers must check before calling or
// reading through it.
std::expected<void*, std::string> SharedLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return std::unexpected(std::string("library is not loaded"));
    // A symbol may legitimately be null; only dlerror tells a failure apart.
    dlerror();
    void* address = dlsym(handle_, name);
    if (const char* text = dlerror()) return std::unexpected(std::string(text));
    return address;
}

}  // namespace vantrel
