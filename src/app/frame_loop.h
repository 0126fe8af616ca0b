// The window's event loop: draws a frame whenever something happened and
// otherwise sleeps, waking for timed repaints only while work or playback is
// in progress.
#pragma once

namespace vantrel {

class AppWindow;
struct AppShell;

// Runs frames until the window is closed (or asked to close, see
// request_window_close), then runs the shutdown hook: a running job is
// stopped and cleaned up and the player's OpenGL objects are released.
void run_frame_loop(AppWindow& window, AppShell& shell);

}  // namespace vantrel
