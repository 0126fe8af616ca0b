/*
 * Splits, inspects and compares paths as text alone, without asking the file system, so links and
 * ".." stay unresolved. The other two functions build on path_components, which turns "a//b/./c/"
 * into a, b, c.
 */
#include "path_components.h"

namespace vantrel {

std::vector<std::filesystem::path> path_components(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> components;
    for (const auto& element : path) {
        if (element.empty()) continue;
        // A leading "." is kept, so "./a" and "a" do not compare equal.
        if (element == "." && !components.empty()) continue;
        components.push_back(element);
    }
    return components;
}

std::optional<std::filesystem::path> last_name_component(const std::filesystem::path& path) {
    const auto components = path_components(path);
    if (components.empty()) return std::nullopt;
    const auto& last = components.back();
    const bool is_root = last == path.root_name() || last == path.root_directory();
    if (is_root || last == "." || last == "..") return std::nullopt;
    return last;
}

bool same_components(const std::filesystem::path& a, const std::filesystem::path& b) {
    return path_components(a) == path_components(b);
}

}  // namespace vantrel
