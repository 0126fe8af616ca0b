/*
 * Hands an installer over to be run only after its location, its extension and its contents have
 * been checked. install_update goes through the steps in order and returns the first error. The
 * resolved path from the location check is the one that is hashed and launched, so the later steps
 * do not go back to the path the caller gave.
 */
#include "updater/install_update.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <system_error>

#include <fmt/format.h>

#include "app_folders.h"
#include "platform/update_installer.h"
#include "updater/installer_name.h"
#include "updater/sha512_digest.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

using std::filesystem::path;

// Whether `inner` is below `folder`, component by component.
bool lies_below(const path& inner, const path& folder) {
    // Comparing components keeps "updates2/a" from passing as inside "updates", which a comparison
    // of plain text would allow. The folder itself does not count as below itself.
    const auto [folder_end, inner_at] = std::ranges::mismatch(folder, inner);
    return folder_end == folder.end() && inner_at != inner.end();
}

}  // namespace

std::expected<path, std::string> installer_inside(const path& installer, const path& updates_folder) {
    std::error_code error;
    path folder = std::filesystem::canonical(updates_folder, error);
    if (error) folder = updates_folder;
    // canonical follows links and "..", so the file is judged by where it really lies. It fails
    // when the file does not exist.
    const path resolved = std::filesystem::canonical(installer, error);
    if (error) return std::unexpected(fmt::format("Update installer missing: {}", error.message()));
    if (!lies_below(resolved, folder) || !has_installer_extension(path_text(resolved.filename()))) {
        return std::unexpected(std::string("Refusing to execute installer outside verified updates directory."));
    }
    return resolved;
}

std::expected<void, std::string> installer_matches(const path& installer, std::string_view sha512) {
    const auto expected_digest = sha512_from_base64(sha512);
    if (!expected_digest) return std::unexpected(std::string("Invalid SHA-512 checksum format in update manifest."));
    std::ifstream file(installer, std::ios::binary);
    Sha512Hasher hasher;
    std::array<char, 65'536> piece{};
    // The last read usually comes up short and fails, yet gcount still holds its bytes. A file of
    // 100,000 bytes is hashed as 65,536 and then 34,464.
    while (file.read(piece.data(), piece.size()) || file.gcount() > 0)
        hasher.update(std::span<const char>(piece.data(), static_cast<std::size_t>(file.gcount())));
    // The loop also stops on a read error or a file that did not open; only the end-of-file flag
    // shows that everything was hashed.
    if (!file.eof()) return std::unexpected(fmt::format("Update installer could not be read: {}", path_to_utf8(installer)));
    if (hasher.finish() != *expected_digest)
        return std::unexpected(std::string("Update installer no longer matches its SHA-512 digest; it was not installed."));
    return {};
}

std::expected<void, std::string> install_update(const path& installer, std::string_view sha512) {
    const auto folder = updates_dir();
    if (!folder) return std::unexpected(folder.error());
    const auto checked = installer_inside(installer, *folder);
    if (!checked) return std::unexpected(checked.error());
    // The file was verified when it was downloaded; it is checked again in
    // case it changed since, right before it is run.
    if (auto matches = installer_matches(*checked, sha512); !matches) return matches;
    if (auto handed_over = hand_over_installer(*checked); !handed_over) {
        return std::unexpected(fmt::format("Failed to launch installer: {}", handed_over.error()));
    }
    return {};
}

}  // namespace vantrel
