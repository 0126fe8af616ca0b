// "📂 Show File": the output in the desktop's file manager.
#pragma once

#include <filesystem>

namespace vantrel {

// Shows the folder with `output` selected; when the file is gone, opens the
// program's output folder instead. Returns at once; failures are ignored.
void show_output_file(const std::filesystem::path& output);

}  // namespace vantrel
