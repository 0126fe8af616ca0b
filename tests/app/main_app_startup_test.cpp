// Building the application without a window or OpenGL context: every step
// that needs none runs for real.
#include "app/app_shell.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <thread>

#include "app/deferred_player.h"
#include "app_folders.h"
#include "app_state/consent.h"
#include "app_state/start_up.h"
#include "app_state/updates.h"
#include "support/https_test_server.h"
#include "support/media_generator.h"
#include "support/offline_servers.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"
#include "updater/app_version.h"
#include "ui/look/theme.h"

namespace vantrel {
namespace {

// Builds an AppShell through create_main_app for each case and reads the resulting state, running
// no frame loop. Whatever a start should pick up, such as settings files, environment variables or
// served versions, has to be in place before start() is called. start() then pumps update messages
// until the check has answered, so the assertions see a state at rest. The shells are locals of
// the test bodies, so they are gone before the fixture destroys the ImGui context they were styled
// in.
class MainAppStartup : public testing::Test {
protected:
    // CreateContext makes the new context current only when no other is, so each test depends on
    // the one before having destroyed its own.
    MainAppStartup() : context_(ImGui::CreateContext()) {}
    ~MainAppStartup() override { ImGui::DestroyContext(context_); }

    // Works only ahead of start(): the settings are read while the shell is built, and a shell
    // that already exists keeps its values.
    void store_ui_settings(std::string_view json) { test::write_file(app_data_dir() / "ui_settings.json", json); }

    // The application as the program builds it, once its update check at
    // start has answered: the check's thread is not joined, and one still
    // running when the test ends would look like a leak.
    static std::unique_ptr<AppShell> start(std::vector<std::filesystem::path> startup_paths = {}) {
        // The empty first argument carries no OpenGL lookup and no repaint callback, which is what
        // leaves the shell without preview and logo.
        auto shell = create_main_app({}, std::move(startup_paths));
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After a timeout the test is marked failed but still gets its shell.
        EXPECT_TRUE(check_answered(shell->app));
        return shell;
    }

    // Takes the update messages as the frame loop does, until the checks
    // started so far have answered; false after half a minute.
    static bool check_answered(MainApp& app) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (app.updates.checks_unanswered > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            receive_update_events(app.updates, app.view.settings_open);
        }
        // Judged by the counter and not by the clock, so an answer taken in the last pass before
        // the deadline still counts as success.
        return app.updates.checks_unanswered == 0;
    }

    test::TempHome home;
    test::OfflineServers offline;
    test::TempDir media;

private:
    // Declared last, so the context is created after the temporary home, the offline servers and
    // the media folder exist. The fixture owns it and destroys it by hand.
    ImGuiContext* context_;
};

TEST_F(MainAppStartup, WithoutOpenGLTheProgramRunsWithoutPreview) {
    const auto shell = start();
    EXPECT_EQ(shell->app.preview.preview_warning, "OpenGL context unavailable");
    EXPECT_FALSE(shell->player);
    EXPECT_FALSE(shell->app.preview.player);
    EXPECT_FALSE(shell->app.logo_texture);
    EXPECT_FALSE(shell->app.input.media);
    EXPECT_FALSE(shell->app.job.compressing);
    // The theme is written into the style of the current context. Converting to packed bytes
    // rounds the float channels, so the colour can be compared exactly.
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]), rgb(0x101219));
}

// The hardware detection waits until the start has settled, then runs.
TEST_F(MainAppStartup, FindsTheToolsAndStartsHardwareDetectionOnceSettled) {
    const auto shell = start();
    ASSERT_TRUE(shell->app.tools.ffmpeg_path);
    ASSERT_TRUE(shell->app.tools.ffprobe_path);
    EXPECT_EQ(shell->app.tools.ffmpeg_path->filename(), "ffmpeg");
    EXPECT_EQ(shell->app.tools.ffprobe_path->filename(), "ffprobe");
    EXPECT_FALSE(shell->app.tools.hw_probe_rx);
    EXPECT_TRUE(start_up_settled(shell->app)) << "nothing was opened";

    start_after_settling(shell->app);
    ASSERT_TRUE(shell->app.tools.hw_probe_rx);
    // Still the default value: the result travels through the receiver, and nothing has taken it
    // yet.
    EXPECT_EQ(shell->app.tools.hw_encoders, HardwareEncoders{});
    // It answers, as the frame loop then takes it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Which encoders are found depends on the machine, so only the arrival of an answer is
    // checked, not its content.
    std::optional<HardwareEncoders> answer;
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        answer = shell->app.tools.hw_probe_rx->try_receive();
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(answer) << "no answer from the hardware detection";
}

// Settled once the probe has answered and a video in the player plays past
// its first picture; a still, a file without a picture, or no player, waits
// for the probe alone.
TEST(StartUpSettled, WaitsForTheProbeAndAVideosFirstPicture) {
    MainApp app;
    // Only the address of this player matters, as no file is opened through it and its maker is
    // not called. It is tied to app.preview, so it is declared after app and destroyed before it.
    DeferredPlayer player([] { return std::unexpected(std::string("not made here")); }, app.preview);
    MediaInfo video;
    video.width = 320;
    video.height = 240;
    MediaInfo sound_only;
    sound_only.has_audio = true;
    MediaInfo still = video;
    still.is_image = true;
    // "probe running" has a position of 0.5, past the first picture, yet is not settled: a pending
    // probe outweighs the position. The same video without a probe flips from unsettled at 0.0 to
    // settled at 0.033.
    const struct {
        const char* name;
        std::optional<MediaInfo> media;
        bool probing;
        bool with_player;
        double position;
        bool settled;
    } cases[] = {
        {"nothing open", std::nullopt, false, true, 0.0, true},
        {"probe running", video, true, true, 0.5, false},
        {"video at its start", video, false, true, 0.0, false},
        {"video playing", video, false, true, 0.033, true},
        {"video without a player", video, false, false, 0.0, true},
        {"still", still, false, true, 0.0, true},
        {"sound only", sound_only, false, true, 0.0, true},
    };
    for (const auto& c : cases) {
        app.input.media = c.media;
        // All cases share one app, so the receiver left by "probe running" has to go before "video
        // at its start" is judged.
        app.input.probe_rx.reset();
        // The sending half is destroyed at the end of this statement; holding the receiver is
        // enough to count as a probe in progress.
        if (c.probing) app.input.probe_rx = make_channel<ProbeResult>().second;
        app.preview.player = c.with_player ? &player : nullptr;
        // The player reports a width of 0 when nothing is open or the file has no picture, which
        // is how "sound only" avoids waiting for one.
        app.preview.playback.width = c.media ? c.media->width : 0;
        app.preview.playback.time_pos = c.position;
        EXPECT_EQ(start_up_settled(app), c.settled) << c.name;
    }
}

TEST_F(MainAppStartup, InterfaceSettingsFromTheFileWithTheScaleClamped) {
    const struct {
        const char* file;
        float expected_scale;
    } cases[] = {
        {nullptr, 1.0f},
        {R"({"uiScale": 0.5})", 0.85f},
        {R"({"uiScale": 3.0})", 1.5f},
        {R"({"uiScale": 1.15})", 1.15f},
        {"not json", 1.0f},
    };
    for (const auto& c : cases) {
        // Removing a file that is not there is no error, so this also serves the first pass.
        // Without it a case could read the file of the one before.
        std::filesystem::remove(app_data_dir() / "ui_settings.json");
        if (c.file) store_ui_settings(c.file);
        const auto shell = start();
        EXPECT_FLOAT_EQ(shell->app.interface_settings.ui_scale, c.expected_scale) << (c.file ? c.file : "no file");
        // The pending scale starts from the clamped value too: 3.0 in the file gives 1.5 in both
        // fields.
        EXPECT_FLOAT_EQ(shell->app.interface_settings.ui_scale_pending, c.expected_scale);
    }
}

TEST_F(MainAppStartup, VisibleControlsAndExportModeFromTheFile) {
    VisibleSettings stored;
    // A single flag differs from the defaults, so the crop_tool check below shows that its
    // neighbours are not switched off along with it.
    stored.trim_timeline = false;
    store_ui_settings(ui_settings_to_json(1.25f, stored, ExportMode::Separated));
    const auto shell = start();
    EXPECT_FALSE(shell->app.interface_settings.visible.trim_timeline);
    EXPECT_TRUE(shell->app.interface_settings.visible.crop_tool);
    EXPECT_EQ(shell->app.interface_settings.export_mode, ExportMode::Separated);
    EXPECT_FLOAT_EQ(shell->app.interface_settings.ui_scale, 1.25f);

    std::filesystem::remove(app_data_dir() / "ui_settings.json");
    // The temporary shell lives until the end of the full statement, so the reference into it
    // stays valid during the comparison.
    EXPECT_EQ(start()->app.interface_settings.visible, VisibleSettings{});
}

TEST_F(MainAppStartup, PrivacyChoicesAreReadAndTheUpdateCheckRunsSilently) {
    test::HttpsTestServer server;
    // Both variables are set before the first start(), because the check begins while the shell is
    // being built.
    const test::ScopedEnvVar trust("VANTREL_CA_FILE", server.ca_file().string());
    const test::ScopedEnvVar update_url("VANTREL_UPDATE_URL", server.base_url());
    // 64 bytes is the length of a SHA-512 digest, so the entry is well formed although it belongs
    // to no real package.
    const std::string digest = test::base64_text(std::string(64, '\x11'));
    const auto serve_version = [&](const std::string& version) {
        server.route("/latest-linux.yml",
                     test::body_route("version: " + version + "\npath: vantrel.deb\nsha512: " + digest + "\n"));
    };

    // A first start: the question is open and both working copies are off;
    // the running version is the newest, which the check keeps to itself.
    serve_version(std::string(APP_VERSION));
    auto shell = start();
    EXPECT_FALSE(first_run_choice_made(shell->app.consent));
    EXPECT_FALSE(shell->app.consent.first_run_statistics);
    EXPECT_FALSE(shell->app.updates.update_status);
    EXPECT_FALSE(shell->app.updates.update_available);
    // One request means that only the version file was fetched and nothing was downloaded.
    EXPECT_EQ(server.requests().size(), 1u);

    // Stored choices, and a newer version on the server.
    test::write_file(app_data_dir() / "privacy_prefs.json",
                     R"({"consentPrompted": true, "shareGlobalStats": true, "shareCrashReports": false})");
    // Has to stay above APP_VERSION, or no update is offered and the assertions at the end fail.
    serve_version("2.1.0");
    // The new shell is built before the assignment releases the old one, so both exist for a
    // moment.
    shell = start();
    EXPECT_TRUE(first_run_choice_made(shell->app.consent));
    EXPECT_TRUE(shell->app.consent.privacy.share_global_stats);
    EXPECT_TRUE(shell->app.consent.first_run_statistics);
    EXPECT_FALSE(shell->app.consent.first_run_crash_reports);
    ASSERT_TRUE(shell->app.updates.update_available);
    EXPECT_EQ(shell->app.updates.update_available->version, "2.1.0");
}

TEST_F(MainAppStartup, StartupFileIsOpenedLikeADroppedOne) {
    const auto clip = test::make_mp4_with_audio(media.path(), "-starts with a dash.mp4");
    const auto shell = start({clip});
    ASSERT_TRUE(shell->app.input.media);
    EXPECT_EQ(shell->app.input.media->path, clip);
    // The receiver is still held even if the probe has finished, since start() takes update
    // messages only and no frame collects the result.
    EXPECT_TRUE(shell->app.input.probe_rx);
    // One file becomes the input without a queue; it takes at least two that exist to form one.
    EXPECT_TRUE(shell->app.job.queue.empty());
    EXPECT_FALSE(shell->app.job.error_message);
}

TEST_F(MainAppStartup, SeveralStartupFilesFormTheQueueLikeADrop) {
    const auto first = test::make_mp4_with_audio(media.path(), "first.mp4");
    const auto second = test::make_image(media.path(), "second.png", 32, 24);
    // The missing path comes first on purpose: it is left out, so the queue holds two entries and
    // first.mp4 is at index 0 and in the preview.
    const auto shell = start({media.path() / "gone.mp4", first, second});
    const auto& queue = shell->app.job.queue;
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].path, first);
    EXPECT_EQ(queue[1].name, "second.png");
    EXPECT_EQ(queue[1].status.state, BatchState::Pending);
    // The queue only waits: no position is set and no job runs until one is started.
    EXPECT_FALSE(shell->app.job.batch_position);
    ASSERT_TRUE(shell->app.input.media);
    EXPECT_EQ(shell->app.input.media->path, first);
    EXPECT_FALSE(shell->app.job.compressing);
}

// With no usable path left, the state equals a start without arguments: no input, no probe and no
// message.
TEST_F(MainAppStartup, MissingStartupFileIsDroppedSilently) {
    const auto shell = start({media.path() / "not there.mp4"});
    EXPECT_FALSE(shell->app.input.media);
    EXPECT_FALSE(shell->app.input.probe_rx);
    EXPECT_FALSE(shell->app.job.error_message);
}

}  // namespace
}  // namespace vantrel
