// The command lines that ask a freedesktop file manager to show a file, over
// the session bus with either dbus-send or gdbus. Pure, so they can be checked
// without a desktop.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// "file://" followed by the absolute path with every byte other than
// letters, digits, "-._~" and "/" percent-encoded (so commas and quotes
// cannot split or end the bus arguments below).
std::string file_uri(const std::filesystem::path& absolute_path);

// Arguments for dbus-send calling org.freedesktop.FileManager1.ShowItems with
// the file's URI; the call waits for the reply so a missing file manager
// service shows as a failed exit.
std::vector<std::string> show_items_dbus_send_args(const std::filesystem::path& absolute_path);

// The same call through gdbus.
std::vector<std::string> show_items_gdbus_args(const std::filesystem::path& absolute_path);

}  // namespace vantrel
