// Where the program's own files (the tools, the playback library) may lie:
// trusted folders found from the executable's absolute path, never from PATH
// or the current folder.
#pragma once

#include <filesystem>
#include <vector>

namespace vantrel {

// The executable's folder, then, in the development layout
// project/target/<profile>/program (the folder "target" in any ASCII case),
// the project folder.
std::vector<std::filesystem::path> program_folders(const std::filesystem::path& executable);

// Whether something (a folder too) is at `path`; a path that cannot be looked
// at counts as absent.
bool exists_on_disk(const std::filesystem::path& path);

}  // namespace vantrel
