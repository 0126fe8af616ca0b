// Taking files in and opening one: files dropped on the window, chosen in the
// file chooser or given on the command line, and the input's provisional
// description, preview and probe.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

struct MainApp;

// Keeps, in order, the paths whose metadata can be read. None: nothing
// changes. One: the queue is cleared. Two or more: they become the batch
// queue. Either way the result view is left, no batch run is left in
// progress and the first is opened without auto-start. Paths that are not regular files (folders, named
// pipes, devices) are left out too, and the banner says so.
void open_files(MainApp& app, std::vector<std::filesystem::path> paths);

// Files dropped on the window or chosen in the chooser during this frame:
// opened as open_files does, unless a job runs (then they are ignored).
void take_files(MainApp& app, std::vector<std::filesystem::path> paths);

// The chooser could not be shown: its text goes to the error banner.
void file_chooser_failed(MainApp& app, std::string error);

// Stores the provisional description of `path` and drops any earlier probe
// and the previous file's trim range and cuts; loads the file into the player
// ("Preview error: {}" in the banner when that fails, the banner cleared when
// it works), resets the player to neutral, sound on at full volume, and shows
// the current settings in it. A still image is final at once and, with
// `auto_start`, compressed at once; anything else is probed in the
// background, and `auto_start` travels with the probe so the compression
// starts when the description arrives. A path that is no longer a regular
// file gets the default description without being read; with `auto_start`
// its job is started and fails at once.
void open_input(MainApp& app, const std::filesystem::path& path, bool auto_start);

}  // namespace vantrel
