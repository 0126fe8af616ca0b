// Opening one input file: its provisional description, the preview, and the
// probe that completes the description.
#pragma once

#include <filesystem>

namespace vantrel {

struct MainApp;

// Stores the provisional description of `path` and drops any earlier probe;
// loads the file into the player ("Preview error: {}" in the banner when that
// fails, the banner cleared when it works) and resets the player to neutral.
// A still image is final at once and, with `auto_start`, compressed at once;
// anything else is probed in the background, and `auto_start` travels with
// the probe so the compression starts when the description arrives.
void open_input(MainApp& app, const std::filesystem::path& path, bool auto_start);

}  // namespace vantrel
