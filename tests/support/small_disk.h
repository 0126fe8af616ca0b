// A small disk of its own for a test: a tmpfs mounted on a new folder
// (made at `folder`, removed again), so that a full or read-only disk
// happens for real. Mounting needs root
// (as CI runs); elsewhere `mounted()` is false and says why.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vantrel::test {

class SmallDisk {
public:
    enum class Access { Writable, ReadOnly };

    SmallDisk(std::filesystem::path folder, std::size_t bytes, Access access = Access::Writable);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& mount_error() const { return mount_error_; }
    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return folder_ / name; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string mount_error_;
};

}  // namespace vantrel::test
