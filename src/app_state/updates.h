// Updates as the window follows them: what the update check and the installer
// download have said, the status line of the settings window's updates
// section, and the three things that section can ask for.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "channel.h"
#include "updater/update_events.h"

namespace vantrel {

struct MainApp;

struct UpdateState {
    // A new update channel; each check and download gets a copy of the
    // sending end.
    UpdateState(std::pair<Sender<UpdateEvent>, Receiver<UpdateEvent>> channel = make_channel<UpdateEvent>());

    Sender<UpdateEvent> update_tx;
    Receiver<UpdateEvent> update_rx;
    std::optional<UpdateInfo> update_available;            // a newer version
    std::optional<std::filesystem::path> update_installer;  // downloaded and verified
    std::optional<std::string> update_status;               // the updates section's status line
    bool update_downloading = false;
    float update_progress = 0.0f;  // 0 to 1
    // Checks that have not answered yet. Their answer comes without input, so
    // the window keeps repainting for it, at the latest until the last check's
    // time limit has passed.
    int checks_unanswered = 0;
    std::chrono::steady_clock::time_point checks_answer_by{};
};

// What the settings window's updates section asks the frame loop to do.
struct CheckForUpdates {};
struct DownloadUpdate {
    UpdateInfo info;
};
struct InstallUpdate {
    std::filesystem::path installer;
};
using SettingsAction = std::variant<std::monostate, CheckForUpdates, DownloadUpdate, InstallUpdate>;

// Starts an update check on its own thread; `manual` when the user asked.
void start_update_check(UpdateState& updates, bool manual);

// Takes every pending message in arrival order:
// - UpdateAvailable: the newer version, status "Update v{} is available!";
// - UpToDate: status "You are on the latest version." for a manual check,
//   whether or not the settings window is still open, and for the automatic
//   check at start only while it is open (otherwise it stays silent);
// - DownloadProgress: downloading, its fraction, "Downloading update: {} / {} MB";
// - InstallerReady: the installer, progress 1, "Update verified (SHA-512) and ready to install!";
// - UpdateFailed: the download (if one ran) ends; its text is the status.
void receive_update_events(UpdateState& updates, bool settings_open);

// A download runs, or a check has still to answer: the window repaints
// without input until it is over.
bool update_work_running(const UpdateState& updates);

// Carries out the settings window's request:
// - CheckForUpdates: status "Checking {server}..." and a manual check;
// - DownloadUpdate: downloading from 0, the installer download started;
// - InstallUpdate: the installer is handed over when it still lies inside
//   the updates folder; otherwise the reason goes to the error banner.
// True when the installer was handed over: the program must end at once.
bool carry_out_settings_action(MainApp& app, const SettingsAction& action);

}  // namespace vantrel
