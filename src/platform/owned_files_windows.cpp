/*
 * Makes files, hard links and folders through Win32 calls that fail on a name already taken, and
 * recognises them by volume serial number and file index. create_new_file and file_identity both
 * open a handle and pass it to identity_of, so their results can be compared. For folders,
 * ownership is judged by comparing the folder's owner SID with those in the process token. Error
 * codes are fetched before any further system call can replace them.
 */
#include "platform/owned_files.h"

#include <random>
#include <vector>

#include <windows.h>

#include <aclapi.h>

#include "platform/windows_text.h"

namespace vantrel {
namespace {

// Joins the two 32-bit halves of the file index into one number: high 1 and low 2 give
// 0x100000002. The cast comes before the shift because a 32-bit value cannot be shifted by 32.
std::optional<FileIdentity> identity_of(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::expected<FileIdentity, CreateFileError> create_new_file(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return std::unexpected(CreateFileError{error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS,
                                               windows_error_text(error), false});
    }
    const auto identity = identity_of(file);
    // Taken before CloseHandle, which may set its own error; it has a meaning only when identity
    // is empty.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!identity) return std::unexpected(CreateFileError{false, windows_error_text(error), false});
    return *identity;
}

std::expected<void, CreateFileError> add_new_name(const std::filesystem::path& existing,
                                                  const std::filesystem::path& path) {
    if (CreateHardLinkW(path.c_str(), existing.c_str(), nullptr)) return {};
    const DWORD error = GetLastError();
    const bool unsupported = error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
    return std::unexpected(CreateFileError{error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS,
                                           windows_error_text(error), unsupported});
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
    // Access 0 asks for attributes only, so no right to read the content is needed.
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, and without
    // FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at all.
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto identity = identity_of(file);
    CloseHandle(file);
    return identity;
}

std::expected<std::filesystem::path, std::string> create_private_folder(const std::filesystem::path& parent,
                                                                        std::string_view prefix) {
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // CreateDirectoryW both tests and takes the name, so success means this call made the folder.
    // Only a taken name leads to another try, up to 100; an error such as a missing parent would
    // come again and ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        for (int i = 0; i < 6; ++i) name += letters[random() % letters.size()];
        const auto folder = parent / name;
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::unexpected(windows_error_text(GetLastError()));
    }
    return std::unexpected(std::string("no free folder name"));
}

std::expected<void, std::string> make_own_folder(const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that is there already sets no error, so this returns early only on a real failure.
    std::filesystem::create_directory(folder, error);
    if (error) return std::unexpected(error.message());
    // symlink_status looks at the name itself, so a link to a folder is not taken for a folder.
    const auto status = std::filesystem::symlink_status(folder, error);
    if (error) return std::unexpected(error.message());
    if (status.type() != std::filesystem::file_type::directory) return std::unexpected(std::string("it is not a folder"));
    return {};
}

namespace {

// The SID of this process's token for `kind` (TokenUser or TokenOwner).
std::vector<BYTE> token_sid(TOKEN_INFORMATION_CLASS kind) {
    // The buffer returned holds a TOKEN_USER or TOKEN_OWNER whose SID pointer leads into that same
    // buffer, so the caller must keep it alive while using the SID. Empty means the token could
    // not be read.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // With no buffer this call only reports the size needed, which differs with the length of the
    // SID.
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, kind, buffer.data(), size, &size)) buffer.clear();
    CloseHandle(token);
    return buffer;
}

}  // namespace

bool is_private_folder(const std::filesystem::path& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    // After the call below, owner points into descriptor and is not freed by itself.
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // The user, or the group an administrator's new files are given to.
    const auto user = token_sid(TokenUser);
    const auto default_owner = token_sid(TokenOwner);
    // An empty buffer is skipped before its cast, so a token query that failed counts as no match
    // rather than being read.
    const bool own =
        owner != nullptr &&
        ((!user.empty() && EqualSid(owner, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) ||
         (!default_owner.empty() && EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(default_owner.data())->Owner)));
    // Only now, since both EqualSid calls read the owner inside this block.
    LocalFree(descriptor);
    return own;
}

}  // namespace vantrel
