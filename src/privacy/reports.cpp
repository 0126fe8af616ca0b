#include "privacy/reports.h"

#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/https_client.h"
#include "platform/system_environment.h"
#include "privacy/user_path_redaction.h"
#include "server_base_url.h"
#include "updater/app_version.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

constexpr std::string_view BUILD_TAG = "vantrel-desktop";
constexpr std::string_view CRASH_CONTEXT = "unrecoverable internal fault in the desktop program";

// The first `limit` characters of `text`, never half a character.
std::string first_characters(std::string_view text, std::size_t limit) {
    // Counting code points rather than bytes keeps a multi-byte character whole. Text shorter than
    // the limit comes back at full length.
    const std::u32string characters = utf8_to_code_points(text);
    return code_points_to_utf8(std::u32string_view(characters).substr(0, limit));
}

}  // namespace

std::string report_base_url() { return server_base_url("VANTREL_REPORT_URL", "https://reports.vantrel.app"); }

std::string crash_report_body(const CrashFault& fault) {
    // Redacted apart, so a path in the location does not run on into the message.
    const std::string location = redact_user_paths(fmt::format("{}:{}:{}", fault.file, fault.line, fault.column));
    const std::string description = fmt::format("{}: {}", location, redact_user_paths(fault.message));
    // nlohmann::json keeps object keys in byte order, which the report asks for.
    const nlohmann::json body = {
        {"appVersion", fmt::format("{}-{}", BUILD_TAG, APP_VERSION)},
        {"context", CRASH_CONTEXT},
        {"error", first_characters(description, REPORT_ERROR_LIMIT)},
        {"os", report_os_name()},
        {"stack", first_characters(location, REPORT_LOCATION_LIMIT)},
    };
    return body.dump();
}

void send_crash_report(const CrashFault& fault) {
    if (!load_privacy_prefs().share_crash_reports) return;
    (void)https_post(report_base_url() + "/report-error", REPORT_CONTENT_TYPE, crash_report_body(fault),
                     CRASH_REPORT_TIME_LIMIT);
}

void send_statistics_report(const PrivacyPrefs& privacy) {
    if (!privacy.share_global_stats) return;
    // The address is built on the calling thread and moved into the lambda, so the detached thread
    // uses nothing that belongs to the caller.
    std::thread([url = report_base_url() + "/usage"] {
        (void)https_post(url, REPORT_CONTENT_TYPE, STATISTICS_REPORT_BODY, STATISTICS_REPORT_TIME_LIMIT);
    }).detach();
}

}  // namespace vantrel
