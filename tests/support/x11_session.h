// Driving real X11 windows in tests (under Xvfb when there is no desktop):
// finding a window by its title, giving it the keyboard, typing, clicking and
// taking screenshots, through the xdotool and ImageMagick programs.
//
// Only what the X server itself can fail to deliver is retried: the pointer
// reaching a window that is not mapped yet, the keyboard focus not given yet.
// A click or a key is sent once; a control that needs it twice fails its test.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "support/scoped_env.h"

namespace vantrel::test {

// An Xvfb server of its own for one test, so that tests running side by
// side never share the pointer, the keyboard focus or the screen. DISPLAY
// points at it while it lives; the server is ended afterwards.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when no server could be started (Xvfb missing); the reason is in error().
    bool running() const { return child_.has_value(); }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    std::optional<ChildProcess> child_;
    std::optional<ScopedEnvVar> display_variable_;
    std::string display_;
    std::string error_;
};

// A window whose title matches `title` (a regular expression, as xdotool
// takes it), waiting up to `timeout`; its id in decimal.
std::optional<std::string> wait_for_window(const std::string& title, std::chrono::milliseconds timeout);

// Whether a window matching `title` exists now.
bool window_exists(const std::string& title);

// Gives the window the keyboard focus, asking again until the X server
// reports it focused; false when it never is.
bool focus_window(const std::string& window);

// Key names as xdotool writes them ("Return", "ctrl+a", "space").
void press_key(const std::string& key);

// Types `text` into the focused window.
void type_text(const std::string& text);

// Moves the pointer to (x, y) in the window's coordinates, again until the X
// server reports it over that window, and pauses as a person would before
// pressing. False when the pointer never gets there.
bool hover_in_window(const std::string& window, int x, int y);

// Clicks the left button once where the pointer is.
bool click_left_button();

// hover_in_window, then click_left_button. False, without a click, when the
// pointer never gets there.
bool click_in_window(const std::string& window, int x, int y);

// Presses the left button at (from_x, from_y) in the window's coordinates,
// moves the pointer to (to_x, to_y) in steps as a hand would, and releases it
// there. False, without pressing, when the pointer never gets over the window.
bool drag_in_window(const std::string& window, int from_x, int from_y, int to_x, int to_y);

// The window's size in pixels.
std::optional<std::pair<int, int>> window_size(const std::string& window);

// The desktop's file chooser (zenity's GTK dialog) titled `title`, once it
// has appeared, drawn and taken the keyboard focus; none when that does not
// happen within a minute.
std::optional<std::string> wait_for_chooser(const std::string& title);

// In that chooser: enters `file` in its location field and confirms, once.
// False when the chooser did not close.
bool choose_file_in_chooser(const std::string& title, const std::string& file);

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGB, rows top to bottom

    Rgb at(int x, int y) const;
    // Saves the picture as PNG (for looking at it), through ImageMagick.
    bool save_png(const std::string& path) const;
};

// A binary PPM picture (P6, maxval 255), as ImageMagick and FFmpeg write it.
std::optional<Screenshot> picture_from_ppm(const std::string& bytes);

// The window's contents as they are on the screen now.
std::optional<Screenshot> take_screenshot(const std::string& window);

}  // namespace vantrel::test
