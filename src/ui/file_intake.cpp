/*
 * Filters the given paths, then passes the remaining ones to the queue before opening the first of
 * them.
 */
#include "ui/file_intake.h"

#include <system_error>

#include "app/main_app.h"
#include "app/open_input.h"
#include "job_control/batch_queue.h"

namespace vantrel {

namespace {

bool has_metadata(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined does not throw out of the filter.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::status(path, error));
}

}  // namespace

void open_files(MainApp& app, std::vector<std::filesystem::path> paths) {
    std::erase_if(paths, [](const std::filesystem::path& path) { return !has_metadata(path); });
    if (paths.empty()) return;
    queue_intake(app.job, paths);
    open_input(app, paths.front(), false);
}

}  // namespace vantrel
