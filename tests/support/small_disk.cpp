#include "support/small_disk.h"

#include <sys/mount.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace vantrel::test {

SmallDisk::SmallDisk(std::size_t bytes, Access access) {
    const std::string options = fmt::format("size={}", bytes);
    const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", flags | MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        mount_error_ = fmt::format("cannot mount a tmpfs (root is needed): {}", std::system_category().message(errno));
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
}

}  // namespace vantrel::test
