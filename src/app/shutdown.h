// What happens when the window closes, while its OpenGL context still exists.
#pragma once

namespace vantrel {

struct MainApp;

// Asks a running job to stop (it ends FFmpeg) and releases the player's
// OpenGL objects. Nothing is saved.
void shut_down(MainApp& app);

}  // namespace vantrel
