/*
 * Runs one update check, optionally followed by the download, and prints the outcome as JSON.
 * check_and_download does the work and folds each way it can end into one UpdateCheckReport; the
 * printed text and the exit status are both derived from that report.
 */
#include "cli/check_update_command.h"

#include <fmt/format.h>

#include "cli/exit_codes.h"
#include "updater/installer_download.h"
#include "updater/update_check.h"
#include "updater/update_server.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

std::string_view status_name(UpdateCheckStatus status) {
    switch (status) {
        case UpdateCheckStatus::UpToDate:
            return "up_to_date";
        case UpdateCheckStatus::Available:
            return "available";
        case UpdateCheckStatus::Ready:
            return "ready";
        case UpdateCheckStatus::Failed:
            // Leaves the switch for the return below, which also answers for a value outside the
            // enum.
            break;
    }
    return "failed";
}

UpdateCheckReport check_and_download(bool download) {
    const std::string base_url = update_base_url();
    const auto checked = check_update_manifest(base_url);
    if (!checked) return {UpdateCheckStatus::Failed, std::nullopt, std::nullopt, checked.error()};
    // Two layers are unwrapped here: the outer one is empty when the check failed, the inner one
    // when it succeeded but found no newer version. The order matters, as the inner may be read
    // only after the outer has been tested.
    if (!*checked) return {UpdateCheckStatus::UpToDate, std::nullopt, std::nullopt, std::nullopt};
    const UpdateInfo& info = **checked;
    if (!download) return {UpdateCheckStatus::Available, info.version, std::nullopt, std::nullopt};
    auto installer = fetch_installer_into_updates(info, base_url, nullptr);
    // The version stays in the report, so a failed download can be told from a failed check, which
    // has none.
    if (!installer) return {UpdateCheckStatus::Failed, info.version, std::nullopt, installer.error()};
    return {UpdateCheckStatus::Ready, info.version, *installer, std::nullopt};
}

template <class T>
Json optional_json(const std::optional<T>& value) {
    // An absent value becomes an explicit null, so the key is present in every report.
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json update_check_json(const UpdateCheckReport& report) {
    return {{"status", status_name(report.status)},
            {"version", optional_json(report.version)},
            {"installer", report.installer ? Json(path_to_utf8(*report.installer)) : Json(nullptr)},
            {"error", optional_json(report.error)}};
}

int run_check_update(const CheckUpdateCommand& command) {
    const UpdateCheckReport report = check_and_download(command.download);
    // Printed before the exit status is chosen, so a failure also leaves a full report on standard
    // output.
    fmt::print(stdout, "{}\n", json_text(update_check_json(report), true));
    return report.status == UpdateCheckStatus::Failed ? EXIT_UPDATE_FAILED : EXIT_ALL_DONE;
}

}  // namespace vantrel
