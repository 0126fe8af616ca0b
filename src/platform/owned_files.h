// Files and folders the program makes for itself, made so that no other
// program can have made the same one, and recognised later as the very ones
// it made.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// Which file a name leads to now (Linux: device and inode; Windows: volume
// serial number and file index). A file put in its place has another one.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    bool operator==(const FileIdentity&) const = default;
};

struct CreateFileError {
    bool exists = false;       // something of that name is there already
    std::string text;          // the system's words
    bool unsupported = false;  // the file system cannot do it (add_new_name only)
};

// Creates an empty file at `path` that was not there, in one step (Linux:
// O_CREAT | O_EXCL; Windows: CREATE_NEW): of two programs creating the same
// name at once only one succeeds. Anything of that name, a dangling link too,
// makes it fail with `exists` set.
std::expected<FileIdentity, CreateFileError> create_new_file(const std::filesystem::path& path);

// Gives the file `existing` the further name `path`, which was not there, in
// one step (Linux: link; Windows: CreateHardLink): of two programs taking the
// same name at once only one succeeds. Fails with `exists` set when something
// of that name is there, with `unsupported` set on a file system that has no
// such names (FAT, some network shares).
std::expected<void, CreateFileError> add_new_name(const std::filesystem::path& existing,
                                                  const std::filesystem::path& path);

// The identity of what `path` names, a link itself rather than its target;
// none when nothing is there.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

// Creates the folder "{prefix}" followed by six random characters in
// `parent`, open to this user only (Linux: mkdtemp; Windows: the folder
// takes the user's own temporary folder's access rules).
std::expected<std::filesystem::path, std::string> create_private_folder(const std::filesystem::path& parent,
                                                                        std::string_view prefix);

// Makes sure the folder `folder` is this user's own, creating it when it is
// missing (Linux: mode 0700; its parent must exist). Refused, with the reason,
// when it is a link or not a folder, belongs to another user, or others may
// write to it (Windows: a link is refused; each user's folders are private).
std::expected<void, std::string> make_own_folder(const std::filesystem::path& folder);

// Whether `folder` is a folder, not a link to one, of the kind
// create_private_folder makes for this user (Linux: no access for group or
// others; Windows: owned by this user, or by the default owner this process
// gives what it creates).
bool is_private_folder(const std::filesystem::path& folder);

}  // namespace vantrel
