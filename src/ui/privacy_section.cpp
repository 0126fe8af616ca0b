/*
 * Draws the privacy heading with two links at its right end and the two consent checkboxes below.
 * A link does not open anything itself: its address is returned for the caller to act on, and is
 * empty in frames without a click. The checkboxes write into the preferences directly, and a
 * change is recorded once both have been drawn.
 */
#include "ui/privacy_section.h"

#include <algorithm>

#include "app_state/consent.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr TextStyle HEADING{.size = 13.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold};
constexpr TextStyle LINK{.size = 11.0f, .colour = SKY_BLUE};
constexpr float LINK_SPACING = 8.0f;

}  // namespace

// An invisible button takes the pointer, then the cursor goes back and the text is drawn in the
// same place, leaving the layout as after a plain line of text.
std::optional<std::string> web_link(std::string_view label, std::string_view url, const TextStyle& style) {
    const ImVec2 size = text_size(style, label);
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // The button's own name is the same for every link, so the address tells them apart; two links
    // to one address in the same id scope would clash.
    ImGui::PushID(url.data(), url.data() + url.size());
    const bool clicked = ImGui::InvisibleButton("vt_link", ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // Read before the text is drawn, because text_line() adds an item of its own.
    const ImVec2 bottom_right = ImGui::GetItemRectMax();
    ImGui::SetCursorScreenPos(top_left);
    text_line(style, label);
    if (hovered)
        ImGui::GetWindowDrawList()->AddLine(ImVec2(top_left.x, bottom_right.y - 1.0f),
                                            ImVec2(bottom_right.x, bottom_right.y - 1.0f), style.colour, 1.0f);
    if (!clicked) return std::nullopt;
    // Copies the address, so the result does not depend on the caller's view staying alive.
    return std::string(url);
}

std::optional<std::string> draw_privacy_section(PrivacyPrefs& privacy, float width) {
    const char* terms = "Terms \u2197";
    const char* privacy_policy = "Privacy Policy \u2197";
    const ImVec2 heading_size = text_size(HEADING, "Privacy & Telemetry");
    const float terms_width = text_size(LINK, terms).x;
    const float policy_width = text_size(LINK, privacy_policy).x;
    const float link_height = text_size(LINK, terms).y;
    const ImVec2 row = ImGui::GetCursorScreenPos();

    text_line(HEADING, "Privacy & Telemetry");
    // Right to left: "Terms ↗" at the right end, "Privacy Policy ↗" before it.
    const float link_y = row.y + (heading_size.y - link_height) * 0.5f;
    // With a width of 300, "Terms" 40 wide and the policy link 90, they start at 260 and 162 from
    // the row's left edge.
    ImGui::SetCursorScreenPos(ImVec2(row.x + width - terms_width, link_y));
    std::optional<std::string> page = web_link(terms, TERMS_PAGE_URL, LINK);
    ImGui::SetCursorScreenPos(ImVec2(row.x + width - terms_width - LINK_SPACING - policy_width, link_y));
    if (auto clicked = web_link(privacy_policy, PRIVACY_PAGE_URL, LINK)) page = std::move(clicked);
    // Back to the left edge, below the taller of heading and links, whatever the links did to the
    // cursor.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + std::max(heading_size.y, link_height)));
    vertical_gap(6.0f);

    // Holds until the function returns, so both checkboxes use this font.
    const ScopedFont text_font(DEFAULT_FONT_SIZE);
    bool changed = ImGui::Checkbox("Share anonymous global statistics", &privacy.share_global_stats);
    // |= always evaluates its right side; with || this checkbox would vanish for the frame in
    // which the first one is clicked.
    changed |= ImGui::Checkbox("Send anonymous crash reports (error details & OS version only)",
                               &privacy.share_crash_reports);
    if (changed) record_privacy_change(privacy);
    return page;
}

}  // namespace vantrel
