/*
 * Builds temporary names from the clock, plus the process id for two-pass logs, and deletes those
 * logs. A job must hold on to the prefix it got: a second call reads the clock again and can give
 * another name, which the clean-up would not match.
 */
#include "ffmpeg/pipeline/temporary_files.h"

#include <chrono>
#include <system_error>

#include <fmt/format.h>

#include "platform/system_queries.h"

namespace vantrel {

std::uint64_t unix_time_ms() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    return ms > 0 ? static_cast<std::uint64_t>(ms) : 0;
}

std::filesystem::path ts_repair_copy_path(const std::filesystem::path& folder) {
    return folder / fmt::format("vantrel_fixed_{}.mp4", unix_time_ms());
}

std::filesystem::path two_pass_log_prefix(const std::filesystem::path& folder) {
    return folder / fmt::format("vt_2pass_{}_{}", current_process_id(), unix_time_ms());
}

std::array<std::filesystem::path, 4> two_pass_log_files(const std::filesystem::path& prefix) {
    // += extends the file name itself, where / would add a folder level: "vt_2pass_7_1000" becomes
    // "vt_2pass_7_1000-0.log".
    const auto with_suffix = [&](const char* suffix) { return std::filesystem::path(prefix) += suffix; };
    return {with_suffix("-0.log"), with_suffix("-0.log.mbtree"), with_suffix("-0.log.temp"),
            with_suffix("-0.log.mbtree.temp")};
}

void remove_two_pass_logs(const std::filesystem::path& prefix) {
    for (const auto& file : two_pass_log_files(prefix)) {
        // The non-throwing overload lets the loop reach the remaining files after one fails.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

}  // namespace vantrel
