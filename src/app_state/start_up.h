// What the application does at start-up once the window side has made what
// needs the window (theme, logo, player).
#pragma once

#include <filesystem>
#include <optional>

namespace vantrel {

struct MainApp;

// In order: removes what runs killed outright left in the temporary folder
// and half-written in the output folder; finds FFmpeg and ffprobe; with FFmpeg, starts the hardware
// detection thread; reads the interface settings (the scale clamped to
// 0.85..1.5); then opens `startup_path` through the intake when it exists.
// Never fails: a step that fails leaves its field empty.
void start_up(MainApp& app, std::optional<std::filesystem::path> startup_path);

}  // namespace vantrel
