/*
 * Tests installer names byte by byte against a short list of ASCII characters and the extension
 * the platform code supplies, without touching the file system.
 */
#include "updater/installer_name.h"

#include <algorithm>

#include "platform/update_installer.h"

namespace vantrel {
namespace {

// Written out because std::isalnum depends on the locale and is undefined for negative char
// values.
bool is_ascii_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool has_installer_extension(std::string_view name) {
    const std::string_view extension = installer_extension();
    // Without this, the subtraction below would wrap around and substr would throw.
    if (name.size() < extension.size()) return false;
    const std::string_view ending = name.substr(name.size() - extension.size());
    return std::ranges::equal(ending, extension, [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

bool is_safe_installer_name(std::string_view name) {
    // Single dots are allowed further down, so a pair needs its own test; "a..deb" is refused too.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    const bool plain = std::ranges::all_of(
        name, [](char c) { return is_ascii_letter_or_digit(c) || c == '-' || c == '.' || c == '_'; });
    return plain && has_installer_extension(name);
}

}  // namespace vantrel
