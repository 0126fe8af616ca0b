// The main window in real Dear ImGui frames without a window: the layout
// figures read from the drawn child windows, and clicks on the compress
// button, the banner and the views' buttons. Each frame updates the state
// before drawing, as the window's frame loop does.
#include "ui/main_window.h"

#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/start_compression.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "headless_ui.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// At 1400 x 900 points without a logo: the central frame's margin of 24, the
// 24-point name and the 16-point gap above the columns.
constexpr float COLUMNS_TOP = 24.0f + 24.0f + 16.0f;
constexpr float COLUMNS_HEIGHT = 900.0f - COLUMNS_TOP - 24.0f;

JobResult result_of(const fs::path& output, std::uint64_t input_size, std::uint64_t output_size) {
    JobResult result;
    result.output_path = output;
    result.input_size_bytes = input_size;
    result.output_size_bytes = output_size;
    result.encoding_seconds = 1.5f;
    return result;
}

class MainWindowTest : public ::testing::Test {
protected:
    void draw() {
        update_app_state(app_, {});
        draw_main_window(app_);
    }
    void frame() { ui_.frame([this] { draw(); }); }
    void click(ImVec2 point) { ui_.click([this] { draw(); }, point); }

    static ImGuiWindow* drawn(const char* name) {
        ImGuiWindow* window = test::HeadlessUi::window_named(name);
        EXPECT_NE(window, nullptr) << name << " was not drawn";
        return window;
    }

    void load_clip() {
        clip_ = test::make_video(dir_.path(), "clip.mp4");
        app_.input.media = provisional_media_info(clip_);
        app_.input.media->width = 160;
        app_.input.media->height = 120;
        app_.input.media->duration_secs = 1.0;
        app_.settings.trim_out = 1.0;
    }

    // The middle of the compress button's left part: the last row of the
    // action area, 42 points high.
    ImVec2 compress_button_point() {
        ImGuiWindow* area = drawn("vt_action_area");
        return ImVec2(area->Pos.x + 20.0f + 40.0f, area->DC.CursorMaxPos.y - 21.0f);
    }

    test::TempHome home_;
    test::TempDir dir_;
    test::HeadlessUi ui_{ImVec2(1400.0f, 900.0f)};
    MainApp app_;
    fs::path clip_;
};

TEST_F(MainWindowTest, ColumnsAndScrollAreaHaveTheirFiguresAtTheFirstWindowSize) {
    frame();
    ImGuiWindow* work = drawn("vt_work_column");
    ImGuiWindow* settings = drawn("vt_settings_column");
    ImGuiWindow* scroll = drawn("vt_settings_scroll");
    ASSERT_TRUE(work && settings && scroll);
    EXPECT_FLOAT_EQ(work->Pos.x, 24.0f);
    EXPECT_FLOAT_EQ(work->Pos.y, COLUMNS_TOP);
    EXPECT_FLOAT_EQ(work->Size.x, 952.0f);
    EXPECT_FLOAT_EQ(work->Size.y, COLUMNS_HEIGHT);
    EXPECT_FLOAT_EQ(settings->Pos.x, 24.0f + 952.0f + 20.0f);
    EXPECT_FLOAT_EQ(settings->Size.x, 380.0f);
    EXPECT_FLOAT_EQ(settings->Size.y, COLUMNS_HEIGHT);
    // No messages: 206 reserved below, 56 for the header.
    EXPECT_FLOAT_EQ(scroll->Size.y, COLUMNS_HEIGHT - 56.0f - 206.0f);
    EXPECT_FLOAT_EQ(scroll->Size.x, 380.0f);
}

TEST_F(MainWindowTest, MessagesTakeRoomFromTheScrollArea) {
    load_clip();
    app_.settings.manual_bitrate_text = "30";  // a warning
    frame();
    ImGuiWindow* scroll = drawn("vt_settings_scroll");
    ASSERT_TRUE(scroll);
    EXPECT_FLOAT_EQ(scroll->Size.y, COLUMNS_HEIGHT - 56.0f - 240.0f);

    app_.settings.manual_bitrate_text = "5";  // an error
    frame();
    EXPECT_FLOAT_EQ(drawn("vt_settings_scroll")->Size.y, COLUMNS_HEIGHT - 56.0f - 250.0f);
    EXPECT_EQ(app_.view.validation.validation_errors,
              std::vector<std::string>{"Manual bitrate must be at least 10 kbps"});
}

TEST_F(MainWindowTest, ANarrowWindowKeepsTheColumnsAtTheirMinimum) {
    ImGui::GetIO().DisplaySize = ImVec2(600.0f, 400.0f);
    frame();
    EXPECT_FLOAT_EQ(drawn("vt_work_column")->Size.x, 260.0f);
    EXPECT_FLOAT_EQ(drawn("vt_settings_column")->Size.x, 300.0f);
    EXPECT_FLOAT_EQ(drawn("vt_settings_column")->Size.y, 420.0f);
}

TEST_F(MainWindowTest, BannersPushTheColumnsDown) {
    app_.preview.preview_warning = "libmpv.so.2 not found";
    frame();
    // Text of 12, margins of 8 above and below, then a gap of 8.
    EXPECT_FLOAT_EQ(drawn("vt_work_column")->Pos.y, COLUMNS_TOP + 28.0f + 8.0f);

    app_.job.error_message = "Something failed";
    frame();
    EXPECT_FLOAT_EQ(drawn("vt_work_column")->Pos.y, COLUMNS_TOP + 2.0f * (28.0f + 8.0f));
}

TEST_F(MainWindowTest, TheCrossDismissesTheErrorBannerOnly) {
    app_.preview.preview_warning = "libmpv.so.2 not found";
    app_.job.error_message = "Something failed";
    // The error row lies below the warning; its cross ends at the right margin.
    click(ImVec2(1376.0f - 8.0f, COLUMNS_TOP + 36.0f + 9.0f));
    EXPECT_FALSE(app_.job.error_message);
    EXPECT_TRUE(app_.preview.preview_warning);
}

TEST_F(MainWindowTest, CompressButtonIsEnabledOnlyWithAFileAndNoError) {
    // No file: the button asks for one and does nothing.
    frame();
    click(compress_button_point());
    EXPECT_FALSE(app_.job.error_message);

    // With a file and a blocking error: still nothing.
    load_clip();
    app_.settings.manual_bitrate_text = "5";
    frame();
    click(compress_button_point());
    EXPECT_FALSE(app_.job.error_message);
    EXPECT_FALSE(app_.job.compressing);

    // Without the error the click starts a compression, which (with no FFmpeg
    // found) puts its message in the banner.
    app_.settings.manual_bitrate_text.clear();
    frame();
    click(compress_button_point());
    EXPECT_EQ(app_.job.error_message, ffmpeg_missing_message());

    // While a result is shown the button is disabled again.
    app_.job.error_message.reset();
    app_.job.result = result_of(clip_, 100, 50);
    frame();
    click(compress_button_point());
    EXPECT_FALSE(app_.job.error_message);
}

TEST_F(MainWindowTest, CompressButtonStartsARealJob) {
    load_clip();
    app_.tools.ffmpeg_path = test::system_ffmpeg();
    frame();
    click(compress_button_point());
    ASSERT_TRUE(app_.job.compressing);
    EXPECT_EQ(app_.job.status_text, "Starting FFmpeg...");
    // The work column now shows the progress view; its button cancels.
    frame();
    ASSERT_TRUE(app_.job.cancel_flag);
    const float content_top = COLUMNS_TOP + 20.0f;
    const float content_height = COLUMNS_HEIGHT - 40.0f;
    const float gap = std::round(0.22f * content_height * 32.0f) / 32.0f;
    const float button_top = content_top + gap + 168.0f + 20.0f + 15.0f + 6.0f + 12.0f + 22.0f;
    const CancelFlag flag = app_.job.cancel_flag;
    click(ImVec2(24.0f + 952.0f / 2.0f, button_top + 21.0f));
    EXPECT_TRUE(flag->load());

    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (app_.job.compressing && std::chrono::steady_clock::now() < deadline) {
        update_app_state(app_, {});
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_FALSE(app_.job.compressing);
    EXPECT_EQ(app_.job.status_text, "Cancelled");
}

TEST_F(MainWindowTest, CompressAnotherLeavesTheResultForTheDropZone) {
    load_clip();
    app_.job.result = result_of(clip_, 2000000, 500000);
    app_.job.queue = {make_batch_item(clip_), make_batch_item(clip_)};
    frame();
    // Below the title, the size row and the 420-point output preview.
    const float buttons_top = COLUMNS_TOP + 20.0f + 8.0f + 24.0f + 6.0f + 16.0f + 12.0f + 420.0f + 14.0f;
    const float buttons_left = 48.0f + (904.0f - 350.0f) / 2.0f;
    click(ImVec2(buttons_left + 135.0f + 10.0f + 80.0f, buttons_top + 21.0f));
    EXPECT_FALSE(app_.job.result);
    EXPECT_FALSE(app_.input.media);
    EXPECT_TRUE(app_.job.queue.empty());
}

}  // namespace
}  // namespace vantrel
