// Process-wide state a test changes for its own duration: environment
// variables and the current directory, restored when the object goes away.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::test {

// Sets (or, given nullopt, unsets) one environment variable.
class ScopedEnvVar {
public:
    ScopedEnvVar(std::string name, const std::optional<std::string>& value);
    ~ScopedEnvVar();
    ScopedEnvVar(const ScopedEnvVar&) = delete;
    ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::filesystem::path& folder);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace vantrel::test
