/*
 * Each guard reads the current state, changes it, and puts the old state back in its destructor.
 * Guards on the same variable, or on the current directory, must therefore end in reverse order of
 * creation.
 */
#include "support/scoped_env.h"

#include <cstdlib>

#include "platform/system_environment.h"
#include "utf8_text.h"

namespace vantrel::test {
namespace {

// Windows: the process's UTF-16 environment, which the program reads, not
// only the C runtime's copy in the system code page.
void set_or_unset(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    const auto wide = [](std::string_view text) {
        const std::u16string units = utf8_to_utf16(text);
        return std::wstring(units.begin(), units.end());
    };
    // _wputenv_s removes the variable when given an empty string, so on Windows an empty value and
    // nullopt have the same effect.
    _wputenv_s(wide(name).c_str(), value ? wide(*value).c_str() : L"");
#else
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
#endif
}

}  // namespace

ScopedEnvVar::ScopedEnvVar(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    previous_ = environment_variable(name_.c_str());
    set_or_unset(name_, value);
}

ScopedEnvVar::~ScopedEnvVar() { set_or_unset(name_, previous_); }

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    // The error code keeps the destructor from throwing if the previous folder has gone.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace vantrel::test
