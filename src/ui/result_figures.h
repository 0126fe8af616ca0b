// The figures of the result view: file sizes in KB, MB or GB, and how much
// smaller the output became.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app_state/main_app.h"

namespace vantrel {

// In powers of 1024: "{:.2f} GB" from 1024 MB on, "{:.2f} MB" from 1 MB on,
// else "{:.0f} KB".
std::string format_file_size(std::uint64_t bytes);

// 100 − output ÷ input × 100, at least 0 (a file that grew shows 0); 0 when
// the input size is 0.
double size_reduction_percent(std::uint64_t input_bytes, std::uint64_t output_bytes);

// The badge: "-{}% · {}s", reduction and encoding time with one decimal.
std::string saving_badge_text(const JobResult& result);

// "⚠ The audio file was not written: {}" with the first line of the reason,
// when the separate MP3 the export mode asks for is missing.
std::optional<std::string> companion_warning_text(const JobResult& result);

}  // namespace vantrel
