// The window's event loop: draws a frame whenever something happened and
// otherwise sleeps, waking for timed repaints only while work or playback is
// in progress.
#pragma once

namespace vantrel {

class AppWindow;
struct MainApp;

// Runs frames until the window is closed, then runs the shutdown hook.
void run_frame_loop(AppWindow& window, MainApp& app);

}  // namespace vantrel
