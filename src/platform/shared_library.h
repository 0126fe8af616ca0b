// A shared library loaded at run time from an absolute path, never by a bare
// name that the loader would look up on its own search path.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrel {

class SharedLibrary {
public:
    // Loads the library with all its symbols bound at once and kept private
    // to this handle (Linux: RTLD_NOW | RTLD_LOCAL). A relative path is
    // refused. The error is the loader's own text.
    static std::expected<SharedLibrary, std::string> open(const std::filesystem::path& absolute_path);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // The address of an exported symbol; the error is the loader's text.
    std::expected<void*, std::string> symbol(const char* name) const;

    // The symbol as a function pointer of the caller's stated type.
    template <typename Function>
    std::expected<Function*, std::string> function(const char* name) const {
        auto address = symbol(name);
        if (!address) return std::unexpected(address.error());
        return reinterpret_cast<Function*>(*address);
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_ = nullptr;
};

}  // namespace vantrel
