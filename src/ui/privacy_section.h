// The privacy choices in the settings window's "Privacy & Telemetry" card,
// and the links to the product website's privacy and terms pages, which the
// first-run window shows too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/look/styled_text.h"

namespace vantrel {

struct PrivacyPrefs;

inline constexpr std::string_view PRIVACY_PAGE_URL = "https://vantrel.app/privacy";
inline constexpr std::string_view TERMS_PAGE_URL = "https://vantrel.app/terms";

// A text that opens a web page when clicked: `url` is returned in the frame
// of the click, for the shell to hand to the browser.
std::optional<std::string> web_link(std::string_view label, std::string_view url, const TextStyle& style);

// The card's contents, `width` points wide: the heading with the links
// "Terms ↗" and "Privacy Policy ↗" at the right end, and the two consent
// check boxes bound to `privacy`. A changed box answers the consent question
// and saves the record. Returns the page of a clicked link.
std::optional<std::string> draw_privacy_section(PrivacyPrefs& privacy, float width);

}  // namespace vantrel
