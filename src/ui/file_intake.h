// Taking files in: dropped on the window, chosen in the file dialog, or given
// on the command line.
#pragma once

#include <filesystem>
#include <vector>

namespace vantrel {

struct MainApp;

// Keeps, in order, the paths whose metadata can be read. None: nothing
// changes. One: the queue is cleared. Two or more: they become the batch
// queue. Either way no batch run is left in progress and the first is opened.
void open_files(MainApp& app, std::vector<std::filesystem::path> paths);

}  // namespace vantrel
