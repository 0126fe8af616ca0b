// The timeline and the batch queue in the real window, driven as a user
// would: trim handles dragged and a cut added with the pointer on a clip
// whose frames carry their number, then compressed, the output's frames read
// back; files dragged over the window and dropped by a program speaking
// the X drag-and-drop protocol as a file manager does, then compressed as a
// batch whose second file is broken; and a batch whose file on screen has a
// cut, compressed with it, then a file dropped on the result.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app_state/timeline.h"
#include "support/helper_program.h"
#include "window_replica.h"
#include "window_test.h"

namespace vantrel::test {
namespace {

constexpr int CLIP_FPS = 25;
constexpr double FRAME = 1.0 / CLIP_FPS;

// The bar's ends: 8 points inside the work column's content.
float bar_left() { return static_cast<float>(work_content(COLUMNS_TOP).min_x) + 8.0f; }
float bar_right() { return static_cast<float>(work_content(COLUMNS_TOP).max_x) - 8.0f; }

bool is_sky_blue(Rgb c) { return std::abs(c.r - 0x38) < 20 && std::abs(c.g - 0xBD) < 20 && std::abs(c.b - 0xF8) < 20; }
bool is_handle_violet(Rgb c) {
    return std::abs(c.r - 0x7C) < 14 && std::abs(c.g - 0x3A) < 14 && std::abs(c.b - 0xED) < 14;
}
bool is_cut_button_red(Rgb c) {
    return std::abs(c.r - 0xEF) < 30 && std::abs(c.g - 0x44) < 30 && std::abs(c.b - 0x44) < 30;
}
// A cut over the bar: red at alpha 200 over the track's colours.
bool is_cut_fill(Rgb c) { return c.r > 160 && c.r - c.g > 70 && c.r - c.b > 60; }
bool is_pending_grey(Rgb c) {
    return std::abs(c.r - 0x94) < 14 && std::abs(c.g - 0xA3) < 14 && std::abs(c.b - 0xB8) < 14;
}
bool is_white(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }

// Left to right, the groups of matching pixel columns in `region` (a gap of
// more than 3 columns separates two).
std::vector<Box> pixel_groups(const Screenshot& shot, Box region, const std::function<bool(Rgb)>& match) {
    std::vector<Box> groups;
    for (int x = region.min_x; x < region.max_x; ++x) {
        const auto column = find_pixels(shot, {x, region.min_y, x + 1, region.max_y}, match);
        if (!column) continue;
        if (groups.empty() || x - groups.back().max_x > 3) {
            groups.push_back(*column);
            continue;
        }
        Box& group = groups.back();
        group.max_x = x;
        group.min_y = std::min(group.min_y, column->min_y);
        group.max_y = std::max(group.max_y, column->max_y);
    }
    return groups;
}

// Whether any pixel of `box` differs between the screenshots.
bool region_changed(const Screenshot& a, const Screenshot& b, Box box) {
    for (int y = box.min_y; y < box.max_y; ++y)
        for (int x = box.min_x; x < box.max_x; ++x)
            if (a.at(x, y) != b.at(x, y)) return true;
    return false;
}

// The longest run of matching pixels on one row of `region`, as a box one
// pixel high.
std::optional<Box> longest_run(const Screenshot& shot, Box region, const std::function<bool(Rgb)>& match) {
    std::optional<Box> best;
    for (int y = region.min_y; y < region.max_y; ++y) {
        int start = -1;
        for (int x = region.min_x; x <= region.max_x; ++x) {
            const bool matches = x < region.max_x && match(shot.at(x, y));
            if (matches && start < 0) start = x;
            if (!matches && start >= 0) {
                if (!best || x - 1 - start > best->max_x - best->min_x) best = Box{start, y, x - 1, y};
                start = -1;
            }
        }
    }
    return best;
}

class TimelineBatchEndToEnd : public WindowTest {
protected:
    // Below the picture, across the work column: the timeline and the queue.
    Box under_picture() const {
        const ImRect picture = preview_picture(COLUMNS_TOP, 320, 240);
        const Box content = work_content(COLUMNS_TOP);
        return {content.min_x, static_cast<int>(picture.Max.y) + 4, content.max_x, content.max_y};
    }

    // Four seconds at 25 fps whose frames show their number in large digits
    // and, for reading back, as bits in a row of eight blocks along the top.
    fs::path make_counter_clip() {
        const fs::path clip = media_dir_ / "counter.mp4";
        run_ffmpeg({"-f", "lavfi", "-i",
                    "color=c=black:s=320x240:r=25:d=4,format=gray,"
                    "geq=lum='if(lt(Y,60),if(mod(floor(N/pow(2,floor(X/40))),2),235,16),16)',format=yuv420p,"
                    "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='%{frame_num}':"
                    "fontsize=72:fontcolor=white:x=(w-tw)/2:y=110",
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", clip.string()});
        return clip;
    }

    // The frame numbers of `file`, read from the blocks of each frame (at
    // the clip's size, whatever size the output has).
    static std::vector<int> frame_numbers(const fs::path& file) {
        auto run = run_hidden(system_ffmpeg(), {"-v", "error", "-i", file.string(), "-vf", "scale=320:240", "-f",
                                                "rawvideo", "-pix_fmt", "gray", "-"});
        std::vector<int> numbers;
        if (!run) return numbers;
        const std::string& pixels = run->stdout_bytes;
        const std::size_t frame_size = 320 * 240;
        for (std::size_t offset = 0; offset + frame_size <= pixels.size(); offset += frame_size) {
            int number = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const auto value = static_cast<unsigned char>(pixels[offset + 30 * 320 + bit * 40 + 20]);
                if (value > 128) number |= 1 << bit;
            }
            numbers.push_back(number);
        }
        return numbers;
    }

    static double duration_of(const fs::path& file) {
        auto run = run_hidden(system_ffprobe(),
                              {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file.string()});
        return run ? std::atof(run->stdout_bytes.c_str()) : 0.0;
    }

    // The two trim handles on the bar, once the whole range shows.
    std::optional<std::pair<Box, Box>> trim_handles(const Screenshot& shot) const {
        const auto groups = pixel_groups(shot, under_picture(), is_handle_violet);
        if (groups.size() != 2) return std::nullopt;
        return std::pair{groups.front(), groups.back()};
    }

    // Waits for the in or out handle to stand at `x` (within 2 pixels).
    bool handle_at(const std::string& name, int x, bool in_handle) {
        return wait_for_screen(name, [&](const Screenshot& shot) {
                   const auto handles = trim_handles(shot);
                   if (!handles) return false;
                   const Box& handle = in_handle ? handles->first : handles->second;
                   return std::abs(handle.centre_x() - x) <= 2;
               }).has_value();
    }

    int x_of(double seconds, double length) const {
        return static_cast<int>(std::lround(bar_left() + (bar_right() - bar_left()) * seconds / length));
    }

    // Starts the drag-and-drop helper on the window at the drop zone's centre.
    std::optional<ChildProcess> start_drag(const std::vector<std::string>& tail) {
        const Box content = work_content(COLUMNS_TOP);
        std::vector<std::string> args{window_, std::to_string(content.centre_x()), std::to_string(content.centre_y())};
        args.insert(args.end(), tail.begin(), tail.end());
        auto child = spawn_child(helper_program("xdnd_drag"), args,
                                 {.input = ChildInput::Null, .output = ChildOutput::Null, .error = ChildOutput::Null});
        if (!child) {
            ADD_FAILURE() << child.error();
            return std::nullopt;
        }
        return std::move(*child);
    }
};

TEST_F(TimelineBatchEndToEnd, TrimHandlesAndACutReachTheOutputFrameExactly) {
    const fs::path clip = make_counter_clip();
    const double length = duration_of(clip);
    ASSERT_NEAR(length, 4.0, FRAME);
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));

    // Described: the in handle at the bar's left end, the out handle at its right end.
    const auto described = wait_for_screen("timeline", [&](const Screenshot& shot) {
        const auto handles = trim_handles(shot);
        return handles && handles->second.centre_x() - handles->first.centre_x() > 600;
    });
    ASSERT_TRUE(described) << "no timeline with both handles";
    const auto [in_handle, out_handle] = *trim_handles(*described);
    EXPECT_NEAR(in_handle.centre_x(), bar_left(), 2.0);
    EXPECT_NEAR(out_handle.centre_x(), bar_right(), 2.0);
    const int bar_y = in_handle.centre_y();

    // Space pauses the preview: the picture stops changing.
    ASSERT_TRUE(focus_window(window_));
    press_key("space");
    const Box picture = inner_box(preview_picture(COLUMNS_TOP, 320, 240), 4.0f);
    std::optional<Screenshot> previous;
    ASSERT_TRUE(wait_for_screen("paused", [&](const Screenshot& shot) {
        const bool still = previous && [&] {
            for (int y = picture.min_y; y < picture.max_y; y += 3)
                for (int x = picture.min_x; x < picture.max_x; x += 3) {
                    const Rgb a = shot.at(x, y);
                    const Rgb b = previous->at(x, y);
                    if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
                }
            return true;
        }();
        previous = shot;
        return still;
    })) << "the preview did not pause";

    // In at 1 s, out at 3 s.
    const int in_x = x_of(1.0, length);
    const int out_x = x_of(3.0, length);
    ASSERT_TRUE(drag_in_window(window_, in_handle.centre_x(), bar_y, in_x, bar_y));
    ASSERT_TRUE(handle_at("in_dragged", in_x, true)) << "the in handle did not follow the pointer";
    ASSERT_TRUE(drag_in_window(window_, out_handle.centre_x(), bar_y, out_x, bar_y));
    ASSERT_TRUE(handle_at("out_dragged", out_x, false)) << "the out handle did not follow the pointer";

    // A press between them moves the playhead there: 2 s.
    const int middle_x = x_of(2.0, length);
    ASSERT_TRUE(click_expecting(middle_x, bar_y, "playhead_moved", [&](const Screenshot& shot) {
        const bool line_at_middle = find_pixels(shot, {middle_x - 1, bar_y - 12, middle_x + 2, bar_y - 11}, is_white).has_value();
        return line_at_middle && !is_white(shot.at(in_x + 20, bar_y - 12));
    })) << "the playhead did not move to the press";

    // "✂ Add Cut" cuts half a second around the playhead: 1.75 to 2.25 s.
    const auto pressed = take_screenshot(window_);
    ASSERT_TRUE(pressed);
    const Box transport{under_picture().min_x, bar_y + 20, under_picture().max_x, bar_y + 110};
    const auto add_cut = find_pixels(*pressed, transport, is_cut_button_red);
    ASSERT_TRUE(add_cut) << "no ✂ Add Cut button";
    ASSERT_TRUE(click_expecting(add_cut->centre_x(), add_cut->centre_y(), "timeline_cut", [&](const Screenshot& shot) {
        return is_cut_fill(shot.at(x_of(1.85, length), bar_y)) && is_cut_fill(shot.at(x_of(2.15, length), bar_y)) &&
               !is_cut_fill(shot.at(x_of(1.6, length), bar_y)) && !is_cut_fill(shot.at(x_of(2.4, length), bar_y));
    })) << "no cut from 1.75 to 2.25 s on the bar";

    const auto cut_shown = take_screenshot(window_);
    ASSERT_TRUE(cut_shown);
    ASSERT_NO_FATAL_FAILURE(click_compress_now(*cut_shown, COLUMNS_TOP));
    ASSERT_TRUE(wait_for_screen("trimmed_result", [&](const Screenshot& shot) {
        return find_pixels(shot, work_content(COLUMNS_TOP), is_green).has_value();
    })) << "no result view";
    const fs::path output = wait_for_output();
    ASSERT_EQ(output.filename(), "counter (1).mp4");

    // 1 to 3 s less the half second cut: 1.5 s, within one frame.
    EXPECT_NEAR(duration_of(output), 1.5, FRAME + 1e-3);
    const std::vector<int> numbers = frame_numbers(output);
    ASSERT_FALSE(numbers.empty());
    EXPECT_NEAR(static_cast<double>(numbers.size()) * FRAME, 1.5, FRAME + 1e-3);
    EXPECT_NEAR(numbers.front(), 25, 1) << "the first frame is the one at 1 s";
    EXPECT_NEAR(numbers.back(), 74, 1) << "the last frame is the one before 3 s";
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_LT(numbers[i - 1], numbers[i]) << "frames in order";
    // Frames 44 to 56 lie in the cut (1.76 to 2.24 s); those a frame further out stay.
    for (const int number : numbers) EXPECT_FALSE(number >= 45 && number <= 55) << "frame " << number << " was cut";
    for (const int kept : {42, 58})
        EXPECT_NE(std::ranges::find(numbers, kept), numbers.end()) << "frame " << kept << " is missing";
}

TEST_F(TimelineBatchEndToEnd, DraggedFilesLightTheDropZoneAndADroppedBatchStopsAtItsBrokenFile) {
    ClipShape shape;
    shape.width = 160;
    shape.height = 120;
    shape.seconds = 1.0;
    shape.audio = TestAudio::None;
    const fs::path first = make_video(media_dir_.path(), "first.mp4", shape);
    const fs::path broken = media_dir_ / "broken.mp4";
    write_file(broken, "not a video at all");
    const fs::path third = make_video(media_dir_.path(), "third.mp4", shape);
    ASSERT_NO_FATAL_FAILURE(start(program_, {}));

    const Box content = work_content(COLUMNS_TOP);
    const Box top_edge{content.min_x + 20, content.min_y, content.max_x - 20, content.min_y + 3};
    const auto zone_fill = [&](const Screenshot& shot) { return shot.at(content.min_x + 40, content.min_y + 40); };
    ASSERT_TRUE(wait_for_screen("drop_zone_idle", [&](const Screenshot& shot) {
        return find_pixels(shot, {content.centre_x() - 20, content.centre_y() - 64, content.centre_x() + 20,
                                  content.centre_y() - 24},
                           is_blue)
            .has_value();
    })) << "no drop zone";

    // A drag over the window: a blue outline and a bluish fill until it leaves.
    const fs::path marker = media_dir_ / "leave now";
    auto hovering = start_drag({"--hold-until", marker.string(), "--leave"});
    ASSERT_TRUE(hovering);
    const auto over = wait_for_screen("drop_zone_drag_over", [&](const Screenshot& shot) {
        const Rgb fill = zone_fill(shot);
        return find_pixels(shot, top_edge, is_sky_blue).has_value() && fill.b - fill.r >= 12;
    });
    EXPECT_TRUE(over) << "the drop zone does not show the drag";
    write_file(marker, "");
    EXPECT_EQ(hovering->wait(), 0) << "the window did not answer the drag as the protocol asks";
    EXPECT_TRUE(wait_for_screen("drop_zone_after_leave", [&](const Screenshot& shot) {
        const Rgb fill = zone_fill(shot);
        return !find_pixels(shot, top_edge, is_sky_blue) && fill.b - fill.r < 12;
    })) << "the drag-over look stayed after the drag left";

    // Three files dropped at once: the first plays, all three wait in the queue.
    auto dropping = start_drag({first.string(), broken.string(), third.string()});
    ASSERT_TRUE(dropping);
    EXPECT_EQ(dropping->wait(), 0) << "the window did not take the drop";
    const auto queued = wait_for_screen("batch_queue", [&](const Screenshot& shot) {
        const auto button = longest_run(shot, under_picture(), is_violet);
        return button && button->max_x - button->min_x > 60 &&
               pixel_groups(shot, {content.min_x, button->min_y + 20, content.max_x, button->min_y + 50},
                            is_pending_grey)
                       .size() >= 3;
    });
    ASSERT_TRUE(queued) << "no batch queue with its three files";
    const auto compress_all = longest_run(*queued, under_picture(), is_violet);

    // "▶ Compress All": the first is compressed, the second fails, the run stops.
    ASSERT_TRUE(click_in_window(window_, (compress_all->min_x + compress_all->max_x) / 2, compress_all->min_y + 5));
    const auto failed = wait_for_screen("batch_failed", [&](const Screenshot& shot) {
        const Box banner{24, static_cast<int>(COLUMNS_TOP) - 2, static_cast<int>(WINDOW_WIDTH) - 24,
                         static_cast<int>(COLUMNS_TOP) + 40};
        if (!find_pixels(shot, banner, is_banner_red)) return false;
        // The queue's row under the moved columns: "✓ first.mp4", "✕ broken.mp4", "○ third.mp4".
        const Box lower{content.min_x, content.min_y + 200, content.max_x, static_cast<int>(WINDOW_HEIGHT) - 30};
        const auto done = find_pixels(shot, lower, is_green);
        if (!done) return false;
        const Box row{done->max_x + 1, done->min_y - 3, content.max_x, done->max_y + 3};
        const auto red = find_pixels(shot, row, is_banner_red);
        if (!red) return false;
        return find_pixels(shot, {red->max_x + 4, row.min_y, row.max_x, row.max_y}, is_pending_grey).has_value();
    });
    ASSERT_TRUE(failed) << "the queue does not show ✓ ✕ ○ under the error banner";

    const fs::path folder = home_ / "Downloads" / "Vantrel";
    EXPECT_NE(probe_streams(folder / "first (1).mp4").find("h264|video|160|120"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "third (1).mp4")) << "the run went on past the failure";
}

// "▶ Compress All" takes the file on screen with the cut it shows and the
// next one whole; the run's first try, into an output folder that cannot be
// made, fails at once and leaves the cut on the timeline. A file dropped on
// the result view then leaves it. Where a control is, a replica of the window
// tells; it takes the clicks up to the first try, which fails there too.
TEST_F(TimelineBatchEndToEnd, CompressAllKeepsTheCutOnScreenAndADroppedFileLeavesTheResult) {
    ClipShape shape;
    shape.seconds = 3.0;
    shape.audio = TestAudio::None;
    const fs::path first = make_video(media_dir_.path(), "first.mp4", shape);
    shape.seconds = 2.0;
    const fs::path second = make_video(media_dir_.path(), "second.mp4", shape);
    const fs::path dropped = media_dir_ / "dropped.mp4";
    run_ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=160x120:r=25:d=1", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                dropped.string()});
    // A file where the output folder would go.
    const fs::path outputs = home_ / "Downloads" / "Vantrel";
    fs::create_directories(outputs.parent_path());
    write_file(outputs, "");
    ASSERT_NO_FATAL_FAILURE(start(program_, {first.string(), second.string()}));
    WindowReplica replica(WINDOW_WIDTH, WINDOW_HEIGHT, 1.0f);
    ASSERT_NO_FATAL_FAILURE(replica.start({first, second}));
    const auto click = [&](const ImRect& target) {
        return click_in_window(window_, static_cast<int>(target.GetCenter().x), static_cast<int>(target.GetCenter().y));
    };

    const ImRect queued_compress_all = replica.control("vt_work_column", "\u25B6 Compress All");
    ASSERT_TRUE(wait_for_screen("batch_cut_queue", [&](const Screenshot& shot) {
        return is_violet(shot.at(static_cast<int>(queued_compress_all.Min.x) + 4,
                                 static_cast<int>(queued_compress_all.GetCenter().y)));
    })) << "no batch queue";

    // Paused ("⏸ Pause" becomes "▶ Play"), the playhead pressed to 1.5 s.
    const ImRect play = replica.control("vt_work_column", "\u23F8 Pause###vt_play");
    const auto playing = take_screenshot(window_);
    ASSERT_TRUE(playing && focus_window(window_));
    press_key("space");
    const Box play_box = inner_box(play, 0.0f);
    ASSERT_TRUE(wait_for_screen("batch_cut_paused", [&](const Screenshot& shot) {
        return region_changed(shot, *playing, play_box);
    })) << "the preview did not pause";
    // The replica has no player: it is told what the program's shows.
    PlaybackStatus& replica_playback = replica.app().preview.playback;
    replica_playback.paused = true;
    replica_playback.time_pos = 1.5;
    const ImRect bar = replica.control("vt_work_column", "vt_timeline_bar");
    const double length = replica.app().input.media->duration_secs;
    ASSERT_NEAR(length, 3.0, FRAME);
    const BarScale scale = bar_scale(bar.Min.x, bar.Max.x, replica.app().timeline, length);
    const auto x_at = [&](double seconds) { return static_cast<int>(std::lround(scale.x_of(seconds))); };
    const int bar_y = static_cast<int>(bar.GetCenter().y);
    // The player stops on a frame: within one of the press.
    ASSERT_TRUE(click_expecting(x_at(1.5), bar_y, "batch_cut_playhead", [&](const Screenshot& shot) {
        return find_pixels(shot, {x_at(1.5 - FRAME), static_cast<int>(bar.Min.y) + 2, x_at(1.5 + FRAME) + 1,
                                  static_cast<int>(bar.Min.y) + 4},
                           is_white)
            .has_value();
    })) << "the playhead did not move to the press";

    // "✂ Add Cut": half a second around the playhead, 1.25 to 1.75 s.
    const auto cut_shown = [&](const Screenshot& shot) {
        return is_cut_fill(shot.at(x_at(1.35), bar_y)) && is_cut_fill(shot.at(x_at(1.65), bar_y)) &&
               !is_cut_fill(shot.at(x_at(1.1), bar_y)) && !is_cut_fill(shot.at(x_at(1.9), bar_y));
    };
    const ImRect add_cut = replica.control("vt_work_column", "\u2702 Add Cut");
    ASSERT_TRUE(click(add_cut));
    replica.click(add_cut);
    ASSERT_EQ(replica.app().settings.cuts.size(), 1u);
    ASSERT_TRUE(wait_for_screen("batch_cut_added", cut_shown)) << "no cut from 1.25 to 1.75 s on the bar";

    // The first try fails at once, in both; its banner dismissed, the cut stays.
    const ImRect compress_all = replica.control("vt_work_column", "\u25B6 Compress All");
    ASSERT_TRUE(click(compress_all));
    replica.click(compress_all);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!replica.app().job.error_message && std::chrono::steady_clock::now() < deadline) {
        replica.frame();
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(replica.app().job.error_message) << "the replica's first try did not fail";
    const ImRect dismiss = replica.control("vt_central", "\u2715##vt_dismiss_error");
    ASSERT_TRUE(wait_for_screen("batch_cut_failed", [&](const Screenshot& shot) {
        return find_pixels(shot, {static_cast<int>(dismiss.Min.x) - 300, static_cast<int>(dismiss.Min.y),
                                  static_cast<int>(dismiss.Min.x), static_cast<int>(dismiss.Max.y)},
                           is_banner_red)
            .has_value();
    })) << "the first try did not fail";
    ASSERT_TRUE(click(dismiss));
    replica.click(dismiss);
    // The rest of the replica's layout holds with the cut only.
    ASSERT_TRUE(wait_for_screen("batch_cut_kept", cut_shown)) << "the timeline lost the cut";

    // Into a folder that can be made: the file on screen without its cut,
    // the next one whole.
    fs::remove(outputs);
    ASSERT_TRUE(click(compress_all));
    ASSERT_TRUE(wait_for_screen("batch_cut_result", [&](const Screenshot& shot) {
        return shows_result_title(shot, COLUMNS_TOP);
    })) << "no result view";
    EXPECT_NEAR(duration_of(outputs / "first (1).mp4"), 2.5, FRAME + 1e-3);
    EXPECT_NEAR(duration_of(outputs / "second (1).mp4"), 2.0, FRAME + 1e-3);

    // A file dropped on the result view: it plays and can be compressed.
    auto dropping = start_drag({dropped.string()});
    ASSERT_TRUE(dropping);
    EXPECT_EQ(dropping->wait(), 0) << "the window did not take the drop";
    const Box picture = picture_below_bar(preview_picture(COLUMNS_TOP, 160, 120), 3.0f);
    const auto opened = wait_for_screen("batch_cut_dropped", [&](const Screenshot& shot) {
        return all_pixels(shot, picture, is_red);
    });
    const auto after = opened ? opened : take_screenshot(window_);
    ASSERT_TRUE(after);
    EXPECT_FALSE(shows_result_title(*after, COLUMNS_TOP))
        << "the result view stayed";
    EXPECT_TRUE(opened) << "the dropped file does not play in the preview";
    EXPECT_TRUE(find_compress_button(*after, COLUMNS_TOP)) << "Compress Now is not offered for the dropped file";
}

}  // namespace
}  // namespace vantrel::test
