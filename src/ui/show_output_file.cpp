/*
 * Checks whether the output exists without throwing, so a failed check counts as missing and leads
 * to the output folder.
 */
#include "ui/show_output_file.h"

#include <system_error>

#include "app_folders.h"
#include "platform/desktop_open.h"

namespace vantrel {

void show_output_file(const std::filesystem::path& output) {
    std::error_code error;
    if (std::filesystem::exists(output, error))
        (void)show_in_file_manager(output);
    else
        (void)open_with_desktop(output_dir().string());
}

}  // namespace vantrel
