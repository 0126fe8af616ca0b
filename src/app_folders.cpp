/*
 * Builds the program's per-user paths from a base folder and fixed names. A missing base is
 * replaced step by step: the updates folder goes from local application data to the temporary
 * folder, then the current directory, then ".". The error_code overloads report file system
 * failures without throwing.
 */
#include "app_folders.h"

#include <optional>
#include <system_error>

#include "platform/known_folders.h"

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

path updates_dir() {
    return created(local_app_data_folder().value_or(temporary_directory()) / "Vantrel" / "updates");
}

}  // namespace vantrel
