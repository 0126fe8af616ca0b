// The look of the real window at interface scales of 100 %, 145 % and 150 %,
// judged by its pixels where the program's own layout puts each thing (a
// replica of the window tells): the first-run card's text whole and inside
// its card, slider values readable over their grab, the zoom-out sign
// drawn, the transport row inside the work column and the frame-size badge
// in the text face. Text is held against the glyphs the program's fonts make
// at that place, as its renderer samples them.
#include "app_folders.h"
#include "settings/ui_settings.h"
#include "ui/look/theme.h"
#include "window_replica.h"
#include "window_test.h"

namespace vantrel::test {
namespace {

Rgb rgb_of(ImU32 colour) {
    return {static_cast<int>((colour >> IM_COL32_R_SHIFT) & 0xFF), static_cast<int>((colour >> IM_COL32_G_SHIFT) & 0xFF),
            static_cast<int>((colour >> IM_COL32_B_SHIFT) & 0xFF)};
}
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
// A first-run card whose box is not ticked.
constexpr Rgb CONSENT_CARD_FILL{0x14, 0x16, 0x1E};
// The toolkit's slider grab in the dark style.
bool is_grab_blue(Rgb c) { return c.b > 180 && c.b - c.r > 100 && c.g > 100; }

struct LookCase {
    const char* name;
    float scale;
};

class LookEndToEndTest : public WindowTest, public ::testing::WithParamInterface<LookCase> {
protected:
    std::optional<WindowReplica> replica_;
};

TEST_P(LookEndToEndTest, TextIsWholeValuesShowOverTheirGrabAndTheTransportRowStaysInItsColumn) {
    const float scale = GetParam().scale;
    const std::string tag = GetParam().name;
    // Nine by sixteen, small: the badge reads "270 × 480".
    const fs::path clip = media_dir_ / "upright.mp4";
    run_ffmpeg({"-f", "lavfi", "-i", "color=c=black:s=270x480:r=25:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                clip.string()});
    // A first start at this scale; the video settings hidden bring the
    // colour sliders into view at every scale.
    fs::remove(app_data_dir() / "privacy_prefs.json");
    VisibleSettings visible;
    visible.format = visible.video_codec = visible.quality = visible.fps = visible.speed = false;
    visible.manual_bitrate = false;
    ASSERT_TRUE(save_ui_settings(scale, visible, ExportMode::Together));
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));
    replica_.emplace(WINDOW_WIDTH, WINDOW_HEIGHT, scale);
    ASSERT_NO_FATAL_FAILURE(replica_->start({clip}));

    // The statistics card's last line, whole, with the card's fill below it.
    const auto last_line = replica_->line_ending_with("or personal info.");
    ASSERT_TRUE(last_line);
    auto asked = wait_for_screen("look_first_run_" + tag, [&](const Screenshot& shot) {
        return replica_->mismatch(shot, *last_line) < TEXT_MISMATCH_TOLERANCE;
    });
    if (!asked) {
        asked = take_screenshot(window_);
        ASSERT_TRUE(asked);
        ADD_FAILURE() << "the card's last line is not drawn whole: its pixels are "
                      << replica_->mismatch(*asked, *last_line) << " off its glyphs";
    }
    const Box text = inner_box(replica_->in_pixels(last_line->rect()), 0.0f);
    const int below = text.max_y + static_cast<int>(4.0f * scale);
    EXPECT_TRUE(all_pixels(*asked, {text.min_x, below, text.max_x, below + 1},
                           [](Rgb c) { return near(c, CONSENT_CARD_FILL, 2); }))
        << "the card ends above its text";

    const ImRect save = replica_->control("first_run_privacy_win", "Save & Continue");
    ASSERT_TRUE(click_expecting(static_cast<int>(save.GetCenter().x), static_cast<int>(save.GetCenter().y),
                                "look_main_" + tag, [](const Screenshot& shot) {
                                    return near(shot.at(10, 10), rgb_of(PAGE_BACKGROUND), 2);
                                }))
        << "the first-run window stayed";
    replica_->click(save);
    // The pointer off every control: no hover look or tooltip over what is judged.
    ASSERT_TRUE(hover_in_window(window_, 4, 4));
    const auto shown = take_screenshot(window_);
    ASSERT_TRUE(shown);

    // Each value (both at 0, where the grab is) shows in white wherever its
    // glyphs cross the grab.
    for (const char* slider : {"##vt_hue", "##vt_brightness"}) {
        const ImRect rect = replica_->control("vt_settings_scroll", slider);
        const auto grab = find_pixels(*shown, inner_box(rect, 0.0f), is_grab_blue);
        ASSERT_TRUE(grab) << slider << " has no grab on the screen";
        const auto value = replica_->last_line_within(rect, IM_COL32_WHITE);
        ASSERT_TRUE(value) << slider << " draws no white value";
        const TextPixels text = render_line(*value, scale);
        int crossing = 0;
        int hidden = 0;
        for (int y = grab->min_y; y <= grab->max_y; ++y)
            for (int x = grab->min_x; x <= grab->max_x; ++x) {
                if (text.at(x, y) < 0.8f) continue;
                ++crossing;
                // White at that share over whatever lies under it: the grey
                // the toolkit writes cannot come near.
                const Rgb c = shown->at(x, y);
                if (std::min({c.r, c.g, c.b}) < 255.0f * text.at(x, y) - 15.0f) ++hidden;
            }
        EXPECT_GT(crossing, 0) << slider << ": the value does not cross the grab";
        EXPECT_EQ(hidden, 0) << slider << ": of the value's " << crossing << " pixels over the grab, " << hidden
                             << " are not white";
    }

    // The zoom-out sign and the frame-size badge.
    for (const char* shown_text : {"-", "270 \u00D7 480"}) {
        const auto line = replica_->line_ending_with(shown_text);
        ASSERT_TRUE(line);
        EXPECT_LT(replica_->mismatch(*shown, *line), TEXT_MISMATCH_TOLERANCE) << shown_text;
    }

    // Nothing of the transport row in the work card's right margin.
    const ImRect column = replica_->window_rect("vt_work_column");
    const ImRect add_cut = replica_->control("vt_work_column", "\u2702 Add Cut");
    const int content_right = static_cast<int>(std::ceil(column.Max.x - 24.0f * scale));
    const Rgb fill = shown->at(static_cast<int>(column.Min.x) + 6, static_cast<int>(add_cut.GetCenter().y));
    for (int y = static_cast<int>(add_cut.Min.y); y < static_cast<int>(add_cut.Max.y); ++y)
        for (int x = content_right + 1; x < static_cast<int>(column.Max.x) - 3; ++x)
            ASSERT_TRUE(near(shown->at(x, y), fill, 3)) << "the transport row reaches (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Scales, LookEndToEndTest,
                         ::testing::Values(LookCase{"100", 1.0f}, LookCase{"145", 1.45f}, LookCase{"150", 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::test
