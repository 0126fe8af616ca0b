/*
 * Scans a text one code point at a time and puts a marker in place of each user path. At each
 * position three matchers run in turn, for a Windows users folder, for /home/ and for the given
 * home folder, and the first length above zero wins. The rest of the path is then skipped up to a
 * delimiter. Text and home folder are both decoded to code points first, so their lengths and
 * indices agree.
 */
#include "privacy/user_path_redaction.h"

#include "platform/system_environment.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr std::string_view REDACTED = "<redacted-path>";

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

bool ends_path(char32_t c) { return is_white_space(c) || c == U'"' || c == U'\''; }

// "X:\Users\" or "X:/Users/" in any letter case: the nine characters matched, or 0.
std::size_t windows_users_prefix(std::u32string_view rest) {
    constexpr std::u32string_view USERS = U"users";
    // The size test comes first, so that rest[0] to rest[8] exist in all the tests below.
    if (rest.size() < 9 || !is_ascii_letter(rest[0]) || rest[1] != U':') return 0;
    if (rest[2] != U'\\' && rest[2] != U'/') return 0;
    for (std::size_t i = 0; i < USERS.size(); ++i) {
        if (ascii_lower(rest[3 + i]) != USERS[i]) return 0;
    }
    return rest[8] == U'\\' || rest[8] == U'/' ? 9 : 0;
}

// "/home/": the six characters matched, or 0.
std::size_t linux_home_prefix(std::u32string_view rest) {
    constexpr std::u32string_view HOMES = U"/home/";
    return rest.starts_with(HOMES) ? HOMES.size() : 0;
}

// The user's home folder as a whole folder: its characters matched, or 0.
std::size_t own_home_prefix(std::u32string_view rest, std::u32string_view home) {
    if (home.empty() || !rest.starts_with(home)) return 0;
    // With home "/srv/ann", "/srv/anna" is refused here, while "/srv/ann" before a quote or at the
    // end of the text matches.
    if (rest.size() > home.size() && rest[home.size()] != U'/' && !ends_path(rest[home.size()])) return 0;
    return home.size();
}

// The home folder's characters without trailing slashes; empty when it does
// not count.
std::u32string home_characters(const std::optional<std::filesystem::path>& home) {
    // A relative home such as "data" could match ordinary words in the text.
    if (!home || !home->is_absolute()) return {};
    // Stripping slashes turns the root folder "/" into an empty text, which own_home_prefix
    // refuses; kept as "/", it would match at slashes.
    std::u32string characters = utf8_to_code_points(home->string());
    while (!characters.empty() && (characters.back() == U'/' || characters.back() == U'\\')) characters.pop_back();
    return characters;
}

}  // namespace

std::string redact_user_paths(std::string_view text, const std::optional<std::filesystem::path>& home) {
    const std::u32string characters = utf8_to_code_points(text);
    const std::u32string own_home = home_characters(home);
    const std::u32string_view all(characters);
    std::u32string redacted;
    std::size_t i = 0;
    while (i < all.size()) {
        const std::u32string_view rest = all.substr(i);
        std::size_t matched = windows_users_prefix(rest);
        if (matched == 0) matched = linux_home_prefix(rest);
        if (matched == 0) matched = own_home_prefix(rest, own_home);
        if (matched == 0) {
            redacted += all[i++];
            continue;
        }
        redacted += utf8_to_code_points(REDACTED);
        // The matched prefix is skipped without a search for delimiters, so a home folder with a
        // space in its name goes as a whole.
        i += matched;
        while (i < all.size() && !ends_path(all[i])) ++i;
    }
    return code_points_to_utf8(redacted);
}

std::string redact_user_paths(std::string_view text) { return redact_user_paths(text, home_folder()); }

}  // namespace vantrel
