// The work column after a finished job: the sizes before and after with the
// saving, the companion audio file, the output playing in the preview, and
// the buttons to show the file or start over.
#pragma once

#include <filesystem>
#include <optional>

namespace vantrel {

struct MainApp;

// Returns the output file when "📂 Show File" was clicked: the shell shows it
// in the desktop's file manager.
std::optional<std::filesystem::path> draw_result_view(MainApp& app);

}  // namespace vantrel
