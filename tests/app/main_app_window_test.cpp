// The application built the way the program builds it, in a real window
// with an OpenGL context (under Xvfb when there is no desktop): the logo
// texture, the real preview player, and the frame steps that drive it.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app_state/compression.h"
#include "app_state/frame_update.h"
#include "mpv/system_library_leaks.h"
#include "support/answered_consent.h"
#include "support/installed_tool.h"
#include "support/media_generator.h"
#include "support/offline_servers.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

FrameInput space_pressed(int presses, bool keyboard_focus_taken = false) {
    FrameInput input;
    input.space_presses = presses;
    input.keyboard_focus_taken = keyboard_focus_taken;
    return input;
}

class MainAppWindowTest : public testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_INSTALLED(std::getenv("DISPLAY"), "a display (DISPLAY is not set)");
        test::ClipShape shape;
        shape.seconds = 4.0;
        clip = test::make_video(media.path(), "clip.mp4", shape);
        output = test::make_video(media.path(), "clip (1).mp4", shape);
        test::write_answered_consent();
        auto opened = AppWindow::open();
        ASSERT_TRUE(opened) << opened.error();
        window = std::move(*opened);
        shell = create_main_app({.gl_lookup = glfwGetProcAddress, .request_repaint = request_window_repaint},
                                startup_paths());
    }

    // What the program is started with.
    virtual std::vector<std::filesystem::path> startup_paths() const { return {clip}; }

    void TearDown() override {
        // Not shut_down: once the program closes, no FFmpeg starts again in
        // this process, and the next test needs one.
        if (shell) cancel_compression(shell->app);
        shell.reset();  // the player goes while its context exists
        window.reset();
    }

    // Runs frame updates until `done` holds; false after half a minute.
    bool frames_until(const std::function<bool()>& done, FrameInput input = {}) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            last_repaint = update_app_state(shell->app, input);
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    test::TempHome home;
    test::OfflineServers offline;
    test::TempDir media;
    std::filesystem::path clip;
    std::filesystem::path output;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<AppShell> shell;
    std::optional<std::chrono::milliseconds> last_repaint;
};

TEST_F(MainAppWindowTest, StartsWithLogoAndPlayerAndPlaysTheStartupFile) {
    EXPECT_FALSE(shell->app.preview.preview_warning) << *shell->app.preview.preview_warning;
    ASSERT_TRUE(shell->app.preview.player);
    ASSERT_TRUE(shell->app.logo_texture);
    EXPECT_EQ(shell->app.logo_texture->width, 1024);
    ASSERT_TRUE(shell->app.input.media);
    EXPECT_EQ(shell->app.input.media->path, clip);
    EXPECT_FALSE(shell->app.job.error_message);

    ASSERT_TRUE(frames_until([&] { return !shell->app.input.probe_rx && shell->app.preview.playback.duration > 0.0; }));
    EXPECT_NEAR(shell->app.input.media->duration_secs, 4.0, 0.1);
    EXPECT_EQ(shell->app.input.media->width, 160u);
    EXPECT_FALSE(shell->app.preview.playback.paused);
    EXPECT_EQ(last_repaint, 100ms);  // playing: the timeline follows
}

class MainAppWindowWithoutFileTest : public MainAppWindowTest {
protected:
    std::vector<std::filesystem::path> startup_paths() const override { return {}; }
};

// An empty window needs no preview: the player, with its library, is made
// when the first file opens, and that file plays.
TEST_F(MainAppWindowWithoutFileTest, MakesThePlayerWhenTheFirstFileOpens) {
    ASSERT_TRUE(shell->player);
    EXPECT_EQ(shell->app.preview.player, shell->player.get());
    EXPECT_FALSE(shell->app.preview.preview_warning);
    update_app_state(shell->app, {});
    EXPECT_FALSE(shell->player->player()) << "made before any file";

    FrameInput dropped;
    dropped.dropped_paths = {clip};
    update_app_state(shell->app, std::move(dropped));
    ASSERT_TRUE(shell->player->player());
    EXPECT_FALSE(shell->app.preview.preview_warning) << *shell->app.preview.preview_warning;
    EXPECT_FALSE(shell->app.job.error_message) << *shell->app.job.error_message;
    ASSERT_TRUE(frames_until([&] { return !shell->app.input.probe_rx && shell->app.preview.playback.duration > 0.0; }));
    EXPECT_NEAR(shell->app.preview.playback.duration, 4.0, 0.1);
    EXPECT_EQ(shell->player->player()->property_text("path"), clip.string());
    EXPECT_FALSE(shell->app.preview.playback.paused);
}

TEST_F(MainAppWindowTest, SpaceTogglesOncePerFrameUnlessAWidgetTakesTheKeys) {
    ASSERT_TRUE(frames_until([&] { return !shell->app.input.probe_rx && shell->app.preview.playback.duration > 0.0; }));
    MainApp& app = shell->app;

    update_app_state(app, space_pressed(2));
    update_app_state(app, {});
    ASSERT_TRUE(app.preview.playback.paused) << "two presses in one frame did not toggle once";
    EXPECT_EQ(update_app_state(app, {}), std::nullopt);  // paused and idle: the window sleeps

    // A press each, with what holds it back set for that frame only; the
    // first-run window covers the main window until the consent question is
    // answered.
    const struct {
        const char* when;
        std::function<void(bool)> hold_back;
        bool keyboard_focus_taken = false;
    } held_back_presses[] = {
        {"while a widget took the keys", [](bool) {}, true},
        {"during a job", [&](bool on) { app.job.compressing = on; }},
        {"under the settings window", [&](bool on) { app.view.settings_open = on; }},
        {"under the first-run window", [&](bool on) { app.consent.privacy.consent_prompted = !on; }},
    };
    for (const auto& press : held_back_presses) {
        press.hold_back(true);
        update_app_state(app, space_pressed(1, press.keyboard_focus_taken));
        press.hold_back(false);
        update_app_state(app, {});
        EXPECT_TRUE(app.preview.playback.paused) << "Space reached the preview " << press.when;
        // Paused again, so that each press is judged alone.
        shell->player->pause();
        update_app_state(app, {});
    }

    update_app_state(app, space_pressed(1));
    update_app_state(app, {});
    EXPECT_FALSE(app.preview.playback.paused);
}

TEST_F(MainAppWindowTest, FinishedJobLoadsItsOutputIntoThePreview) {
    ASSERT_TRUE(frames_until([&] { return !shell->app.input.probe_rx && shell->app.preview.playback.duration > 0.0; }));
    auto [sender, receiver] = make_channel<JobEvent>();
    shell->app.job.job_rx = std::move(receiver);
    shell->app.job.cancel_flag = make_cancel_flag();
    shell->app.job.compressing = true;
    JobResult result;
    result.output_path = output;
    sender.send(JobDone{result});

    update_app_state(shell->app, {});
    ASSERT_TRUE(shell->app.job.result);
    EXPECT_FALSE(shell->app.job.compressing);
    // The library switches files on its own threads.
    EXPECT_TRUE(frames_until([&] { return shell->player->player()->property_text("path") == output.string(); }));
}

}  // namespace
}  // namespace vantrel
