// The real vantrel program on an X server of the test's own, with the real
// libmpv and FFmpeg: the preview draws the clip, "Compress Now" clicked with
// xdotool leads to the result view and an output file, closing the window
// during a job leaves nothing running or half-written, the drop zone opens
// the file chooser, and a program without a usable libmpv warns and still
// compresses. Screenshots of each state go to <build>/screenshots.
#include <signal.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ffmpeg/tools/tool_processes.h"
#include "mpv/system_library_leaks.h"
#include "platform/child_process.h"
#include "platform/pipe_reader.h"
#include "support/child_processes.h"
#include "support/helper_program.h"
#include "support/installed_tool.h"
#include "support/media_generator.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "support/x11_session.h"
#include "ui/column_layout.h"
#include "ui/preview_area.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Rgb;
using test::Screenshot;

// The window at its first size, in pixels at a scale of 1: the margin of 24,
// the 38-point logo row and its gap of 16 above the columns.
constexpr float WINDOW_WIDTH = 1400.0f;
constexpr float WINDOW_HEIGHT = 900.0f;
constexpr float COLUMNS_TOP = 24.0f + 38.0f + 16.0f;

bool is_red(Rgb c) { return c.r > 170 && c.g < 80 && c.b < 80; }
// The accent #7C3AED, also as the pointer lightens it over a button.
bool is_violet(Rgb c) { return c.r >= 0x70 && c.r <= 0xA0 && c.g >= 0x30 && c.g <= 0x70 && c.b >= 0xE0; }
// #161821, the fill of a disabled button.
bool is_disabled_fill(Rgb c) {
    return std::abs(c.r - 0x16) < 6 && std::abs(c.g - 0x18) < 6 && std::abs(c.b - 0x21) < 6;
}
bool is_green(Rgb c) { return std::abs(c.r - 0x34) < 20 && std::abs(c.g - 0xD3) < 20 && std::abs(c.b - 0x99) < 20; }
bool is_blue(Rgb c) { return std::abs(c.r - 0x3B) < 20 && std::abs(c.g - 0x82) < 20 && std::abs(c.b - 0xF6) < 20; }
bool is_banner_red(Rgb c) { return std::abs(c.r - 0xF8) < 20 && std::abs(c.g - 0x71) < 20 && std::abs(c.b - 0x71) < 20; }

struct Box {
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    int centre_x() const { return (min_x + max_x) / 2; }
    int centre_y() const { return (min_y + max_y) / 2; }
};

// The bounding box of the pixels in `region` that `match`, if there are any.
std::optional<Box> find_pixels(const Screenshot& shot, Box region, const std::function<bool(Rgb)>& match) {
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

ColumnSplit window_columns(float columns_top) {
    return column_split(WINDOW_WIDTH - 48.0f, WINDOW_HEIGHT - columns_top - 24.0f);
}

// The work column's content area: the card's margins of 24 and 20.
Box work_content(float columns_top) {
    const ColumnSplit split = window_columns(columns_top);
    return {48, static_cast<int>(columns_top + 20.0f), static_cast<int>(24.0f + split.work_width - 24.0f),
            static_cast<int>(columns_top + split.height - 20.0f)};
}

Box settings_column(float columns_top) {
    const ColumnSplit split = window_columns(columns_top);
    const int left = static_cast<int>(24.0f + split.work_width + COLUMN_SPACING);
    return {left, static_cast<int>(columns_top), left + static_cast<int>(split.settings_width),
            static_cast<int>(columns_top + split.height)};
}

// The picture of a loaded video with its timeline, by the window's own figures.
ImRect preview_picture(float columns_top, std::uint32_t width, std::uint32_t height) {
    const Box content = work_content(columns_top);
    const float available = static_cast<float>(content.max_y - content.min_y);
    const float preview = preview_height({.timeline = true}, available);
    const ImRect box(ImVec2(static_cast<float>(content.min_x), static_cast<float>(content.min_y)),
                     ImVec2(static_cast<float>(content.max_x), content.min_y + preview));
    return fit_picture(box, picture_aspect({.width = width, .height = height}));
}

Box inner_box(const ImRect& rect, float inset) {
    return {static_cast<int>(rect.Min.x + inset), static_cast<int>(rect.Min.y + inset),
            static_cast<int>(rect.Max.x - inset), static_cast<int>(rect.Max.y - inset)};
}

// Whether every pixel of `box` matches, sampled on a grid.
bool all_pixels(const Screenshot& shot, Box box, const std::function<bool(Rgb)>& match) {
    for (int y = box.min_y; y < box.max_y; y += 7)
        for (int x = box.min_x; x < box.max_x; x += 7)
            if (!match(shot.at(x, y))) return false;
    return true;
}

class WindowEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.emplace();
        SKIP_UNLESS_INSTALLED(server_->running(), "an X server: " << server_->error());
        ASSERT_TRUE(fs::exists(program_)) << program_ << " is not built";
        fs::create_directories(VANTREL_BINARY_DIR "/screenshots");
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
        test::run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=4", "-f", "lavfi", "-i",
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
        const auto window = test::wait_for_window("^Vantrel$", 60s);
        ASSERT_TRUE(window) << "no window titled Vantrel";
        window_ = *window;
        const auto size = test::window_size(window_);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->first, static_cast<int>(WINDOW_WIDTH));
        EXPECT_EQ(size->second, static_cast<int>(WINDOW_HEIGHT));
    }

    // Takes screenshots until `condition` holds for one. When the time is up
    // the last one is kept as <name>_unexpected.png for a look.
    std::optional<Screenshot> wait_for_screen(const std::string& name,
                                              const std::function<bool(const Screenshot&)>& condition,
                                              std::chrono::seconds timeout = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::optional<Screenshot> last;
        while (std::chrono::steady_clock::now() < deadline) {
            last = test::take_screenshot(window_);
            if (last && condition(*last)) {
                save(*last, name);
                return last;
            }
            std::this_thread::sleep_for(200ms);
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
        if (!test::click_in_window(window_, x, y)) {
            ADD_FAILURE() << "the pointer never got over the window";
            return false;
        }
        return wait_for_screen(name, condition).has_value();
    }

    // The violet compress button in the settings column, clicked once; it
    // turns grey (a job runs, then the result shows).
    void click_compress_now(const Screenshot& shot, float columns_top) {
        const auto button = find_pixels(shot, settings_column(columns_top), is_violet);
        ASSERT_TRUE(button) << "no enabled compress button";
        EXPECT_GE(button->max_y - button->min_y, 30) << "the button is 42 points high";
        const int x = button->min_x + 20;
        const int y = button->centre_y();
        ASSERT_TRUE(click_expecting(x, y, "compress_clicked",
                                    [&](const Screenshot& after) { return is_disabled_fill(after.at(x, y)); }))
            << "Compress Now did not take the click";
    }

    // The output file in the output folder, once it is complete.
    fs::path wait_for_output() {
        const fs::path folder = home_ / "Downloads" / "Vantrel";
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error))
                if (entry.path().extension() == ".mp4") return entry.path();
            std::this_thread::sleep_for(200ms);
        }
        return {};
    }

    // ffprobe's view of the output's streams.
    static std::string probe_streams(const fs::path& file) {
        auto run = run_hidden(test::system_ffprobe(), {"-v", "error", "-show_entries",
                                                       "stream=codec_type,codec_name,width,height", "-of",
                                                       "compact=p=0:nk=1", file.string()});
        return run ? run->stdout_bytes : std::string();
    }

    std::optional<test::PrivateXServer> server_;
    test::TempHome home_;
    test::TempDir media_dir_;
    fs::path program_ = VANTREL_BINARY_DIR "/vantrel";
    std::optional<ChildProcess> child_;
    std::thread stderr_reader_;
    std::string program_errors_;
    std::string window_;
};

TEST_F(WindowEndToEndTest, PreviewsTheClipCompressesItAndShowsTheResult) {
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));

    // The clip's red fills the picture rectangle of a 4:3 video.
    const Box picture = inner_box(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
    const auto preview =
        wait_for_screen("preview", [&](const Screenshot& shot) { return all_pixels(shot, picture, is_red); });
    ASSERT_TRUE(preview) << "the clip's colour never filled the picture";
    // Outside it the card stays dark.
    const Box content = work_content(COLUMNS_TOP);
    EXPECT_FALSE(is_red(preview->at(picture.min_x - 8, picture.centre_y())));
    EXPECT_FALSE(is_red(preview->at(picture.centre_x(), content.max_y - 4)));

    ASSERT_NO_FATAL_FAILURE(click_compress_now(*preview, COLUMNS_TOP));

    // The result view: its green title, and the output playing in the preview.
    const auto result = wait_for_screen("result", [&](const Screenshot& shot) {
        return find_pixels(shot, {content.min_x, content.min_y, content.max_x, content.min_y + 60}, is_green) &&
               find_pixels(shot, content, is_red);
    });
    ASSERT_TRUE(result) << "no result view showing the output";
    EXPECT_TRUE(find_pixels(*result, settings_column(COLUMNS_TOP), is_violet) == std::nullopt)
        << "the compress button stays disabled while the result shows";

    const fs::path output = wait_for_output();
    ASSERT_FALSE(output.empty()) << "no output file";
    EXPECT_EQ(output.filename(), "red clip (1).mp4");
    const std::string streams = probe_streams(output);
    EXPECT_NE(streams.find("h264|video|320|240"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;

    // "Compress Another" (violet, in the work column) goes back to the drop zone.
    const auto another = find_pixels(*result, content, is_violet);
    ASSERT_TRUE(another);
    EXPECT_TRUE(click_expecting(another->centre_x(), another->centre_y(), "after_compress_another",
                                [&](const Screenshot& shot) {
                                    return !find_pixels(shot, content, is_red) && find_pixels(shot, content, is_blue);
                                }))
        << "no drop zone after Compress Another";
}

// Closing the window during a job, with its close button and by SIGTERM:
// the program exits at once, FFmpeg goes with it, and neither the unfinished
// output nor the job's temporary files stay behind.
TEST_F(WindowEndToEndTest, ClosedDuringAJobItLeavesNoEncoderPartialOutputOrTemporaryFile) {
    const test::TempDir temporary;
    const test::ScopedEnvVar tmpdir("TMPDIR", temporary.path().string());
    // The exit status is looked at: a sanitised program must not turn the
    // system libraries' own allocations into a failure.
    const fs::path leak_suppressions = media_dir_ / "system_library_leaks.txt";
    test::write_file(leak_suppressions, __lsan_default_suppressions());
    const test::ScopedEnvVar lsan_options("LSAN_OPTIONS", "suppressions=" + leak_suppressions.string());
    const fs::path clip = media_dir_ / "long clip.mp4";
    test::run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=30", "-f", "lavfi", "-i",
                      "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                      "yuv420p", "-c:a", "aac", "-shortest", clip.string()});
    const fs::path outputs = home_ / "Downloads" / "Vantrel";
    const struct {
        const char* name;
        std::function<void()> close;
    } closings[] = {
        {"close button",
         [&] {
             const auto closed = run_hidden(test::helper_program("x11_close_window"), {window_});
             ASSERT_TRUE(closed && closed->exit_code == 0);
         }},
        {"SIGTERM", [&] { ::kill(static_cast<pid_t>(child_->id()), SIGTERM); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));
        const auto loaded = wait_for_screen("long_clip_loaded", [&](const Screenshot& shot) {
            return find_pixels(shot, settings_column(COLUMNS_TOP), is_violet).has_value();
        });
        ASSERT_TRUE(loaded) << "Compress Now never became available";
        ASSERT_NO_FATAL_FAILURE(click_compress_now(*loaded, COLUMNS_TOP));
        // The analysis pass names the job's temporary folder; nothing else does.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (test::processes_mentioning(temporary.path().string()).empty() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        ASSERT_FALSE(test::processes_mentioning(temporary.path().string()).empty()) << "FFmpeg never ran";

        const auto closed_at = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(closing.close());
        const auto pid = static_cast<pid_t>(child_->id());
        while (std::chrono::steady_clock::now() - closed_at < 30s) {
            const auto stat = test::read_process_stat(pid);
            if (!stat || stat->state == 'Z') break;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - closed_at, 15s) << "the window took long to close";
        EXPECT_EQ(child_->wait(), 0);
        child_.reset();
        stderr_reader_.join();

        EXPECT_TRUE(test::processes_mentioning(temporary.path().string()).empty()) << "FFmpeg outlived the window";
        EXPECT_TRUE(!fs::exists(outputs) || fs::is_empty(outputs)) << "an unfinished output stayed";
        // The sound system's client makes a folder of its own there, which is not the job's.
        for (const auto& entry : fs::directory_iterator(temporary.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("vantrel") || name.starts_with("vt_")) ADD_FAILURE() << "temporary file stayed: " << name;
        }
    }
}

TEST_F(WindowEndToEndTest, WithoutAFileTheDropZoneOpensTheChooser) {
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(program_, {}));

    // The drop zone's blue arrow sits 44 points above the zone's centre.
    const Box content = work_content(COLUMNS_TOP);
    const int centre_x = content.centre_x();
    const int arrow_y = content.centre_y() - 44;
    const auto zone = wait_for_screen("drop_zone", [&](const Screenshot& shot) {
        return find_pixels(shot, {centre_x - 20, arrow_y - 20, centre_x + 20, arrow_y + 20}, is_blue).has_value();
    });
    ASSERT_TRUE(zone) << "no drop zone";
    EXPECT_FALSE(find_pixels(*zone, settings_column(COLUMNS_TOP), is_violet)) << "nothing to compress yet";

    SKIP_UNLESS_INSTALLED(fs::exists("/usr/bin/zenity"), "zenity");
    ASSERT_TRUE(click_expecting(centre_x, content.centre_y() + 100, "chooser_open", [](const Screenshot&) {
        return test::window_exists("^Open Video or Image in Vantrel$");
    })) << "no file chooser";
    ASSERT_TRUE(test::choose_file_in_chooser("^Open Video or Image in Vantrel$", clip.string()));

    const Box picture = inner_box(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
    const auto chosen =
        wait_for_screen("chosen_file", [&](const Screenshot& shot) { return all_pixels(shot, picture, is_red); });
    ASSERT_TRUE(chosen) << "the chosen clip does not play";
    EXPECT_TRUE(find_pixels(*chosen, settings_column(COLUMNS_TOP), is_violet)) << "the clip can be compressed";
}

TEST_F(WindowEndToEndTest, WithoutAUsablePlaybackLibraryWarnsAndStillCompresses) {
    // A copy of the program beside a library of libmpv's name that is not
    // libmpv: it is found first, lacks the entry points, and no other is tried.
    const fs::path folder = media_dir_ / "program";
    fs::create_directories(folder);
    fs::copy_file(program_, folder / "vantrel");
    fs::copy_file(fs::canonical("/lib/x86_64-linux-gnu/libz.so.1"), folder / "libmpv.so.2");
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(folder / "vantrel", {clip.string()}));

    // The banner lies between the header and the columns, so they move down.
    const Box banner{24, static_cast<int>(COLUMNS_TOP) - 2, static_cast<int>(WINDOW_WIDTH) - 24,
                     static_cast<int>(COLUMNS_TOP) + 40};
    const auto warned = wait_for_screen("preview_warning", [&](const Screenshot& shot) {
        return find_pixels(shot, banner, is_banner_red).has_value() &&
               find_pixels(shot, settings_column(COLUMNS_TOP), is_violet).has_value();
    });
    ASSERT_TRUE(warned) << "no warning banner";
    // No picture without a player.
    EXPECT_FALSE(find_pixels(*warned, work_content(COLUMNS_TOP), is_red));

    // Once the probe is done, nothing repaints the window on its own: the click
    // alone must bring the job it starts on the screen.
    std::this_thread::sleep_for(3s);
    ASSERT_NO_FATAL_FAILURE(click_compress_now(*warned, COLUMNS_TOP));
    EXPECT_TRUE(wait_for_screen("result_without_preview", [&](const Screenshot& shot) {
        return find_pixels(shot, work_content(COLUMNS_TOP), is_green).has_value();
    })) << "no result view";
    const fs::path output = wait_for_output();
    ASSERT_FALSE(output.empty()) << "no output file";
    EXPECT_NE(probe_streams(output).find("h264|video|320|240"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
