// The main window, drawn every frame over the whole window: the central frame
// with the page background and a margin of 24 points, and inside it the
// background grid, the header, the banners and the two columns, the work
// column showing the drop zone, the preview, the progress or the result.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app_state/updates.h"

namespace vantrel {

struct MainApp;

// What the views ask of the shell in a frame: things that start a process
// of the desktop rather than change the state.
struct ViewRequests {
    bool browse_files = false;                       // the drop zone was clicked: open the file chooser
    std::optional<std::filesystem::path> show_file;  // "📂 Show File": this file in the file manager
    std::optional<std::string> web_page;             // a link: this address in the browser
    SettingsAction settings_action;                  // the settings window's update request
};

// Call between the toolkit's NewFrame and Render, after the frame's state
// update.
ViewRequests draw_main_window(MainApp& app);

}  // namespace vantrel
