/*
 * Asks the consent question with two ImGui windows in each frame, a translucent backdrop over the
 * whole viewport and a fixed window in its centre, until the choice counts as made. The checkboxes
 * write straight into the consent state, which therefore holds the ticks between frames and is
 * what the save button confirms. Link clicks leave through the view requests. Window styles are
 * pushed before each Begin, which reads them, and the pops have to match the pushes in number.
 */
#include "ui/first_run_window.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app_state/consent.h"
#include "app_state/main_app.h"
#include "ui/look/framed_box.h"
#include "ui/look/styled_button.h"
#include "ui/look/styled_text.h"
#include "ui/look/theme.h"
#include "ui/main_window.h"
#include "ui/privacy_section.h"

namespace vantrel {

namespace {

constexpr ImU32 BACKDROP = IM_COL32(6, 7, 12, 215);
constexpr ImU32 WINDOW_FILL = rgb(0x0F1016);
constexpr ImU32 CONSENT_CARD_OFF_FILL = rgb(0x14161E);
const ImVec2 WINDOW_SIZE(520.0f, 390.0f);
constexpr float WINDOW_MARGIN = 24.0f;
constexpr TextStyle LINK{.size = 12.0f, .colour = SKY_BLUE};

struct ConsentCard {
    std::uint32_t accent;  // hex code
    std::string_view title;
    std::string_view description;
};

// A card whose fill and outline show whether its box is ticked; only the box
// toggles it.
void consent_card(const ConsentCard& card, bool& value, float width) {
    // Chosen before the checkbox is handled, so a click on it recolours the card in the next
    // frame.
    const BoxLook look{
        .fill = value ? rgb(card.accent, 26) : CONSENT_CARD_OFF_FILL,
        .stroke = value ? rgb(card.accent) : HAIRLINE,
        .rounding = 12.0f,
        .margin = ImVec2(12.0f, 12.0f),
    };
    framed_box(look, width, [&](float inner_width) {
        // Both cards give their checkbox the same label, so the title is pushed to tell the ids
        // apart; cards with equal titles would clash. The end pointer is passed because a
        // string_view need not end in a null character.
        ImGui::PushID(card.title.data(), card.title.data() + card.title.size());
        ImGui::Checkbox("##vt_consent", &value);
        ImGui::PopID();
        ImGui::SameLine(0.0f, 10.0f);
        // The cursor now stands past the checkbox and the gap. With a checkbox of 20 and an inner
        // width of 448, the text gets 448 - (20 + 10) = 418.
        const float text_width = std::max(inner_width - (ImGui::GetCursorScreenPos().x - ImGui::GetItemRectMin().x), 1.0f);
        // Within the group a new line starts at the group's left edge, so the description goes
        // under the title instead of under the checkbox.
        ImGui::BeginGroup();
        text_line({.size = 13.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold}, card.title);
        wrapped_text({.size = 11.5f, .colour = TEXT_SECONDARY}, card.description, text_width);
        ImGui::EndGroup();
    });
}

// The links on the left, the hint at the right end of the same row.
void links_row(float width, ViewRequests& requests) {
    const ImVec2 row = ImGui::GetCursorScreenPos();
    // Assigned only when the link returns a page, so that an unclicked link does not wipe a
    // request already made.
    if (auto page = web_link("Privacy Policy \u2197", PRIVACY_PAGE_URL, LINK)) requests.web_page = std::move(page);
    ImGui::SameLine(0.0f, 10.0f);
    if (auto page = web_link("Terms of Service \u2197", TERMS_PAGE_URL, LINK)) requests.web_page = std::move(page);
    const TextStyle hint{.size = 11.0f, .colour = TEXT_SECONDARY};
    const char* hint_text = "Editable anytime in Settings";
    const ImVec2 hint_size = text_size(hint, hint_text);
    const float row_height = text_size(LINK, "Terms").y;
    // Ends the hint at the right edge and centres it on the links' height: a row of 14 and a hint
    // of 12 move it down by 1.
    ImGui::SetCursorScreenPos(ImVec2(row.x + width - hint_size.x, row.y + (row_height - hint_size.y) * 0.5f));
    text_line(hint, hint_text);
    // Continues at the left edge, below the taller of the two. The empty item makes the new
    // position count for the layout, which moving the cursor alone does not do.
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.y + std::max(row_height, hint_size.y)));
    ImGui::Dummy(ImVec2(width, 0.0f));
}

void first_run_contents(MainApp& app, ViewRequests& requests) {
    ConsentState& consent = app.consent;
    // The window's 520 less a margin of 24 on each side: 472 points, shared by the cards, the
    // links row and the button's placing.
    const float width = ImGui::GetContentRegionAvail().x;
    text_line({.size = 20.0f, .colour = TEXT_PRIMARY, .weight = FontWeight::Bold}, "Welcome to Vantrel");
    wrapped_text({.size = 12.5f, .colour = TEXT_SECONDARY},
                 "Your videos stay 100% on your device \u2014 choose your privacy preferences.", width);
    vertical_gap(14.0f);
    const BoxLook note{
        .fill = rgb(0x34D399, 22),
        .stroke = rgb(0x34D399, 75),
        .rounding = 12.0f,
        .margin = ImVec2(12.0f, 12.0f),
    };
    framed_box(note, width, [](float inner_width) {
        wrapped_text({.size = 12.0f, .colour = TEXT_PRIMARY},
                     "100% Local Processing: Vantrel never uploads your videos, audio, or filenames.", inner_width);
    });
    vertical_gap(12.0f);
    consent_card({0x7C3AED, "Share anonymous global statistics",
                  "Count your compressions in Vantrel's anonymous global totals. Never sends filenames, videos, or "
                  "personal info."},
                 consent.first_run_statistics, width);
    vertical_gap(8.0f);
    consent_card({0x38BDF8, "Send anonymous crash reports",
                  "Automatically send error details and OS version if Vantrel crashes unexpectedly so bugs can be "
                  "fixed faster."},
                 consent.first_run_crash_reports, width);
    vertical_gap(14.0f);
    links_row(width, requests);
    vertical_gap(16.0f);

    const ButtonLook save_look{
        .fill = ACCENT_VIOLET,
        .rounding = 10.0f,
        .text = {.size = 14.0f, .colour = IM_COL32_WHITE, .weight = FontWeight::Bold},
        .min_size = ImVec2(150.0f, 38.0f),
    };
    const float save_width = styled_button_size("Save & Continue", save_look).x;
    // A button of 150 in a width of 472 is moved 322 points to the right. Measuring with the look
    // it is drawn with keeps its right edge in place if the label grows.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(width - save_width, 0.0f));
    if (styled_button("Save & Continue", save_look)) confirm_first_run(consent);
}

}  // namespace

void draw_first_run_window(MainApp& app, ViewRequests& requests) {
    if (first_run_choice_made(app.consent)) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // NoSavedSettings keeps both windows out of ImGui's settings file; their place and size are
    // set anew in each frame.
    constexpr ImGuiWindowFlags fixed = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;

    // Over the whole window, so that no click reaches the main window below.
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, BACKDROP);
    // A border or rounded corners would leave the edges of the viewport unevenly covered.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin("first_run_backdrop", nullptr,
                 fixed | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoFocusOnAppearing);
    // ImGui needs an End for each Begin, whatever Begin returned.
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();

    // The last argument is the pivot, which puts the window's centre on the given point. In a
    // viewport of 1280 by 800 at the origin, the window covers x 380 to 900 and y 205 to 595.
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(WINDOW_SIZE);
    // Back in front of the backdrop in every frame, also after a click on it.
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, WINDOW_FILL);
    ImGui::PushStyleColor(ImGuiCol_Border, HAIRLINE);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 20.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(WINDOW_MARGIN, WINDOW_MARGIN));
    // The id is taken from "###" onwards, so the title in front can be reworded without ImGui
    // seeing a different window.
    ImGui::Begin("Welcome to Vantrel###first_run_privacy_win", nullptr, fixed | ImGuiWindowFlags_NoTitleBar);
    // Begin has already applied these to the window, so they are dropped before the contents are
    // drawn and do not carry over to windows opened from there.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    // The contents give every vertical gap themselves.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    first_run_contents(app, requests);
    ImGui::PopStyleVar();
    ImGui::End();
}

}  // namespace vantrel
