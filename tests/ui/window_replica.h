// The program's own views drawn without a window beside the real program
// under test, started the way the program starts (the same stored choices,
// the same files) and at the same interface scale: where the program's
// window puts a control and which glyphs it draws, in the window's pixels.
// The test gives the replica the clicks it gives the program, so that both
// show the same. The replica has no player: the test tells it what the
// program's player shows where that changes the layout.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "app_state/start_up.h"
#include "drawn_text.h"
#include "headless_ui.h"
#include "item_finder.h"
#include "ui/first_run_window.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace vantrel::test {

class WindowReplica {
public:
    // For a window of `width` x `height` pixels at `pixels_per_point`.
    WindowReplica(float width, float height, float pixels_per_point)
        : ui_(ImVec2(width / pixels_per_point, height / pixels_per_point), pixels_per_point),
          pixels_per_point_(pixels_per_point) {
        // The program's logo sets the header's height.
        app_.logo_texture = TextureHandle{1, 64, 64};
    }
    ~WindowReplica() { shut_down(app_); }
    WindowReplica(const WindowReplica&) = delete;
    WindowReplica& operator=(const WindowReplica&) = delete;

    // As the program starts with `files`; returns once the file on screen is
    // described and the hardware encoders are known.
    void start(const std::vector<std::filesystem::path>& files) {
        start_up(app_, files);
        wait_until_described();
    }

    void frame() {
        ui_.frame([this] { draw(); });
    }

    // A click at the centre of `target` (in pixels).
    void click(const ImRect& target) {
        const ImVec2 centre = target.GetCenter();
        ui_.click([this] { draw(); }, ImVec2(centre.x / pixels_per_point_, centre.y / pixels_per_point_));
        frame();
    }

    // Where `label` is drawn in the window whose name holds `window`, in pixels.
    ImRect control(const char* window, std::string_view label) {
        const auto rect = find_item(ui_, [this] { draw(); }, window, label);
        EXPECT_TRUE(rect) << label << " is not drawn in " << window;
        return in_pixels(rect.value_or(ImRect()));
    }

    // The one line of text in a fresh frame that ends with `text`.
    std::optional<DrawnLine> line_ending_with(std::string_view text) {
        frame();
        auto line = drawn_line_ending_with(text);
        EXPECT_TRUE(line) << "no single line ending with \"" << text << "\"";
        return line;
    }

    // How far the screenshot shows `line` from its glyphs (text_mismatch).
    double mismatch(const Screenshot& shot, const DrawnLine& line) const {
        return text_mismatch(shot, render_line(line, pixels_per_point_));
    }

    // The last line of text in a fresh frame drawn in `colour` within
    // `area` (in pixels): the one on top.
    std::optional<DrawnLine> last_line_within(const ImRect& area, ImU32 colour) {
        frame();
        std::optional<DrawnLine> found;
        for (DrawnLine& line : drawn_lines())
            if (line.glyphs.front().colour == colour && area.Contains(in_pixels(line.rect()))) found = std::move(line);
        return found;
    }

    // The child window whose name holds `name`, as drawn in the last frame,
    // in pixels.
    ImRect window_rect(const char* name) const {
        const ImGuiWindow* window = HeadlessUi::window_named(name);
        EXPECT_NE(window, nullptr) << name;
        return window ? in_pixels(window->Rect()) : ImRect();
    }

    ImRect in_pixels(const ImRect& points) const {
        return ImRect(ImVec2(points.Min.x * pixels_per_point_, points.Min.y * pixels_per_point_),
                      ImVec2(points.Max.x * pixels_per_point_, points.Max.y * pixels_per_point_));
    }

    float pixels_per_point() const { return pixels_per_point_; }
    MainApp& app() { return app_; }

private:
    // As the program's frame loop draws a frame.
    void draw() {
        update_app_state(app_, {});
        ViewRequests requests = draw_main_window(app_);
        draw_first_run_window(app_, requests);
        draw_settings_window(app_, requests);
    }

    void wait_until_described() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((app_.input.probe_rx || app_.tools.hw_probe_rx) && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(app_.input.probe_rx) << "the replica never got the file's description";
        // New windows take their size in their first frames.
        frame();
        frame();
    }

    HeadlessUi ui_;
    MainApp app_;
    float pixels_per_point_;
};

}  // namespace vantrel::test
