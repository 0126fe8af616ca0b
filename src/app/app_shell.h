// The desktop program around the application state: what needs the window
// (the preview player, the logo texture) and what starts the desktop's
// processes (the file chooser, the file manager), built at start-up and
// carrying out what the views ask for.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/deferred_player.h"
#include "app/file_dialog.h"
#include "app/gl_texture.h"
#include "app_state/main_app.h"
#include "ui/main_window.h"

namespace vantrel {

struct AppShell {
    // Declared before the state, which borrows them, so they outlive it.
    // Made with the first file; none without OpenGL or any playback library.
    std::unique_ptr<DeferredPlayer> player;
    std::optional<GlTexture> logo;
    // The chooser opened by a click on the drop zone, while it is open.
    FileDialog file_dialog;
    MainApp app;
};

// What the window hands the application when it creates it.
struct CreationContext {
    // Finds the OpenGL functions of the window's context, which is current on
    // this thread; null when there is no OpenGL context.
    GlProcLookup gl_lookup = nullptr;
    // Asks the window for a repaint from any thread.
    RepaintRequest request_repaint;
};

// Builds the application in order: theme (into the current toolkit context's
// style), logo texture and preview player (both only with an OpenGL
// context), then the state's start-up, which opens `startup_paths` through
// the intake. The player is made as the first file opens (at once, with a
// start-up file); without any playback library file the reason is known,
// and shown, from the start. Never fails: a step that fails leaves its part
// empty, and a missing player leaves its reason as the preview warning.
std::unique_ptr<AppShell> create_main_app(const CreationContext& context,
                                          std::vector<std::filesystem::path> startup_paths);

// After a frame was drawn: opens the file chooser (its answer comes in a
// later frame; when it cannot open, the banner says why), shows a file in
// the desktop's file manager (its folder when the file is gone), opens a web
// page in the browser and carries out the settings window's update request.
// Once a verified installer has been handed over, the program ends at once
// with status 0, without the shutdown hook.
void carry_out(AppShell& shell, const ViewRequests& requests, const FileDialog::Wake& wake);

}  // namespace vantrel
