#include "privacy/user_path_redaction.h"

#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr std::u32string_view REDACTED = U"<redacted-path>";
constexpr std::u32string_view OPENERS = U"([{<=:,;";

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool is_quote(char32_t c) { return c == U'"' || c == U'\''; }

bool is_separator(char32_t c) { return c == U'/' || c == U'\\'; }

bool is_line_end(char32_t c) { return c == U'\n' || c == U'\r'; }

// Whether a path without a drive letter may start after `before`.
bool starts_path_after(std::u32string_view before) {
    if (before.empty()) return true;
    const char32_t c = before.back();
    return is_white_space(c) || is_quote(c) || OPENERS.find(c) != std::u32string_view::npos;
}

// Whether an absolute path starts at `i`, where a path may start: a drive
// ("E:\", "e:/"), or a separator or "~/" followed by something other than
// white space ("\\server", "/home", "~/x", "\Users").
bool path_starts(std::u32string_view all, std::size_t i) {
    if (!starts_path_after(all.substr(0, i))) return false;
    const std::u32string_view rest = all.substr(i);
    if (rest.size() >= 3 && is_ascii_letter(rest[0]) && rest[1] == U':' && is_separator(rest[2])) return true;
    const std::size_t separator = rest.starts_with(U"~/") || rest.starts_with(U"~\\") ? 1 : 0;
    if (rest.size() < separator + 2 || !is_separator(rest[separator])) return false;
    return !is_white_space(rest[separator + 1]);
}

// Where the path starting at `i` ends: at the quote that matches one just
// before it, else at the end of its line.
std::size_t path_end(std::u32string_view all, std::size_t i) {
    const char32_t quote = i > 0 && is_quote(all[i - 1]) ? all[i - 1] : U'\0';
    while (i < all.size() && !is_line_end(all[i]) && (quote == U'\0' || all[i] != quote)) ++i;
    return i;
}

}  // namespace

std::string redact_user_paths(std::string_view text) {
    const std::u32string characters = utf8_to_code_points(text);
    const std::u32string_view all(characters);
    std::u32string redacted;
    std::size_t i = 0;
    while (i < all.size()) {
        if (!path_starts(all, i)) {
            redacted += all[i++];
            continue;
        }
        redacted += REDACTED;
        i = path_end(all, i);
    }
    return code_points_to_utf8(redacted);
}

}  // namespace vantrel
