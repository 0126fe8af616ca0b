// The update state without a window: what each update message does to the
// fields the updates section shows, when the window keeps repainting for an
// answer, and the settings window's three requests carried out against a
// real update server on loopback.
#include "app_state/updates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app_folders.h"
#include "app_state/main_app.h"
#include "support/https_test_server.h"
#include "support/installed_tool.h"
#include "support/recording_installer.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/temp_home.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A SHA-512 digest has 64 bytes, which base64 writes as 88 characters. The event tests only pass
// this value through, so its content does not matter there.
const UpdateInfo NEWER{"2.1.0", "vantrel_2.1.0_amd64.deb", std::string(88, 'A'), "2025-03-01"};

TEST(UpdateEvents, SetTheFieldsTheUpdatesSectionShows) {
    UpdateState updates;
    updates.update_tx.send(UpdateAvailable{NEWER});
    // The second argument says whether the settings window is open. A newer version is reported
    // even while it is closed, unlike the up-to-date answer.
    receive_update_events(updates, false);
    EXPECT_EQ(updates.update_available, NEWER);
    EXPECT_EQ(updates.update_status, "Update v2.1.0 is available!");

    // Both messages wait in the channel before one receive call, which must drain it and leave the
    // state of the last: 0.5, with 1 of 2 MB.
    updates.update_tx.send(DownloadProgress{0.25f, 0.5f, 2.0f});
    updates.update_tx.send(DownloadProgress{0.5f, 1.0f, 2.0f});
    receive_update_events(updates, true);
    EXPECT_TRUE(updates.update_downloading);
    EXPECT_FLOAT_EQ(updates.update_progress, 0.5f) << "the latest progress counts";
    EXPECT_EQ(updates.update_status, "Downloading update: 1 / 2 MB");

    // A failed download offers the download again.
    updates.update_tx.send(UpdateFailed{"Network interrupted: timed out"});
    // The failure ends the download but must leave update_available alone, since the version and
    // file name in it are needed to start the download again.
    receive_update_events(updates, true);
    EXPECT_FALSE(updates.update_downloading);
    EXPECT_EQ(updates.update_available, NEWER);
    EXPECT_EQ(updates.update_status, "Network interrupted: timed out");

    // The progress message marks the download as running again after the failure, and the
    // installer message in the same call must clear that mark and lift the progress from 0 to 1.
    updates.update_tx.send(DownloadProgress{0.0f, 0.0625f, 0.0f});
    updates.update_tx.send(InstallerReady{"/updates/vantrel_2.1.0_amd64.deb"});
    receive_update_events(updates, true);
    EXPECT_FALSE(updates.update_downloading);
    EXPECT_FLOAT_EQ(updates.update_progress, 1.0f);
    EXPECT_EQ(updates.update_installer, fs::path("/updates/vantrel_2.1.0_amd64.deb"));
    EXPECT_EQ(updates.update_status, "Update verified (SHA-512) and ready to install!");
}

TEST(UpdateEvents, UpToDateSpeaksForAManualCheckOrWhileTheSettingsWindowIsOpen) {
    UpdateState updates;
    updates.update_tx.send(UpToDate{});
    receive_update_events(updates, false);
    EXPECT_FALSE(updates.update_status) << "the check at start is silent";

    updates.update_tx.send(UpToDate{});
    receive_update_events(updates, true);
    EXPECT_EQ(updates.update_status, "You are on the latest version.");

    // "Check for Updates", then the window closed before the answer.
    updates.update_status = "Checking updates.example...";
    updates.update_tx.send(UpToDate{.manual = true});
    receive_update_events(updates, false);
    EXPECT_EQ(updates.update_status, "You are on the latest version.");
}

TEST(UpdateEvents, RepaintsLastWhileADownloadRunsOrACheckMayStillAnswer) {
    UpdateState updates;
    EXPECT_FALSE(update_work_running(updates));
    // A running download is enough by itself; no check is unanswered here.
    updates.update_downloading = true;
    EXPECT_TRUE(update_work_running(updates));
    updates.update_downloading = false;

    // Any answer settles one check, good or bad: UpToDate and UpdateFailed bring the count from 2
    // to 0. The repainting then stops at once, although the time limit is still about ten seconds
    // away.
    updates.checks_unanswered = 2;
    updates.checks_answer_by = std::chrono::steady_clock::now() + 10s;
    EXPECT_TRUE(update_work_running(updates));
    updates.update_tx.send(UpToDate{});
    updates.update_tx.send(UpdateFailed{"Could not reach update server: timed out"});
    receive_update_events(updates, true);
    EXPECT_EQ(updates.checks_unanswered, 0);
    EXPECT_FALSE(update_work_running(updates));

    // A check whose answer never came stops counting after its time limit.
    updates.checks_unanswered = 1;
    // The count stays at 1, so only the passed time limit can end the repainting. Without it a
    // lost answer would keep the window repainting for good.
    updates.checks_answer_by = std::chrono::steady_clock::now() - 1s;
    EXPECT_FALSE(update_work_running(updates));
}

// Member order matters. The server must exist before the two variables that take its certificate
// file and address, and the variables are set before the app is built. Destruction runs backwards,
// so the app goes first and the server outlives the variables that point to it.
class UpdateServerTest : public testing::Test {
protected:
    // Takes the update messages until `done` holds; false after half a minute.
    bool frames_until(const std::function<bool()>& done, bool settings_open = true) {
        // The condition is tested before the first receive, so a condition that already holds
        // returns true without taking a message. Callers must therefore wait for something that is
        // not yet true when the request is made.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            receive_update_events(app.updates, settings_open);
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    // Writes the version and digest into the manifest exactly as given, so a test can announce a
    // digest that does not fit the installer. There is no release date line, and the path is a
    // bare file name that the test serves from the same server.
    void serve_manifest(const std::string& version, const std::string& digest) {
        server.route("/latest-linux.yml",
                     test::body_route("version: " + version + "\npath: vantrel_2.1.0_amd64.deb\nsha512: " + digest +
                                      "\n"));
    }

    test::TempHome home;
    test::HttpsTestServer server;
    test::ScopedEnvVar trust{"VANTREL_CA_FILE", server.ca_file().string()};
    test::ScopedEnvVar update_url{"VANTREL_UPDATE_URL", server.base_url()};
    // Starts like a Debian package, which is an ar archive whose first member is debian-binary;
    // the rest is padding.
    const std::string installer = "!<arch>\ndebian-binary   " + std::string(200'000, 'x');
    MainApp app;
};

TEST_F(UpdateServerTest, CheckDownloadAndInstallFromTheSettingsWindow) {
    serve_manifest("2.1.0", test::sha512_base64(installer));
    server.route("/vantrel_2.1.0_amd64.deb", test::body_route(installer));

    EXPECT_FALSE(carry_out_settings_action(app, CheckForUpdates{}));
    EXPECT_EQ(app.updates.update_status, "Checking 127.0.0.1...");
    EXPECT_TRUE(update_work_running(app.updates)) << "the answer comes without input";
    ASSERT_TRUE(frames_until([&] { return app.updates.update_available.has_value(); }));
    EXPECT_EQ(app.updates.update_available->version, "2.1.0");
    EXPECT_FALSE(app.updates.update_available->release_date);
    EXPECT_EQ(app.updates.update_status, "Update v2.1.0 is available!");
    EXPECT_FALSE(update_work_running(app.updates));

    EXPECT_FALSE(carry_out_settings_action(app, DownloadUpdate{*app.updates.update_available}));
    EXPECT_TRUE(app.updates.update_downloading);
    EXPECT_FLOAT_EQ(app.updates.update_progress, 0.0f);
    EXPECT_TRUE(update_work_running(app.updates));
    ASSERT_TRUE(frames_until([&] { return app.updates.update_installer.has_value(); }));
    EXPECT_EQ(app.updates.update_status, "Update verified (SHA-512) and ready to install!");
    EXPECT_FALSE(app.updates.update_downloading);
    const fs::path downloaded = *app.updates.update_installer;
    EXPECT_EQ(downloaded, updates_dir().value_or("") / "vantrel_2.1.0_amd64.deb");
    EXPECT_EQ(fs::file_size(downloaded), installer.size());

    // An installer that is not in the updates folder is refused, aloud.
    test::write_file(home / "elsewhere.deb", installer);
    EXPECT_FALSE(carry_out_settings_action(app, InstallUpdate{home / "elsewhere.deb"}));
    EXPECT_EQ(app.job.error_message, "Refusing to execute installer outside verified updates directory.");
    // Nor one changed after it was verified.
    test::write_file(downloaded, installer + "x");
    EXPECT_FALSE(carry_out_settings_action(app, InstallUpdate{downloaded}));
    EXPECT_EQ(app.job.error_message, "Update installer no longer matches its SHA-512 digest; it was not installed.");
    test::write_file(downloaded, installer);

    SKIP_UNLESS_INSTALLED(test::recording_installer_usable(), "xdg-open and file");
    const test::ScopedEnvVar display("DISPLAY", ":59");
    const test::RecordingInstaller package_installer(home);
    EXPECT_TRUE(carry_out_settings_action(app, InstallUpdate{downloaded})) << "the program must end now";
    EXPECT_EQ(package_installer.wait_for_handed_path(20s).value_or("(never started)"),
              fs::canonical(downloaded).string());
}

TEST_F(UpdateServerTest, FailuresShowOnAManualCheckOnlyAndABadDownloadIsOfferedAgain) {
    // The automatic check at start says nothing about an unreachable manifest.
    start_update_check(app.updates, false);
    ASSERT_TRUE(frames_until([&] { return app.updates.checks_unanswered == 0; }, false));
    EXPECT_FALSE(app.updates.update_status);

    carry_out_settings_action(app, CheckForUpdates{});
    ASSERT_TRUE(frames_until([&] { return app.updates.checks_unanswered == 0; }));
    ASSERT_TRUE(app.updates.update_status);
    EXPECT_TRUE(app.updates.update_status->starts_with("Could not reach update server: "))
        << *app.updates.update_status;

    // A digest that does not match: the file is deleted and the download offered again.
    serve_manifest("v2.1", test::sha512_base64("another installer"));
    server.route("/vantrel_2.1.0_amd64.deb", test::body_route(installer));
    carry_out_settings_action(app, CheckForUpdates{});
    ASSERT_TRUE(frames_until([&] { return app.updates.update_available.has_value(); }));
    carry_out_settings_action(app, DownloadUpdate{*app.updates.update_available});
    ASSERT_TRUE(frames_until([&] { return !app.updates.update_downloading; }));
    EXPECT_EQ(app.updates.update_status, "Downloaded update failed SHA-512 security verification and was deleted.");
    EXPECT_FALSE(app.updates.update_installer);
    EXPECT_TRUE(app.updates.update_available) << "\"Download v2.1\" is offered again";
    EXPECT_FALSE(fs::exists(updates_dir().value_or("") / "vantrel_2.1.0_amd64.deb"));
}

}  // namespace
}  // namespace vantrel
