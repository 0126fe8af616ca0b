// Names of the temporary files a job makes in its private temporary folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace vantrel {

// Milliseconds since 1970-01-01, 0 when the clock is earlier.
std::uint64_t unix_time_ms();

// "vantrel_fixed_{ms}.mp4" in `folder`: the remuxed copy of a damaged TS input.
std::filesystem::path ts_repair_copy_path(const std::filesystem::path& folder);

// "vt_2pass_{pid}_{ms}" in `folder`: the prefix of a two-pass encode's log files.
std::filesystem::path two_pass_log_prefix(const std::filesystem::path& folder);

// The four files a two-pass encode may leave behind: "-0.log", "-0.log.mbtree"
// and their ".temp" versions, appended to `prefix`.
std::array<std::filesystem::path, 4> two_pass_log_files(const std::filesystem::path& prefix);

// Removes the four files; missing files and errors are ignored.
void remove_two_pass_logs(const std::filesystem::path& prefix);

}  // namespace vantrel
