#include "platform/known_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace vantrel {
namespace {

using std::filesystem::path;

// A folder from the environment counts only when it is set, non-empty and
// absolute; the XDG base-directory rules say to ignore relative ones.
std::optional<path> absolute_env_folder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    path folder(value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

std::optional<path> xdg_base_folder(const char* variable, const path& below_home) {
    if (auto folder = absolute_env_folder(variable)) return folder;
    if (auto home = absolute_env_folder("HOME")) return *home / below_home;
    return std::nullopt;
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// One line of user-dirs.dirs in the form xdg-user-dirs writes:
//   XDG_DOWNLOAD_DIR="$HOME/Downloads"   or   XDG_DOWNLOAD_DIR="/absolute/path"
// with backslash escapes inside the quotes. Anything else is not an entry.
std::optional<path> parse_download_entry(std::string_view line, const std::optional<path>& home) {
    skip_blanks(line);
    if (!consume(line, "XDG_DOWNLOAD_DIR")) return std::nullopt;
    skip_blanks(line);
    if (!consume(line, "=")) return std::nullopt;
    skip_blanks(line);
    if (!consume(line, "\"")) return std::nullopt;

    const bool below_home = consume(line, "$HOME");
    if (below_home) {
        if (!consume(line, "/") && !line.starts_with('"')) return std::nullopt;
        if (!home) return std::nullopt;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }

    std::string value;
    while (!line.empty() && line.front() != '"') {
        if (line.front() == '\\' && line.size() > 1) line.remove_prefix(1);
        value += line.front();
        line.remove_prefix(1);
    }
    if (line.empty()) return std::nullopt;  // no closing quote

    if (!below_home) return path(value);
    return value.empty() ? *home : *home / value;
}

// The last well-formed entry wins, as in the xdg-user-dirs readers.
std::optional<path> download_dir_from_user_dirs(const path& file, const std::optional<path>& home) {
    std::ifstream in(file);
    std::optional<path> found;
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = parse_download_entry(line, home)) found = std::move(entry);
    }
    return found;
}

}  // namespace

std::optional<path> roaming_app_data_folder() { return xdg_base_folder("XDG_CONFIG_HOME", ".config"); }

std::optional<path> local_app_data_folder() { return xdg_base_folder("XDG_DATA_HOME", path(".local") / "share"); }

std::optional<path> downloads_folder() {
    const auto home = absolute_env_folder("HOME");
    if (const auto config = roaming_app_data_folder()) {
        if (auto entry = download_dir_from_user_dirs(*config / "user-dirs.dirs", home)) return entry;
    }
    if (home) return *home / "Downloads";
    return std::nullopt;
}

}  // namespace vantrel
