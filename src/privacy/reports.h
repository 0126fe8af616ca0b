// The two reports to the report server, each sent only with the user's
// consent: a crash report when an unrecoverable fault ends the program, and a
// statistics report after each finished compression, which adds one to the
// server's anonymous totals. Neither carries media, file names or anything
// that identifies the machine or the user; answers are never read, failures
// never shown, nothing is retried.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "privacy/privacy_prefs.h"

namespace vantrel {

inline constexpr std::chrono::milliseconds CRASH_REPORT_TIME_LIMIT{2'000};
inline constexpr std::chrono::milliseconds STATISTICS_REPORT_TIME_LIMIT{8'000};
inline constexpr std::size_t REPORT_ERROR_LIMIT = 500;       // characters
inline constexpr std::size_t REPORT_LOCATION_LIMIT = 4'000;  // characters
inline constexpr std::string_view REPORT_CONTENT_TYPE = "application/json; charset=utf-8";
inline constexpr std::string_view STATISTICS_REPORT_BODY = R"({"includeInStats":true})";

// An unrecoverable fault: what went wrong and where in the source, when known.
struct CrashFault {
    std::string message;
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

// The report server's base address: a build constant that
// VANTREL_REPORT_URL replaces; without a trailing slash.
std::string report_base_url();

// The crash report's JSON body, keys in byte order: appVersion (the build tag
// and the version), context (a fixed text), error ("file:line:column:
// message", user paths redacted, at most 500 characters), os, stack
// ("file:line:column", redacted, at most 4000 characters).
std::string crash_report_body(const CrashFault& fault);

// Reads the consent from the file (not from memory) and, when crash reports
// are allowed, posts the report and waits up to 2 seconds for the answer.
void send_crash_report(const CrashFault& fault);

// When `privacy` allows statistics, posts the statistics body on a short
// thread of its own (never joined, up to 8 seconds); returns at once.
void send_statistics_report(const PrivacyPrefs& privacy);

}  // namespace vantrel
