#include "updater/update_check.h"

#include <thread>

#include <fmt/format.h>

#include "platform/https_client.h"
#include "platform/update_installer.h"
#include "updater/app_version.h"
#include "updater/update_server.h"
#include "updater/version_number.h"
#include "utf8_text.h"

namespace vantrel {

std::expected<std::optional<UpdateInfo>, std::string> check_update_manifest(const std::string& base_url,
                                                                             std::chrono::milliseconds time_limit) {
    const auto body = https_get(fmt::format("{}/{}", base_url, update_manifest_name()), time_limit, MANIFEST_SIZE_LIMIT);
    if (!body) {
        // Only a failure at the Request stage passes on its own message; the other stages share
        // the general text.
        if (body.error().stage == HttpsFailureStage::Request) {
            return std::unexpected(fmt::format("Could not reach update server: {}", body.error().message));
        }
        return std::unexpected(std::string("Invalid update manifest response."));
    }
    if (!is_valid_utf8(*body)) return std::unexpected(std::string("Invalid update manifest response."));

    auto info = update_info_from_fields(read_manifest_fields(*body));
    if (!info) {
        return std::unexpected(std::string("Update manifest is missing version, installer filename, or SHA-512 checksum."));
    }
    // Only the three numbers count: with 2.1.0 running, "2.1.0-beta" is equal and not offered.
    if (parse_version(info->version) > parse_version(APP_VERSION)) return info;
    return std::nullopt;
}

UpdateEvent update_check_event(const std::expected<std::optional<UpdateInfo>, std::string>& outcome, bool manual) {
    if (!outcome) {
        if (manual) return UpdateFailed{outcome.error()};
        return UpToDate{};
    }
    if (*outcome) return UpdateAvailable{**outcome};
    return UpToDate{manual};
}

void check_for_update(Sender<UpdateEvent> sender, bool manual) {
    // The captures are values because the detached thread can outlive the caller; base_url is read
    // before the thread starts.
    std::thread([sender = std::move(sender), manual, base_url = update_base_url()] {
        sender.send(update_check_event(check_update_manifest(base_url), manual));
    }).detach();
}

}  // namespace vantrel
