// The program's own per-user folders. Every lookup finds the base folder
// afresh, appends the program's names, creates the result with its parents
// (a failure to create it is ignored: the following read or write reports it)
// and returns the path. Nothing is cached.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vantrel {

// Roaming application data + "vantreldesktop"; falls back to the current
// directory as the base. Holds ui_settings.json and privacy_prefs.json.
std::filesystem::path app_data_dir();

// Downloads + "Vantrel"; falls back to the current directory as the base.
std::filesystem::path output_dir();

// Where output_dir() is, without creating it (for runs that must write nothing).
std::filesystem::path output_dir_location();

// Local application data + "Vantrel" + "updates"; falls back to the system
// temporary folder as the base. "Vantrel" and "updates" are this user's own
// (made so when missing); the error says why a folder found there is not.
std::expected<std::filesystem::path, std::string> updates_dir();

}  // namespace vantrel
