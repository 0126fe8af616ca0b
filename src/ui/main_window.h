// The main window's layout, drawn inside the central frame every frame.
#pragma once

namespace vantrel {

struct MainApp;

void draw_main_window(MainApp& app);

}  // namespace vantrel
