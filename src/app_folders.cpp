#include "app_folders.h"

#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/known_folders.h"
#include "platform/owned_files.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

using std::filesystem::path;

path current_directory() {
    std::error_code error;
    path cwd = std::filesystem::current_path(error);
    return error ? path(".") : cwd;
}

path temporary_directory() {
    std::error_code error;
    path temp = std::filesystem::temp_directory_path(error);
    return error ? current_directory() : temp;
}

path created(path folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

// value_or evaluates its argument even when the folder is known, so the current directory is
// looked up either way.
path app_data_dir() { return created(roaming_app_data_folder().value_or(current_directory()) / "vantreldesktop"); }

path output_dir_location() { return downloads_folder().value_or(current_directory()) / "Vantrel"; }

path output_dir() { return created(output_dir_location()); }

// An installer is handed over from here, so no other user may have made or
// be able to change anything on the way to it below the base folder.
std::expected<path, std::string> updates_dir() {
    const path base = created(local_app_data_folder().value_or(temporary_directory()));
    path folder = base;
    for (const char* name : {"Vantrel", "updates"}) {
        folder /= name;
        if (auto own = make_own_folder(folder); !own)
            return std::unexpected(fmt::format("Unsafe updates folder {}: {}", path_to_utf8(folder), own.error()));
    }
    return folder;
}

}  // namespace vantrel
