// The settings panels in the real program with the real libmpv and FFmpeg,
// driven with xdotool like a user: a size target, WebM with VP9, 240p, a hue
// turn, double speed and mute in one run, a 1:1 crop and a quarter turn in
// another; each output is checked with ffprobe and by its pixels, and the
// hue change must show in the paused preview. Where a control is, a replica
// of the window tells: the same views drawn without a window for the same
// file, settings and clicks. Every check is on the program: each click is
// confirmed by what the program's window draws where the answer belongs, and
// each setting by the output it makes.
#include <cmath>

#include "app_state/file_intake.h"
#include "app_state/frame_update.h"
#include "app_state/main_app.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "headless_ui.h"
#include "item_finder.h"
#include "ui/main_window.h"
#include "window_test.h"

namespace vantrel {
namespace {

using namespace test;

constexpr double MB = 1024.0 * 1024.0;

// The mean difference of the pixels of `box` in two screenshots, 0 to 255.
double mean_difference(const Screenshot& a, const Screenshot& b, Box box) {
    double total = 0.0;
    int count = 0;
    for (int y = box.min_y; y < box.max_y; y += 3)
        for (int x = box.min_x; x < box.max_x; x += 3) {
            const Rgb p = a.at(x, y);
            const Rgb q = b.at(x, y);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            count += 3;
        }
    return count ? total / count : 0.0;
}

bool same_within(const Screenshot& a, const Screenshot& b, Box box) {
    for (int y = std::max(box.min_y, 0); y < std::min(box.max_y, a.height); ++y)
        for (int x = std::max(box.min_x, 0); x < std::min(box.max_x, a.width); ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

Box box_of(const ImRect& rect, float inset = 0.0f) {
    return {static_cast<int>(rect.Min.x + inset), static_cast<int>(rect.Min.y + inset),
            static_cast<int>(rect.Max.x - inset), static_cast<int>(rect.Max.y - inset)};
}

// The first frame of `file` shrunk to 8 x 6 by averaging, as RGB bytes:
// colours that survive a lossy encode, noise that does not.
std::string first_frame_colours(const fs::path& file) {
    const auto run = run_hidden(system_ffmpeg(), {"-v", "error", "-i", file.string(), "-frames:v", "1", "-vf",
                                                  "scale=8:6:flags=area", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    return run ? run->stdout_bytes : std::string();
}

double mean_difference(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty()) return -1.0;
    double total = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        total += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
    return total / static_cast<double>(a.size());
}

class SettingsPanelsEndToEndTest : public WindowTest {
protected:
    static void SetUpTestSuite() { hardware_ = detect_hardware_encoders(system_ffmpeg()); }

    // Starts the program on `clip` and opens it in the replica, which waits
    // for its description as the program does.
    void open(const fs::path& clip) {
        ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));
        replica_.tools.ffprobe_path = system_ffprobe();
        replica_.tools.hw_encoders = hardware_;
        replica_.logo_texture = TextureHandle{1, 64, 64};
        open_files(replica_, {clip});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (replica_.input.probe_rx && std::chrono::steady_clock::now() < deadline) {
            replica_frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(replica_.input.probe_rx) << "the replica never got the clip's description";
        replica_frame();
        replica_frame();
    }

    void draw_replica() {
        update_app_state(replica_, {});
        draw_main_window(replica_);
    }
    void replica_frame() { ui_.frame([this] { draw_replica(); }); }

    // Where the replica draws `label` in the child window named like `window`.
    ImRect control(const char* window, std::string_view label) {
        const auto rect = find_item(ui_, [this] { draw_replica(); }, window, label);
        EXPECT_TRUE(rect) << label << " is not drawn in " << window;
        return rect.value_or(ImRect());
    }

    // Clicks the middle of `target` in the program and in the replica, then
    // waits until the program's window changes within the box `answer` gives
    // (asked once the replica took the click; by default the control itself),
    // as a person would before moving on: a pointer that leaves while the
    // program still works on the click may take the release elsewhere. The
    // box is at rest under the pointer before the press, so a late hover
    // look or the playing clip is never taken for the answer. With `unlike`,
    // the box must also differ from that earlier look of it.
    void click_both(const ImRect& target, const std::function<Box()>& answer = {},
                    const std::optional<Screenshot>& unlike = std::nullopt) {
        const ImVec2 point = target.GetCenter();
        ASSERT_TRUE(hover_in_window(window_, static_cast<int>(point.x), static_cast<int>(point.y)));
        ui_.click([this] { draw_replica(); }, point);
        const Box watched = answer ? answer() : box_of(target);
        const Screenshot before = settle(watched);
        ASSERT_TRUE(click_left_button());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto after = take_screenshot(window_);
            if (after && !same_within(*after, before, watched) && !(unlike && same_within(*after, *unlike, watched)))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        save(before, "panels_click_unanswered");
        FAIL() << "the click at (" << point.x << ", " << point.y << ") changed nothing in (" << watched.min_x << ", "
               << watched.min_y << ")-(" << watched.max_x << ", " << watched.max_y << ")";
    }
    void click_control(const char* window, std::string_view label) {
        ASSERT_NO_FATAL_FAILURE(click_both(control(window, label)));
    }
    // A drop-down list of the settings column, then one of its entries: the
    // list that opens answers the first click, the list's own box showing the
    // entry the second. The box changes its look as the list closes, so it
    // must also look other than before the list opened, with the pointer
    // away as it is once the entry is clicked: a list that closes without
    // taking the entry looks just as it did then.
    void choose(const char* list, std::string_view entry) {
        const ImRect box = control("vt_settings_scroll", list);
        ASSERT_TRUE(hover_in_window(window_, 4, 4));  // the window's margin, off every control
        const Screenshot closed = settle(box_of(box));
        ASSERT_NO_FATAL_FAILURE(click_both(box, [] {
            const ImGuiWindow* popup = HeadlessUi::window_named("##Combo_");
            return popup ? box_of(popup->Rect()) : Box{};
        }));
        ASSERT_NO_FATAL_FAILURE(click_both(control("##Combo_", entry), [&] { return box_of(box); }, closed));
    }
    // Types `text` into the focused text box `box` of both; the box shows it.
    void type_both(const std::string& text, const ImRect& box) {
        const Box watched = box_of(box);
        const Screenshot before = settle(watched);
        ASSERT_TRUE(focus_window(window_));
        type_text(text);
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        replica_frame();
        replica_frame();
        ASSERT_TRUE(wait_for_screen("panels_typed", [&](const Screenshot& shot) {
            return !same_within(shot, before, watched);
        }, std::chrono::seconds(15))) << "the text box did not show \"" << text << "\"";
    }

    // Screenshots until two in a row are the same within `region` (the whole
    // window without one); the last one.
    Screenshot settle(std::optional<Box> region = std::nullopt) {
        const Box box = region.value_or(Box{0, 0, static_cast<int>(WINDOW_WIDTH), static_cast<int>(WINDOW_HEIGHT)});
        std::optional<Screenshot> last = take_screenshot(window_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            auto next = take_screenshot(window_);
            if (last && next && same_within(*next, *last, box)) return *next;
            last = std::move(next);
        }
        ADD_FAILURE() << "the window never came to rest";
        return last.value_or(Screenshot{});
    }

    // "Compress Now", in the program only, then the result view.
    void compress() {
        const ImVec2 button = control("vt_action_area", "Compress Now###vt_compress").GetCenter();
        ASSERT_TRUE(click_in_window(window_, static_cast<int>(button.x), static_cast<int>(button.y)));
        ASSERT_TRUE(wait_for_screen("panels_result", [&](const Screenshot& shot) {
            return shows_result_title(shot, COLUMNS_TOP);
        }, std::chrono::seconds(180))) << "no result view";
    }

    // ffprobe's figure for `entry` ("format=duration", "stream=codec_name") of `file`.
    static std::string probe(const fs::path& file, const std::string& entry) {
        auto run = run_hidden(system_ffprobe(),
                              {"-v", "error", "-show_entries", entry, "-of", "compact=p=0:nk=1", file.string()});
        return run ? run->stdout_bytes : std::string();
    }

    static inline HardwareEncoders hardware_;
    HeadlessUi ui_{ImVec2(WINDOW_WIDTH, WINDOW_HEIGHT)};
    MainApp replica_;
};

TEST_F(SettingsPanelsEndToEndTest, WebMWithVp9At240pHueTurnedDoubleSpeedMutedWithinItsTarget) {
    // Noise that an encoder cannot squeeze: left alone, VP9 makes about
    // 0.33 MB of it with these settings, far more than the target allows.
    const fs::path clip = media_dir_ / "pattern.mp4";
    run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=400x300:r=15:d=2,noise=alls=80:allf=t+u", "-f", "lavfi", "-i",
                "sine=frequency=440:duration=2", "-c:v", "libx264", "-crf", "12", "-pix_fmt", "yuv420p", "-c:a",
                "aac", "-shortest", clip.string()});
    ASSERT_NO_FATAL_FAILURE(open(clip));

    // The pattern plays; a click on the picture pauses it, and the transport
    // button turns from "⏸ Pause" to "▶ Play".
    const ImRect picture = control("vt_work_column", "vt_preview_picture");
    const Box inside = box_of(picture, 4.0f);
    ASSERT_TRUE(wait_for_screen("panels_playing", [&](const Screenshot& shot) {
        return find_pixels(shot, inside, [](Rgb c) { return c.r + c.g + c.b > 300; }).has_value();
    })) << "the clip never showed";
    const ImRect play_button = control("vt_work_column", "\u23F8 Pause###vt_play");
    ASSERT_NO_FATAL_FAILURE(click_both(picture, [&] { return box_of(play_button); }));
    const Screenshot paused = settle();  // still: paused
    save(paused, "panels_paused");

    // A hue change shows in the paused picture.
    const ImRect strip = control("vt_settings_scroll", "##vt_hue_strip");
    ASSERT_NO_FATAL_FAILURE(click_both(ImRect(ImVec2(strip.Min.x + strip.GetWidth() * 0.75f - 2.0f, strip.Min.y),
                                              ImVec2(strip.Min.x + strip.GetWidth() * 0.75f + 2.0f, strip.Max.y)),
                                       [&] { return box_of(strip); }));
    EXPECT_TRUE(wait_for_screen("panels_hue_changed", [&](const Screenshot& shot) {
        return mean_difference(shot, paused, inside) > 20.0;
    })) << "the preview's colours did not change";

    ASSERT_NO_FATAL_FAILURE(choose("##vt_format", "WebM"));
    ASSERT_NO_FATAL_FAILURE(choose("##vt_video_codec", "VP9"));
    ASSERT_NO_FATAL_FAILURE(choose("##vt_quality", "240p"));
    ASSERT_NO_FATAL_FAILURE(choose("##vt_speed", "2x"));
    ASSERT_NO_FATAL_FAILURE(click_control("vt_settings_scroll", "Mute Audio"));
    const ImRect target_box = control("vt_action_area", "##vt_custom_target");
    ASSERT_NO_FATAL_FAILURE(click_both(target_box));
    ASSERT_NO_FATAL_FAILURE(type_both("0.2", target_box));
    save(settle(), "panels_webm_settings");

    ASSERT_NO_FATAL_FAILURE(compress());
    const fs::path output = wait_for_output(".webm");
    ASSERT_FALSE(output.empty()) << "no WebM output";
    EXPECT_EQ(probe(output, "stream=codec_name,codec_type,width,height"), "vp9|video|320|240\n")
        << "VP9 at 240p and no audio stream";
    EXPECT_NEAR(std::stod(probe(output, "format=duration")), 1.0, 0.15) << "two seconds at double speed";
    // Planned for the target, not merely under it.
    const double size = static_cast<double>(fs::file_size(output));
    EXPECT_LE(size, 0.2 * MB);
    EXPECT_GE(size, 0.1 * MB);
    // The hue turn reached the output: its colours are not the clip's.
    EXPECT_GT(mean_difference(first_frame_colours(output), first_frame_colours(clip)), 20.0)
        << "the output keeps the clip's colours";
}

TEST_F(SettingsPanelsEndToEndTest, ASquareCropTurnedAQuarterTurn) {
    // Red on the left, blue on the right.
    const fs::path clip = media_dir_ / "halves.mp4";
    run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x240:r=25:d=2", "-f", "lavfi", "-i",
                "color=c=blue:s=160x240:r=25:d=2", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                "-filter_complex", "[0:v][1:v]hstack[v]", "-map", "[v]", "-map", "2:a", "-c:v", "libx264", "-pix_fmt",
                "yuv420p", "-c:a", "aac", "-shortest", clip.string()});
    ASSERT_NO_FATAL_FAILURE(open(clip));
    ASSERT_TRUE(wait_for_screen("panels_halves", [&](const Screenshot& shot) {
        return find_pixels(shot, box_of(control("vt_work_column", "vt_preview_picture"), 4.0f), is_red).has_value();
    })) << "the clip never showed";
    // "✂ Crop Video" becomes "✓ Apply Crop"; "1:1" lights up when chosen.
    ASSERT_NO_FATAL_FAILURE(click_control("vt_work_column", "\u2702 Crop Video"));
    ASSERT_NO_FATAL_FAILURE(click_control("vt_work_column", "1:1##vt_crop_aspect"));
    // The clip plays on: only the picture and the rows over the timeline come to rest.
    const ImRect timeline_bar = control("vt_work_column", "vt_timeline_bar");
    save(settle(Box{0, 0, static_cast<int>(WINDOW_WIDTH), static_cast<int>(timeline_bar.Min.y) - 4}),
         "panels_crop_square");
    ASSERT_NO_FATAL_FAILURE(click_control("vt_work_column", "\u2713 Apply Crop"));
    ASSERT_NO_FATAL_FAILURE(click_control("vt_work_column", "\u21BB 0\u00B0##vt_rotate"));

    // The preview turns with it: the left half, red, now on top.
    const ImRect picture = control("vt_work_column", "vt_preview_picture");
    const float middle_x = picture.GetCenter().x;
    const Box top{static_cast<int>(middle_x) - 10, static_cast<int>(picture.Min.y + picture.GetHeight() * 0.15f),
                  static_cast<int>(middle_x) + 10, static_cast<int>(picture.Min.y + picture.GetHeight() * 0.35f)};
    const Box bottom{top.min_x, static_cast<int>(picture.Min.y + picture.GetHeight() * 0.65f), top.max_x,
                     static_cast<int>(picture.Min.y + picture.GetHeight() * 0.85f)};
    EXPECT_TRUE(wait_for_screen("panels_turned", [&](const Screenshot& shot) {
        return all_pixels(shot, top, is_red) &&
               all_pixels(shot, bottom, [](Rgb c) { return c.b > 170 && c.r < 80 && c.g < 80; });
    })) << "the preview does not show the turned square";

    ASSERT_NO_FATAL_FAILURE(compress());
    const fs::path output = wait_for_output(".mp4");
    ASSERT_FALSE(output.empty()) << "no output";
    const std::string streams = probe(output, "stream=codec_name,codec_type,width,height");
    EXPECT_NE(streams.find("h264|video|240|240"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;

    // Its first frame: red above, blue below.
    const auto frame = run_hidden(system_ffmpeg(), {"-v", "error", "-i", output.string(), "-frames:v", "1", "-f",
                                                    "rawvideo", "-pix_fmt", "rgb24", "-"});
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->stdout_bytes.size(), 240u * 240u * 3u);
    const auto pixel = [&](int x, int y) {
        const auto* p = reinterpret_cast<const unsigned char*>(frame->stdout_bytes.data()) + (y * 240 + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(is_red(pixel(120, 40))) << "top";
    const Rgb below = pixel(120, 200);
    EXPECT_TRUE(below.b > 170 && below.r < 80 && below.g < 80) << "bottom";
}

}  // namespace
}  // namespace vantrel
