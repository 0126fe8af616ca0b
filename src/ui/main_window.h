// The main window's layout, drawn inside the central frame every frame: the
// background grid, the header, the banners and the two columns, with the
// work column showing the drop zone, the preview, the progress or the result.
#pragma once

namespace vantrel {

struct MainApp;

// Also takes the file dialog's answer in and opens the chosen files.
void draw_main_window(MainApp& app);

}  // namespace vantrel
