// What the application does at start-up once the window side has made what
// needs the window (theme, logo, player).
#pragma once

#include <filesystem>
#include <vector>

namespace vantrel {

struct MainApp;

// In order: removes what runs killed outright left in the temporary folder
// and half-written in the output folder; finds FFmpeg and ffprobe; reads the
// privacy choices and the interface settings (the scale clamped to
// 0.85..1.5); starts the silent update check; then opens `startup_paths`
// through the intake, as if they had been dropped (those that do not exist
// are left out; two or more form the batch queue). Never fails: a step that
// fails leaves its field empty.
void start_up(MainApp& app, std::vector<std::filesystem::path> startup_paths);

// Whether what start-up opened has come up: no probe is running, and a
// video in the player has shown its first picture and plays on.
bool start_up_settled(const MainApp& app);

// What start-up leaves until the window shows its first frame and
// start_up_settled (or the shell has waited long enough for that): with
// FFmpeg, the hardware detection thread. Its FFmpeg runs would take the
// processor from that frame and from the opened file's first picture, and
// nothing needs its answer before a job; one started sooner uses the
// software encoders, as before any answer.
void start_after_settling(MainApp& app);

}  // namespace vantrel
