/*
 * Folds the messages of update checks and installer downloads into UpdateState and carries out
 * what the settings window asks for. Work started here gets the sending end of the channel and
 * reports back only through it; receive_update_events drains the channel and picks the apply
 * overload for each message. Checks are tracked by a counter with a deadline, the download by a
 * flag, and update_work_running reads both.
 */
#include "app_state/updates.h"

#include <fmt/format.h>

#include "app_state/main_app.h"
#include "updater/install_update.h"
#include "updater/installer_download.h"
#include "updater/update_check.h"
#include "updater/update_server.h"

namespace vantrel {

namespace {

// Room beyond a check's own time limit for starting it and posting its answer.
constexpr std::chrono::seconds CHECK_ANSWER_SLACK{2};

// Stops at zero, so an answer that was not counted cannot push the counter below it.
void check_answered(UpdateState& updates) {
    if (updates.checks_unanswered > 0) --updates.checks_unanswered;
}

void apply(UpdateState& updates, UpdateAvailable&& available, bool) {
    check_answered(updates);
    updates.update_status = fmt::format("Update v{} is available!", available.info.version);
    // Moved last, because the status line above still reads the version from it.
    updates.update_available = std::move(available.info);
}

// The check counts as answered even when the status line is left alone; otherwise a silent answer
// would keep update_work_running true until the deadline.
void apply(UpdateState& updates, UpToDate&& up_to_date, bool settings_open) {
    check_answered(updates);
    // The answer to "Check for Updates" replaces its "Checking ..." even
    // when the window was closed in between.
    if (up_to_date.manual || settings_open) updates.update_status = "You are on the latest version.";
}

void apply(UpdateState& updates, DownloadProgress&& progress, bool) {
    updates.update_downloading = true;
    updates.update_progress = progress.fraction;
    updates.update_status =
        fmt::format("Downloading update: {} / {} MB", progress.megabytes_received, progress.megabytes_total);
}

void apply(UpdateState& updates, InstallerReady&& ready, bool) {
    updates.update_downloading = false;
    updates.update_progress = 1.0f;
    updates.update_status = "Update verified (SHA-512) and ready to install!";
    updates.update_installer = std::move(ready.installer);
}

void apply(UpdateState& updates, UpdateFailed&& failed, bool) {
    // Only a manual check or a download fails aloud; without a download
    // running it was a check.
    if (updates.update_downloading)
        updates.update_downloading = false;
    else
        check_answered(updates);
    updates.update_status = std::move(failed.error);
}

}  // namespace

UpdateState::UpdateState(std::pair<Sender<UpdateEvent>, Receiver<UpdateEvent>> channel)
    : update_tx(std::move(channel.first)), update_rx(std::move(channel.second)) {}

// Counting after the start loses nothing: an early answer waits in the channel until
// receive_update_events takes it. A later check moves the one shared deadline on for all that are
// still unanswered.
void start_update_check(UpdateState& updates, bool manual) {
    check_for_update(updates.update_tx, manual);
    ++updates.checks_unanswered;
    updates.checks_answer_by = std::chrono::steady_clock::now() + MANIFEST_TIME_LIMIT + CHECK_ANSWER_SLACK;
}

void receive_update_events(UpdateState& updates, bool settings_open) {
    while (auto event = updates.update_rx.try_receive())
        std::visit([&](auto&& message) { apply(updates, std::move(message), settings_open); }, std::move(*event));
}

// The deadline keeps a check that never answers from holding this true for good. A download has no
// such limit here and ends with InstallerReady or UpdateFailed.
bool update_work_running(const UpdateState& updates) {
    return updates.update_downloading ||
           (updates.checks_unanswered > 0 && std::chrono::steady_clock::now() < updates.checks_answer_by);
}

bool carry_out_settings_action(MainApp& app, const SettingsAction& action) {
    UpdateState& updates = app.updates;
    if (std::holds_alternative<CheckForUpdates>(action)) {
        updates.update_status = fmt::format("Checking {}...", update_server_host());
        start_update_check(updates, true);
    } else if (const auto* download = std::get_if<DownloadUpdate>(&action)) {
        // Set before the download starts rather than on its first progress message, because
        // UpdateFailed uses this flag to tell a failed download from a failed check.
        updates.update_downloading = true;
        updates.update_progress = 0.0f;
        download_installer(download->info, updates.update_tx);
    } else if (const auto* install = std::get_if<InstallUpdate>(&action)) {
        // The installer's path comes with the action, but its checksum comes from the update
        // announced earlier and kept in the state.
        const std::string sha512 = updates.update_available ? updates.update_available->sha512 : std::string();
        const auto handed_over = install_update(install->installer, sha512);
        if (handed_over) return true;
        app.job.error_message = handed_over.error();
    }
    return false;
}

}  // namespace vantrel
