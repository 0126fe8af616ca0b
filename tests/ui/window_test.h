// The real vantrel program on an X server of the test's own, with the real
// libmpv and FFmpeg, for end-to-end tests of the window: starting it, finding
// the window's parts by the window's own layout figures and by their colours,
// clicking and waiting for what the screen shows. Screenshots go to
// <build>/screenshots.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ffmpeg/tools/tool_processes.h"
#include "platform/child_process.h"
#include "platform/pipe_reader.h"
#include "support/answered_consent.h"
#include "support/installed_tool.h"
#include "support/media_generator.h"
#include "support/offline_servers.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "support/x11_session.h"
#include "ui/column_layout.h"
#include "ui/preview_area.h"
#include "ui/preview_bar.h"

namespace vantrel::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window at its first size, in pixels at a scale of 1: the margin of 24,
// the 38-point logo row and its gap of 16 above the columns.
inline constexpr float WINDOW_WIDTH = 1400.0f;
inline constexpr float WINDOW_HEIGHT = 900.0f;
inline constexpr float COLUMNS_TOP = 24.0f + 38.0f + 16.0f;

inline bool is_red(Rgb c) { return c.r > 170 && c.g < 80 && c.b < 80; }
// The accent #7C3AED, also as the pointer lightens it over a button.
inline bool is_violet(Rgb c) { return c.r >= 0x70 && c.r <= 0xA0 && c.g >= 0x30 && c.g <= 0x70 && c.b >= 0xE0; }
// #161821, the fill of a disabled button.
inline bool is_disabled_fill(Rgb c) {
    return std::abs(c.r - 0x16) < 6 && std::abs(c.g - 0x18) < 6 && std::abs(c.b - 0x21) < 6;
}
inline bool is_green(Rgb c) {
    return std::abs(c.r - 0x34) < 20 && std::abs(c.g - 0xD3) < 20 && std::abs(c.b - 0x99) < 20;
}
inline bool is_blue(Rgb c) {
    return std::abs(c.r - 0x3B) < 20 && std::abs(c.g - 0x82) < 20 && std::abs(c.b - 0xF6) < 20;
}
inline bool is_banner_red(Rgb c) {
    return std::abs(c.r - 0xF8) < 20 && std::abs(c.g - 0x71) < 20 && std::abs(c.b - 0x71) < 20;
}

struct Box {
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    int centre_x() const { return (min_x + max_x) / 2; }
    int centre_y() const { return (min_y + max_y) / 2; }
};

// The bounding box of the pixels in `region` that `match`, if there are any.
inline std::optional<Box> find_pixels(const Screenshot& shot, Box region, const std::function<bool(Rgb)>& match) {
    std::optional<Box> found;
    for (int y = std::max(region.min_y, 0); y < std::min(region.max_y, shot.height); ++y)
        for (int x = std::max(region.min_x, 0); x < std::min(region.max_x, shot.width); ++x) {
            if (!match(shot.at(x, y))) continue;
            if (!found) found = Box{x, y, x, y};
            found->min_x = std::min(found->min_x, x);
            found->max_x = std::max(found->max_x, x);
            found->min_y = std::min(found->min_y, y);
            found->max_y = std::max(found->max_y, y);
        }
    return found;
}

inline ColumnSplit window_columns(float columns_top) {
    return column_split(WINDOW_WIDTH - 48.0f, WINDOW_HEIGHT - columns_top - 24.0f);
}

// The work column's content area: the card's margins of 24 and 20.
inline Box work_content(float columns_top) {
    const ColumnSplit split = window_columns(columns_top);
    return {48, static_cast<int>(columns_top + 20.0f), static_cast<int>(24.0f + split.work_width - 24.0f),
            static_cast<int>(columns_top + split.height - 20.0f)};
}

inline Box settings_column(float columns_top) {
    const ColumnSplit split = window_columns(columns_top);
    const int left = static_cast<int>(24.0f + split.work_width + COLUMN_SPACING);
    return {left, static_cast<int>(columns_top), left + static_cast<int>(split.settings_width),
            static_cast<int>(columns_top + split.height)};
}

// The picture of a loaded video with its timeline, by the window's own figures.
inline ImRect preview_picture(float columns_top, std::uint32_t width, std::uint32_t height) {
    const Box content = work_content(columns_top);
    const float available = static_cast<float>(content.max_y - content.min_y);
    const float preview = preview_height({.timeline = true}, available);
    const ImRect box(ImVec2(static_cast<float>(content.min_x), static_cast<float>(content.min_y)),
                     ImVec2(static_cast<float>(content.max_x), content.min_y + preview));
    return fit_picture(box, picture_aspect({.width = width, .height = height}));
}

inline Box inner_box(const ImRect& rect, float inset) {
    return {static_cast<int>(rect.Min.x + inset), static_cast<int>(rect.Min.y + inset),
            static_cast<int>(rect.Max.x - inset), static_cast<int>(rect.Max.y - inset)};
}

// The part of a picture that the bar over its top leaves free, shrunk by
// `inset` on each side.
inline Box picture_below_bar(const ImRect& picture, float inset) {
    const ImRect free(ImVec2(picture.Min.x, preview_bar_rect(picture).Max.y), picture.Max);
    return inner_box(free, inset);
}

// The enabled compress button: the rows of the settings column that are
// violet over at least 150 pixels (the unit switch, the selected preset's
// outline and the hue zoom are violet too, but narrower).
inline std::optional<Box> find_compress_button(const Screenshot& shot, float columns_top) {
    const Box column = settings_column(columns_top);
    std::optional<Box> button;
    for (int y = column.min_y; y < std::min(column.max_y, shot.height); ++y) {
        int count = 0;
        Box row{column.max_x, y, column.min_x, y};
        for (int x = column.min_x; x < std::min(column.max_x, shot.width); ++x) {
            if (!is_violet(shot.at(x, y))) continue;
            ++count;
            row.min_x = std::min(row.min_x, x);
            row.max_x = std::max(row.max_x, x);
        }
        if (count < 150) continue;
        if (!button) button = row;
        button->min_x = std::min(button->min_x, row.min_x);
        button->max_x = std::max(button->max_x, row.max_x);
        button->max_y = y;
    }
    return button;
}

// Whether the result view's green title ("✓ Successfully Compressed!")
// shows at the top of the work card: a line of green text (some 1400 green
// pixels over 325 wide at scale 1), not the few green pixels of a picture
// playing there.
inline bool shows_result_title(const Screenshot& shot, float columns_top) {
    const Box content = work_content(columns_top);
    const Box band{content.min_x, content.min_y, content.max_x, content.min_y + 60};
    int green = 0;
    for (int y = std::max(band.min_y, 0); y < std::min(band.max_y, shot.height); ++y)
        for (int x = std::max(band.min_x, 0); x < std::min(band.max_x, shot.width); ++x)
            if (is_green(shot.at(x, y))) ++green;
    const auto line = find_pixels(shot, band, is_green);
    return green >= 400 && line && line->max_x - line->min_x >= 200;
}

// Whether every pixel of `box` matches, sampled on a grid.
inline bool all_pixels(const Screenshot& shot, Box box, const std::function<bool(Rgb)>& match) {
    for (int y = box.min_y; y < box.max_y; y += 7)
        for (int x = box.min_x; x < box.max_x; x += 7)
            if (!match(shot.at(x, y))) return false;
    return true;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.emplace();
        SKIP_UNLESS_INSTALLED(server_->running(), "an X server: " << server_->error());
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        fs::create_directories(VANTREL_BINARY_DIR "/screenshots");
        // As after a first start: no first-run window covers the main one.
        write_answered_consent();
    }

    void TearDown() override {
        if (child_) {
            kill_child(child_->id());
            (void)child_->wait();
        }
        if (stderr_reader_.joinable()) stderr_reader_.join();
        if (HasFailure()) std::cerr << "vantrel's standard error:\n" << program_errors_ << "\n";
    }

    // Four seconds of red at 320 x 240 with a tone.
    fs::path make_red_clip() {
        const fs::path clip = media_dir_ / "red clip.mp4";
        run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=4", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-shortest", clip.string()});
        return clip;
    }

    // Starts the program and waits for its window at its first size. What
    // it writes to standard error is shown when the test fails.
    void start(const fs::path& program, const std::vector<std::string>& args) {
        auto child = spawn_child(program, args,
                                 {.input = ChildInput::Null, .output = ChildOutput::Null, .error = ChildOutput::Pipe});
        ASSERT_TRUE(child) << child.error();
        child_ = std::move(*child);
        stderr_reader_ = std::thread([this, pipe = std::move(child_->stderr_pipe())]() mutable {
            if (auto text = read_to_end(pipe)) program_errors_ = std::move(*text);
        });
        const auto window = wait_for_window("^Vantrel$", std::chrono::seconds(60));
        ASSERT_TRUE(window) << "no window titled Vantrel";
        window_ = *window;
        const auto size = window_size(window_);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->first, static_cast<int>(WINDOW_WIDTH));
        EXPECT_EQ(size->second, static_cast<int>(WINDOW_HEIGHT));
    }

    // Takes screenshots until `condition` holds for one. When the time is up
    // the last one is kept as <name>_unexpected.png for a look.
    std::optional<Screenshot> wait_for_screen(const std::string& name,
                                              const std::function<bool(const Screenshot&)>& condition,
                                              std::chrono::seconds timeout = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::optional<Screenshot> last;
        while (std::chrono::steady_clock::now() < deadline) {
            last = take_screenshot(window_);
            if (last && condition(*last)) {
                save(*last, name);
                return last;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (last) save(*last, name + "_unexpected");
        return std::nullopt;
    }

    void save(const Screenshot& shot, const std::string& name) {
        EXPECT_TRUE(shot.save_png(fmt::format("{}/screenshots/{}.png", VANTREL_BINARY_DIR, name)));
    }

    // Clicks at (x, y) once and waits for the screen to show `condition`; the
    // matching screenshot is saved as `name`. False when the control ignored
    // the click: it is not clicked again.
    bool click_expecting(int x, int y, const std::string& name,
                         const std::function<bool(const Screenshot&)>& condition) {
        if (!click_in_window(window_, x, y)) {
            ADD_FAILURE() << "the pointer never got over the window";
            return false;
        }
        return wait_for_screen(name, condition).has_value();
    }

    // The violet compress button in the settings column, clicked once; it
    // turns grey (a job runs, then the result shows).
    void click_compress_now(const Screenshot& shot, float columns_top) {
        const auto button = find_compress_button(shot, columns_top);
        ASSERT_TRUE(button) << "no enabled compress button";
        EXPECT_GE(button->max_y - button->min_y, 30) << "the button is 42 points high";
        const int x = button->min_x + 20;
        const int y = button->centre_y();
        ASSERT_TRUE(click_expecting(x, y, "compress_clicked",
                                    [&](const Screenshot& after) { return is_disabled_fill(after.at(x, y)); }))
            << "Compress Now did not take the click";
    }

    // The output file with `extension` in the output folder, once it is there
    // (complete once the result view shows).
    fs::path wait_for_output(const fs::path& extension = ".mp4") {
        const fs::path folder = home_ / "Downloads" / "Vantrel";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().extension() == extension) return entry.path();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }

    // ffprobe's view of the output's streams.
    static std::string probe_streams(const fs::path& file) {
        auto run = run_hidden(system_ffprobe(), {"-v", "error", "-show_entries",
                                                 "stream=codec_type,codec_name,width,height", "-of",
                                                 "compact=p=0:nk=1", file.string()});
        return run ? run->stdout_bytes : std::string();
    }

    // The first frame of `file`, as FFmpeg decodes it.
    static std::optional<Screenshot> first_frame(const fs::path& file) {
        auto run = run_hidden(system_ffmpeg(), {"-v", "error", "-i", file.string(), "-frames:v", "1", "-f", "image2pipe",
                                                "-c:v", "ppm", "-"});
        return run ? picture_from_ppm(run->stdout_bytes) : std::nullopt;
    }

    std::optional<PrivateXServer> server_;
    TempHome home_;
    OfflineServers offline_;  // no update check or report leaves the machine
    TempDir media_dir_;
    fs::path program_ = VANTREL_BINARY_DIR "/vantrel";
    std::optional<ChildProcess> child_;
    std::thread stderr_reader_;
    std::string program_errors_;
    std::string window_;
};

}  // namespace vantrel::test
