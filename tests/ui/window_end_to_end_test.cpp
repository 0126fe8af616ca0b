// The real vantrel program on an X server of the test's own, with the real
// libmpv and FFmpeg: the preview draws the clip, "Compress Now" clicked with
// xdotool leads to the result view and an output file, closing the window
// during a job leaves nothing running or half-written, the drop zone opens
// the file chooser, and a program without a usable libmpv warns and still
// compresses. The first start asks for consent; the settings window rescales
// the interface, hides control groups and, against an update server on
// loopback, checks, downloads, verifies and hands over an installer.
// Screenshots of each state go to <build>/screenshots.
#include <signal.h>

#include <future>
#include <set>

#include "app_folders.h"
#include "mpv/system_library_leaks.h"
#include "privacy/privacy_prefs.h"
#include "support/child_processes.h"
#include "support/helper_program.h"
#include "support/https_test_server.h"
#include "support/recording_installer.h"
#include "support/scoped_env.h"
#include "settings/ui_settings.h"
#include "updater/app_version.h"
#include "window_test.h"

namespace vantrel::test {
namespace {

using WindowEndToEndTest = WindowTest;

// A colour within `tolerance` of `hex` in every channel.
bool near_colour(Rgb c, std::uint32_t hex, int tolerance) {
    return std::abs(c.r - static_cast<int>((hex >> 16) & 0xFF)) <= tolerance &&
           std::abs(c.g - static_cast<int>((hex >> 8) & 0xFF)) <= tolerance &&
           std::abs(c.b - static_cast<int>(hex & 0xFF)) <= tolerance;
}
// The settings window's section cards and the first-run window's cards at rest.
bool is_card_fill(Rgb c) { return near_colour(c, 0x14161E, 1); }
// A choice button that is not selected.
bool is_choice_fill(Rgb c) { return near_colour(c, 0x1A1C26, 2); }

// Where the pixels that `match` run without a break along the column at `x`
// (or the row at `y`), at least `min_length` long, in order.
struct Stretch {
    int begin = 0;
    int end = 0;  // one past the last
    int centre() const { return (begin + end) / 2; }
};
std::vector<Stretch> stretches(int from, int to, const std::function<Rgb(int)>& pixel,
                               const std::function<bool(Rgb)>& match, int min_length) {
    std::vector<Stretch> found;
    int start = -1;
    for (int i = from; i <= to; ++i) {
        const bool inside = i < to && match(pixel(i));
        if (inside && start < 0) start = i;
        if (!inside && start >= 0) {
            if (i - start >= min_length) found.push_back({start, i});
            start = -1;
        }
    }
    return found;
}
std::vector<Stretch> runs_down(const Screenshot& shot, int x, int from_y, int to_y,
                               const std::function<bool(Rgb)>& match, int min_length = 8) {
    return stretches(std::max(from_y, 0), std::min(to_y, shot.height), [&](int y) { return shot.at(x, y); }, match,
                     min_length);
}
std::vector<Stretch> runs_across(const Screenshot& shot, int y, int from_x, int to_x,
                                 const std::function<bool(Rgb)>& match, int min_length = 8) {
    return stretches(std::max(from_x, 0), std::min(to_x, shot.width), [&](int x) { return shot.at(x, y); }, match,
                     min_length);
}


TEST_F(WindowEndToEndTest, PreviewsTheClipCompressesItAndShowsTheResult) {
    const fs::path clip = make_red_clip();
    ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));

    // The clip's red fills the picture rectangle of a 4:3 video.
    const Box picture = picture_below_bar(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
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
        return shows_result_title(shot, COLUMNS_TOP) &&
               find_pixels(shot, content, is_red);
    });
    ASSERT_TRUE(result) << "no result view showing the output";
    EXPECT_TRUE(find_compress_button(*result, COLUMNS_TOP) == std::nullopt)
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
    // The sound system's client keeps its files in the runtime folder, else
    // in TMPDIR: with a runtime folder of its own, TMPDIR is the job's alone.
    const test::TempDir runtime;
    const test::ScopedEnvVar runtime_dir("XDG_RUNTIME_DIR", runtime.path().string());
    // The exit status is looked at: a sanitised program must not turn the
    // system libraries' own allocations into a failure.
    const fs::path leak_suppressions = media_dir_ / "system_library_leaks.txt";
    test::write_file(leak_suppressions, __lsan_default_suppressions());
    const test::ScopedEnvVar lsan_options("LSAN_OPTIONS", "suppressions=" + leak_suppressions.string());
    const fs::path clip = media_dir_ / "long clip.mp4";
    test::run_ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=12", "-f", "lavfi", "-i",
                      "sine=frequency=440:duration=12", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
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
    const auto entries = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        const std::set<std::string> temporary_before = entries(temporary.path());
        ASSERT_NO_FATAL_FAILURE(start(program_, {clip.string()}));
        const auto loaded = wait_for_screen("long_clip_loaded", [&](const Screenshot& shot) {
            return find_compress_button(shot, COLUMNS_TOP).has_value();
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
        EXPECT_EQ(entries(temporary.path()), temporary_before) << "files stayed in the temporary folder";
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
    EXPECT_FALSE(find_compress_button(*zone, COLUMNS_TOP)) << "nothing to compress yet";

    SKIP_UNLESS_INSTALLED(fs::exists("/usr/bin/zenity"), "zenity");
    ASSERT_TRUE(click_expecting(centre_x, content.centre_y() + 100, "chooser_open", [](const Screenshot&) {
        return window_exists("^Open Video or Image in Vantrel$");
    })) << "no file chooser";
    ASSERT_TRUE(choose_file_in_chooser("^Open Video or Image in Vantrel$", clip.string()));

    const Box picture = picture_below_bar(preview_picture(COLUMNS_TOP, 320, 240), 3.0f);
    const auto chosen =
        wait_for_screen("chosen_file", [&](const Screenshot& shot) { return all_pixels(shot, picture, is_red); });
    ASSERT_TRUE(chosen) << "the chosen clip does not play";
    EXPECT_TRUE(find_compress_button(*chosen, COLUMNS_TOP)) << "the clip can be compressed";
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
               find_compress_button(shot, COLUMNS_TOP).has_value();
    });
    ASSERT_TRUE(warned) << "no warning banner";
    // No picture without a player (the timeline under it has red controls of its own).
    const Box content = work_content(COLUMNS_TOP);
    const int picture_bottom = static_cast<int>(preview_picture(COLUMNS_TOP, 320, 240).Max.y);
    EXPECT_FALSE(find_pixels(*warned, {content.min_x, content.min_y, content.max_x, picture_bottom}, is_red));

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

// The settings window at scale 1 in the first 1400 x 900 window: 600 x 620
// points, 24 from the left and centred; its cards start at its margin of 20.
constexpr int SETTINGS_CARDS_LEFT = 24 + 20;
constexpr int SETTINGS_CARDS_RIGHT = 24 + 600 - 20 - 14;  // before the scroll bar

// The sections of the settings window, top to bottom: interface size, export
// mode, privacy, updates, then the visibility cards.
std::vector<Stretch> settings_cards(const Screenshot& shot, int cards_left) {
    return runs_down(shot, cards_left + 6, 0, shot.height, is_card_fill);
}

// The settings column's "⚙ Settings" button.
std::pair<int, int> settings_button() {
    const Box column = settings_column(COLUMNS_TOP);
    return {column.max_x - 20 - 30, column.min_y + 14 + 10};
}

class SettingsEndToEndTest : public WindowEndToEndTest {
protected:
    // Clicks "⚙ Settings" and returns the window's cards once all five kinds
    // are in view; the screenshot is saved as `name`.
    std::vector<Stretch> open_settings_window(const std::string& name) {
        std::vector<Stretch> sections;
        const auto [x, y] = settings_button();
        EXPECT_TRUE(click_expecting(x, y, name, [&](const Screenshot& shot) {
            sections = settings_cards(shot, SETTINGS_CARDS_LEFT);
            return sections.size() >= 5;
        })) << "no settings window";
        return sections;
    }
};

TEST_F(SettingsEndToEndTest, FirstStartAsksForConsentThenTheSettingsRescaleAndHideControls) {
    fs::remove(app_data_dir() / "privacy_prefs.json");  // a first start
    ASSERT_NO_FATAL_FAILURE(start(program_, {}));

    // The first-run window, 520 x 390 in the middle, over a dark backdrop.
    const Box first_run{440, 255, 960, 645};
    const Box save_row{first_run.min_x + 24, first_run.max_y - 70, first_run.max_x - 24, first_run.max_y - 10};
    const auto asked = wait_for_screen(
        "first_run", [&](const Screenshot& shot) { return find_pixels(shot, save_row, is_violet).has_value(); });
    ASSERT_TRUE(asked) << "no first-run window";
    EXPECT_LE(asked->at(10, 10).r, 8) << "the backdrop darkens the main window";
    const int card_x = first_run.min_x + 24 + 6;
    const auto cards = runs_down(*asked, card_x, first_run.min_y, first_run.max_y, is_card_fill);
    ASSERT_EQ(cards.size(), 2u) << "two consent cards, both off";

    // Ticking the statistics card's box tints the card violet.
    ASSERT_TRUE(click_expecting(first_run.min_x + 24 + 12 + 9, cards[0].begin + 20, "first_run_statistics_on",
                                [&](const Screenshot& shot) {
                                    const Rgb tint = shot.at(card_x, cards[0].centre());
                                    return tint.b > tint.r + 10 && tint.b > 35;
                                }))
        << "the statistics card did not take the tick";
    const auto save = find_pixels(*asked, save_row, is_violet);
    ASSERT_TRUE(click_expecting(save->centre_x(), save->centre_y(), "after_first_run", [](const Screenshot& shot) {
        return near_colour(shot.at(10, 10), 0x0B0C10, 2);
    })) << "the first-run window stayed";
    const PrivacyPrefs stored = load_privacy_prefs();
    EXPECT_TRUE(stored.consent_prompted);
    EXPECT_TRUE(stored.share_global_stats);
    EXPECT_FALSE(stored.share_crash_reports);

    // The settings window opens over the left of the main window.
    const std::vector<Stretch> sections = open_settings_window("settings_window");
    ASSERT_GE(sections.size(), 5u);
    const auto shown = test::take_screenshot(window_);
    ASSERT_TRUE(shown);

    // "Simple" (two left of the selected "Everything") leaves two of the
    // video groups ticked: the first and the third, always in view.
    const auto checks_in = [&](const Screenshot& shot, const Stretch& card) {
        return runs_down(shot, SETTINGS_CARDS_LEFT + 12 + 9, card.begin, card.end,
                         [](Rgb c) { return c.b > 200 && c.g > 120 && c.r < 110; }, 2)
            .size();
    };
    EXPECT_GE(checks_in(*shown, sections[4]), 4u) << "every video group shown";
    const auto everything = find_pixels(
        *shown, {SETTINGS_CARDS_LEFT, sections[3].end, SETTINGS_CARDS_RIGHT, sections[4].begin}, is_violet);
    ASSERT_TRUE(everything) << "no selected visibility preset";
    const int preset_y = everything->min_y + 2;
    const auto others = runs_across(*shown, preset_y, SETTINGS_CARDS_LEFT, everything->min_x, is_choice_fill);
    ASSERT_EQ(others.size(), 2u) << "\"Simple\" and \"Standard\" before \"Everything\"";
    ASSERT_TRUE(click_expecting(others[0].centre(), preset_y + 6, "settings_simple", [&](const Screenshot& shot) {
        return is_violet(shot.at(others[0].centre(), preset_y)) && !is_violet(shot.at(everything->centre_x(), preset_y));
    })) << "\"Simple\" was not chosen";
    const auto simple = test::take_screenshot(window_);
    ASSERT_TRUE(simple);
    EXPECT_EQ(checks_in(*simple, sections[4]), 2u) << "only format and quality stay";
    const UiSettings saved = load_ui_settings();
    EXPECT_FALSE(saved.visible.video_codec);
    EXPECT_FALSE(saved.visible.crop_tool);
    EXPECT_TRUE(saved.visible.trim_timeline);

    // "Large (130%)", the fourth size preset, redraws everything larger.
    const auto selected_size = find_pixels(
        *simple, {SETTINGS_CARDS_LEFT, sections[0].begin, SETTINGS_CARDS_RIGHT, sections[0].end}, is_violet);
    ASSERT_TRUE(selected_size) << "no selected size preset";
    const int size_y = selected_size->min_y + 2;
    const auto sizes = runs_across(*simple, size_y, SETTINGS_CARDS_LEFT, SETTINGS_CARDS_RIGHT,
                                   [](Rgb c) { return is_violet(c) || is_choice_fill(c); });
    ASSERT_EQ(sizes.size(), 5u) << "five size presets";
    const auto card_width = [](const Screenshot& shot, int y) {
        const auto runs = runs_across(shot, y, 0, shot.width, is_card_fill);
        return runs.empty() ? 0 : runs.front().end - runs.front().begin;
    };
    const int width_at_100 = card_width(*simple, sections[0].begin + 4);
    ASSERT_TRUE(click_expecting(sizes[3].centre(), size_y + 6, "settings_scale_130", [&](const Screenshot& shot) {
        const auto larger = settings_cards(shot, static_cast<int>(SETTINGS_CARDS_LEFT * 1.3f));
        return !larger.empty() && card_width(shot, larger[0].begin + 4) > width_at_100 * 5 / 4;
    })) << "the window did not grow";
    EXPECT_FLOAT_EQ(load_ui_settings().ui_scale, 1.3f);
}

TEST_F(SettingsEndToEndTest, CheckForUpdatesDownloadsVerifiesAndHandsTheInstallerOver) {
    SKIP_UNLESS_INSTALLED(test::recording_installer_usable(), "xdg-open and file");
    test::HttpsTestServer update_server;
    const test::ScopedEnvVar trust("VANTREL_CA_FILE", update_server.ca_file().string());
    const test::ScopedEnvVar update_url("VANTREL_UPDATE_URL", update_server.base_url());
    const test::RecordingInstaller package_installer(home_);
    const std::string installer = "!<arch>\ndebian-binary   " + std::string(300'000, 'x');
    const auto serve_version = [&](const std::string& version) {
        update_server.route("/latest-linux.yml",
                            test::body_route("version: " + version + "\npath: vantrel_2.1.0_amd64.deb\nsha512: " +
                                             test::sha512_base64(installer) + "\nreleaseDate: '2025-03-01'\n"));
    };
    serve_version(std::string(APP_VERSION));
    update_server.route("/vantrel_2.1.0_amd64.deb", test::body_route(installer));
    ASSERT_NO_FATAL_FAILURE(start(program_, {}));
    ASSERT_EQ(update_server.wait_for_requests(1, 60s).size(), 1u) << "no check at start";

    // The newest version runs: the check at start shows nothing.
    const Box header{700, 24, static_cast<int>(WINDOW_WIDTH) - 24, static_cast<int>(COLUMNS_TOP) - 16};
    const auto started = wait_for_screen("updates_start", [&](const Screenshot& shot) {
        return find_pixels(shot, work_content(COLUMNS_TOP), is_blue).has_value();
    });
    ASSERT_TRUE(started);
    EXPECT_FALSE(find_pixels(*started, header, is_blue)) << "no update badge";

    serve_version("2.1.0");
    const std::vector<Stretch> sections = open_settings_window("updates_settings");
    ASSERT_GE(sections.size(), 5u);

    // "Check for Updates" ends the updates card's first row; "Download v2.1.0"
    // (violet) takes its place, and the header shows the badge (blue).
    const Box button_row{SETTINGS_CARDS_LEFT + 200, sections[3].begin, SETTINGS_CARDS_RIGHT, sections[3].begin + 34};
    ASSERT_TRUE(click_expecting(SETTINGS_CARDS_RIGHT - 12 - 20, sections[3].begin + 22, "update_available",
                                [&](const Screenshot& shot) {
                                    return find_pixels(shot, button_row, is_violet).has_value() &&
                                           find_pixels(shot, header, is_blue).has_value();
                                }))
        << "no newer version offered";
    const auto offered = test::take_screenshot(window_);
    ASSERT_TRUE(offered);
    const auto download = find_pixels(*offered, button_row, is_violet);
    ASSERT_TRUE(download);

    // Downloaded and verified: "Restart & Install" (green).
    ASSERT_TRUE(click_expecting(download->centre_x(), download->centre_y(), "installer_ready",
                                [&](const Screenshot& shot) { return find_pixels(shot, button_row, is_green).has_value(); }))
        << "no verified installer";
    const fs::path downloaded = home_ / ".local/share/Vantrel/updates/vantrel_2.1.0_amd64.deb";
    ASSERT_TRUE(fs::exists(downloaded));
    EXPECT_EQ(fs::file_size(downloaded), installer.size());

    // The package goes to the desktop's installer and the program ends at once.
    const auto install = find_pixels(*test::take_screenshot(window_), button_row, is_green);
    ASSERT_TRUE(install);
    ASSERT_TRUE(test::click_in_window(window_, install->centre_x(), install->centre_y()));
    auto exit_code = std::async(std::launch::async, [this] { return child_->wait(); });
    if (exit_code.wait_for(30s) != std::future_status::ready) kill_child(child_->id());
    const auto code = exit_code.get();
    child_.reset();
    ASSERT_TRUE(code) << code.error();
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(package_installer.wait_for_handed_path(20s).value_or("(never started)"),
              fs::canonical(downloaded).string());
}

}  // namespace
}  // namespace vantrel::test
