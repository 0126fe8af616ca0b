// Paths seen as sequences of components, the way the user means them: repeated
// and trailing separators and "." in the middle carry no meaning.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace vantrel {

// The path's components: root name, root directory, then the names, without
// empty elements and without "." except a leading one.
std::vector<std::filesystem::path> path_components(const std::filesystem::path& path);

// The last component when it names something: empty for a root, for ".." and
// for an empty path.
std::optional<std::filesystem::path> last_name_component(const std::filesystem::path& path);

// True when both paths have the same components.
bool same_components(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vantrel
