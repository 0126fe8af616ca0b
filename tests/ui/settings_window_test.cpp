// The windows over the main window in real Dear ImGui frames without a
// window: where the settings and first-run windows sit, the first-run
// window's "Save & Continue", the header's update badge, and what the privacy
// and updates sections do with a click.
#include "ui/settings_window.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app_folders.h"
#include "app_state/consent.h"
#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "headless_ui.h"
#include "support/temp_home.h"
#include "ui/first_run_window.h"
#include "ui/look/styled_text.h"
#include "ui/main_window.h"
#include "ui/privacy_section.h"
#include "ui/updates_section.h"

namespace vantrel {
namespace {

const UpdateInfo NEWER{"2.1.0", "vantrel_2.1.0_amd64.deb", std::string(88, 'A'), std::nullopt};

class OverWindowsTest : public testing::Test {
protected:
    // A frame as the frame loop draws it.
    void draw() {
        update_app_state(app, {});
        requests = draw_main_window(app);
        draw_first_run_window(app, requests);
        draw_settings_window(app, requests);
    }
    void frame() { ui.frame([this] { draw(); }); }
    void click(ImVec2 point) { ui.click([this] { draw(); }, point); }

    static ImGuiWindow* drawn(const char* name) { return test::HeadlessUi::window_named(name); }

    test::TempHome home;
    test::HeadlessUi ui{ImVec2(1400.0f, 900.0f)};
    MainApp app;
    ViewRequests requests;
};

TEST_F(OverWindowsTest, SettingsWindowSitsAtTheLeftSizedByTheScreen) {
    app.consent.privacy.consent_prompted = true;
    app.view.settings_open = true;
    frame();
    ImGuiWindow* window = drawn("vt_settings_modal");
    ASSERT_TRUE(window);
    EXPECT_FLOAT_EQ(window->Size.x, 600.0f);
    EXPECT_FLOAT_EQ(window->Size.y, 620.0f);
    EXPECT_FLOAT_EQ(window->Pos.x, 24.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, (900.0f - 620.0f) / 2.0f);
    EXPECT_FALSE(drawn("first_run_privacy_win"));

    // The smallest window at the largest interface scale.
    ImGui::GetIO().DisplaySize = ImVec2(733.0f, 467.0f);
    frame();
    window = drawn("vt_settings_modal");
    ASSERT_TRUE(window);
    EXPECT_NEAR(window->Size.x, 355.0f, 1.0f);
    EXPECT_NEAR(window->Size.y, 403.0f, 1.0f);
    EXPECT_NEAR(window->Pos.y, (467.0f - 403.0f) / 2.0f, 0.5f);

    // Its close button, at the right end of the title bar, closes it.
    const ImRect title = window->TitleBarRect();
    click(ImVec2(title.Max.x - ImGui::GetStyle().FramePadding.x - 6.0f, title.GetCenter().y));
    EXPECT_FALSE(app.view.settings_open);
    frame();
    EXPECT_FALSE(drawn("vt_settings_modal"));
}

TEST_F(OverWindowsTest, FirstRunWindowCoversTheMainWindowUntilSaveAndContinue) {
    app.updates.update_available = NEWER;
    frame();
    ImGuiWindow* backdrop = drawn("first_run_backdrop");
    ImGuiWindow* window = drawn("first_run_privacy_win");
    ASSERT_TRUE(backdrop && window);
    EXPECT_FLOAT_EQ(backdrop->Size.x, 1400.0f);
    EXPECT_FLOAT_EQ(backdrop->Size.y, 900.0f);
    EXPECT_FLOAT_EQ(window->Size.x, 520.0f);
    EXPECT_FLOAT_EQ(window->Size.y, 390.0f);
    EXPECT_FLOAT_EQ(window->Pos.x, (1400.0f - 520.0f) / 2.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, (900.0f - 390.0f) / 2.0f);
    EXPECT_LE(window->ContentSize.y, 390.0f - 48.0f) << "the contents fit without scrolling";
    EXPECT_FALSE(window->ScrollbarY);

    // The backdrop keeps the main window's controls (here the update badge
    // at the header's right end) from being used.
    click(ImVec2(1376.0f - 20.0f, 24.0f + 14.0f));
    EXPECT_FALSE(app.view.settings_open);

    // "Save & Continue", at least 150 x 38, ends the window's last row at
    // its right margin.
    app.consent.first_run_crash_reports = true;
    const float right = window->Pos.x + window->Size.x - 24.0f;
    const float bottom = window->DC.CursorMaxPos.y;
    click(ImVec2(right - 10.0f, bottom - 19.0f));
    EXPECT_TRUE(first_run_choice_made(app.consent));
    const PrivacyPrefs stored = load_privacy_prefs();
    EXPECT_TRUE(stored.consent_prompted);
    EXPECT_TRUE(stored.share_crash_reports);
    EXPECT_FALSE(stored.share_global_stats);
    frame();
    EXPECT_FALSE(drawn("first_run_privacy_win"));
    EXPECT_FALSE(drawn("first_run_backdrop"));

    // Now the badge opens the settings window.
    click(ImVec2(1376.0f - 20.0f, 24.0f + 14.0f));
    EXPECT_TRUE(app.view.settings_open);
}

TEST_F(OverWindowsTest, HeaderShowsTheBadgeOnlyForANewerVersion) {
    app.consent.privacy.consent_prompted = true;
    click(ImVec2(1376.0f - 20.0f, 24.0f + 14.0f));
    EXPECT_FALSE(app.view.settings_open);
}

TEST(VisibilityBoxes, EveryFlagHasExactlyOneBoxInItsGroup) {
    VisibleSettings ticked;
    for (const VisibleFlag& flag : VISIBLE_FLAGS) ticked.*flag.member = false;
    for (const VisibilityBox& box : VISIBILITY_BOXES) {
        EXPECT_FALSE(ticked.*box.flag) << box.label << " edits a flag another box edits";
        ticked.*box.flag = true;
    }
    EXPECT_EQ(ticked, VisibleSettings{}) << "a flag without a box";
    std::vector<std::string_view> groups;
    for (const VisibilityBox& box : VISIBILITY_BOXES)
        if (groups.empty() || groups.back() != box.group) groups.push_back(box.group);
    EXPECT_EQ(groups, (std::vector<std::string_view>{"VIDEO CONTROLS", "AUDIO CONTROLS", "COLOR & VISUALS",
                                                     "ADVANCED & TOOLS"}));
    EXPECT_EQ(export_mode_label(ExportMode::AudioOnly), "Only Audio (MP3)");
}

// One section drawn alone in a plain window as wide as the display.
class SectionTest : public testing::Test {
protected:
    static constexpr float WIDTH = 500.0f;
    test::TempHome home;
    test::HeadlessUi ui{ImVec2(WIDTH, 300.0f)};
};

TEST_F(SectionTest, UpdatesButtonFollowsTheUpdateState) {
    UpdateState updates;
    SettingsAction action;
    const auto draw = [&] {
        test::in_plain_window([&] {
            const SettingsAction drawn = draw_updates_section(updates, WIDTH);
            if (!std::holds_alternative<std::monostate>(drawn)) action = drawn;
        });
    };
    // The one button sits at the right end of the heading row.
    const ImVec2 button(WIDTH - 12.0f, 10.0f);

    ui.click(draw, button);
    EXPECT_TRUE(std::holds_alternative<CheckForUpdates>(action));

    action = std::monostate{};
    updates.update_available = NEWER;
    ui.click(draw, button);
    ASSERT_TRUE(std::holds_alternative<DownloadUpdate>(action));
    EXPECT_EQ(std::get<DownloadUpdate>(action).info, NEWER);

    action = std::monostate{};
    updates.update_downloading = true;
    ui.click(draw, button);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(action)) << "no button while downloading";

    updates.update_downloading = false;
    updates.update_installer = "/updates/vantrel_2.1.0_amd64.deb";
    ui.click(draw, button);
    ASSERT_TRUE(std::holds_alternative<InstallUpdate>(action));
    EXPECT_EQ(std::get<InstallUpdate>(action).installer, "/updates/vantrel_2.1.0_amd64.deb");
}

TEST_F(SectionTest, PrivacyBoxSavesTheAnswerAndLinksLeaveTheChoicesAlone) {
    PrivacyPrefs privacy;
    std::optional<std::string> page;
    float heading = 0.0f;
    const auto draw = [&] {
        test::in_plain_window([&] {
            heading = text_size({.size = 13.0f, .weight = FontWeight::Bold}, "Privacy & Telemetry").y;
            if (auto clicked = draw_privacy_section(privacy, WIDTH)) page = std::move(clicked);
        });
    };
    ui.frame(draw);

    // "Terms ↗" ends the heading row.
    ui.click(draw, ImVec2(WIDTH - 4.0f, heading * 0.5f));
    EXPECT_EQ(page, std::string(TERMS_PAGE_URL));
    EXPECT_EQ(privacy, PrivacyPrefs{});
    EXPECT_FALSE(std::filesystem::exists(app_data_dir() / "privacy_prefs.json"));

    // The first check box lies 6 points below it.
    ui.click(draw, ImVec2(8.0f, heading + 6.0f + 8.0f));
    EXPECT_TRUE(privacy.share_global_stats);
    EXPECT_TRUE(privacy.consent_prompted);
    EXPECT_EQ(load_privacy_prefs(), privacy);
}

}  // namespace
}  // namespace vantrel
