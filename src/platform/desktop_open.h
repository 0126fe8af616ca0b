// Handing things to the desktop: a web page to the browser, a folder or a
// file to the file manager. Both return at once without waiting for the
// desktop program; their error only says that nothing could be started.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrel {

// Opens a web address or a folder in the desktop's own program for it
// (Linux: xdg-open; Windows: the shell's "open").
std::expected<void, std::string> open_with_desktop(const std::string& url_or_folder);

// Shows the folder holding `file` with the file selected (Linux: the
// freedesktop FileManager1 ShowItems call, falling back to opening the
// folder; Windows: explorer /select,).
std::expected<void, std::string> show_in_file_manager(const std::filesystem::path& file);

}  // namespace vantrel
