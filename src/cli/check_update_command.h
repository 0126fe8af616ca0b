// vantrel-cli check-update [--download]: the window's manual update check,
// and with --download the installer's download and verification, without a
// window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_options.h"
#include "cli/json_output.h"

namespace vantrel {

enum class UpdateCheckStatus { UpToDate, Available, Ready, Failed };

struct UpdateCheckReport {
    UpdateCheckStatus status = UpdateCheckStatus::UpToDate;
    std::optional<std::string> version;                // the newer version, when one was found
    std::optional<std::filesystem::path> installer;    // the verified installer (Ready)
    std::optional<std::string> error;                  // the window's message (Failed)
};

// {"status":"up_to_date"|"available"|"ready"|"failed","version":…|null,
//  "installer":…|null,"error":…|null}
Json update_check_json(const UpdateCheckReport& report);

// Checks against the update server (and downloads into the updates folder),
// prints the report and returns 0, or 1 when it failed.
int run_check_update(const CheckUpdateCommand& command);

}  // namespace vantrel
