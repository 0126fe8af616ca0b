/*
 * Changes an environment variable or the current directory in a constructor and puts the old state
 * back in the destructor, so nested objects must end in reverse order.
 */
#include "support/scoped_env.h"

#include <cstdlib>

namespace vantrel::test {
namespace {

void set_or_unset(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnvVar::ScopedEnvVar(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    // Copied at once, because the setenv below may invalidate the pointer from getenv.
    if (const char* current = std::getenv(name_.c_str())) previous_ = current;
    set_or_unset(name_, value);
}

ScopedEnvVar::~ScopedEnvVar() { set_or_unset(name_, previous_); }

ScopedCurrentDir::ScopedCurrentDir(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedCurrentDir::~ScopedCurrentDir() {
    // The error code overload keeps a vanished folder from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace vantrel::test
