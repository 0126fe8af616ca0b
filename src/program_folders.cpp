/*
 * Derives the program's folders from the executable's path and checks whether a path exists,
 * without throwing when the disk cannot answer.
 */
#include "program_folders.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace vantrel {

namespace {

bool named_target(const std::filesystem::path& folder) {
    const auto name = folder.filename().native();
    constexpr std::string_view target = "target";
    // The sizes are compared first because `std::equal` reads as many characters from `target` as
    // `name` has. The lambda's `auto` accepts both the char of Linux paths and the wchar_t of
    // Windows paths.
    return name.size() == target.size() && std::equal(name.begin(), name.end(), target.begin(), [](auto a, char b) {
               return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
           });
}

}  // namespace

std::vector<std::filesystem::path> program_folders(const std::filesystem::path& executable) {
    const auto folder = executable.parent_path();
    std::vector<std::filesystem::path> folders{folder};
    // For /work/target/debug/app the folder is /work/target/debug, its parent is named "target",
    // and /work is added second.
    if (named_target(folder.parent_path())) folders.push_back(folder.parent_path().parent_path());
    return folders;
}

bool exists_on_disk(const std::filesystem::path& path) {
    std::error_code error;
    // `status` follows links, so a link whose target is gone counts as absent.
    return std::filesystem::exists(std::filesystem::status(path, error));
}

}  // namespace vantrel
