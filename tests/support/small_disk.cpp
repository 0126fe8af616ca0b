/*
 * Mounts a tmpfs for the object's lifetime; a failed mount is kept as text instead of thrown, so
 * callers check mounted() first.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace vantrel::test {

SmallDisk::SmallDisk(std::filesystem::path folder, std::size_t bytes, Access access) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    const std::string options = fmt::format("size={}", bytes);
    const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", flags | MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        mount_error_ = fmt::format("cannot mount a tmpfs (root is needed): {}", std::system_category().message(errno));
    }
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files on the disk are open, and must come first, as a mount point
    // cannot be removed.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code error;
    std::filesystem::remove(folder_, error);
}

}  // namespace vantrel::test
