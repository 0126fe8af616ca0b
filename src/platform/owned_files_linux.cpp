/*
 * Makes files, further names and folders so that the kernel itself refuses a name already taken,
 * and reads back device and inode to tell them apart later. create_new_file and file_identity
 * build the same pair, so a caller can keep the first result and compare it with the second.
 * Nothing is stored here between calls; failures come back as the text for errno.
 */
#include "platform/owned_files.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

std::expected<FileIdentity, CreateFileError> create_new_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        return std::unexpected(CreateFileError{error == EEXIST, std::generic_category().message(error), false});
    }
    struct stat made {};
    // Asked of the open descriptor, not of the path, so the identity is that of the file just made
    // even if the name has been given to another file since.
    const int stat_result = ::fstat(fd, &made);
    ::close(fd);
    if (stat_result != 0) return std::unexpected(CreateFileError{false, std::generic_category().message(errno), false});
    return FileIdentity{static_cast<std::uint64_t>(made.st_dev), static_cast<std::uint64_t>(made.st_ino)};
}

std::expected<void, CreateFileError> add_new_name(const std::filesystem::path& existing,
                                                  const std::filesystem::path& path) {
    if (::link(existing.c_str(), path.c_str()) == 0) return {};
    const int error = errno;
    // EPERM is what link gives on a file system without hard links; EMLINK means the file already
    // has as many names as it may have.
    const bool unsupported = error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
    return std::unexpected(CreateFileError{error == EEXIST, std::generic_category().message(error), unsupported});
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    struct stat found {};
    // lstat does not follow a link; with stat, a link put in a file's place would show its
    // target's identity.
    if (::lstat(path.c_str(), &found) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(found.st_dev), static_cast<std::uint64_t>(found.st_ino)};
}

std::expected<std::filesystem::path, std::string> create_private_folder(const std::filesystem::path& parent,
                                                                        std::string_view prefix) {
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string and holds
    // the real name afterwards: "/tmp" and "job-" give "/tmp/job-XXXXXX" before the call.
    std::string pattern = (parent / std::string(prefix)).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return std::unexpected(std::generic_category().message(errno));
    return std::filesystem::path(pattern);
}

std::expected<void, std::string> make_own_folder(const std::filesystem::path& folder) {
    // A name that exists already is no failure yet; the checks below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(std::generic_category().message(errno));
    struct stat found {};
    if (::lstat(folder.c_str(), &found) != 0) return std::unexpected(std::generic_category().message(errno));
    if (!S_ISDIR(found.st_mode)) return std::unexpected(std::string("it is not a folder"));
    if (found.st_uid != ::geteuid()) return std::unexpected(std::string("it belongs to another user"));
    // Only write access counts here: mode 0755 passes, 0775 is refused.
    if ((found.st_mode & (S_IWGRP | S_IWOTH)) != 0) return std::unexpected(std::string("others may write to it"));
    return {};
}

bool is_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (error || !std::filesystem::is_directory(status)) return false;
    using std::filesystem::perms;
    // Stricter than make_own_folder: a single bit for group or others is enough to fail, so 0700
    // passes and 0750 does not.
    return (status.permissions() & (perms::group_all | perms::others_all)) == perms::none;
}

}  // namespace vantrel
