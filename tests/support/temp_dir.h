// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <filesystem>

namespace vantrel::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes `content` to `file`, replacing it; creates missing parent folders.
void write_file(const std::filesystem::path& file, std::string_view content);

}  // namespace vantrel::test
