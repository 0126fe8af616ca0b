#include "support/x11_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include <fmt/format.h>

#include "ffmpeg/tools/tool_processes.h"
#include "support/child_processes.h"

namespace vantrel::test {

namespace {

const char* const XVFB = "/usr/bin/Xvfb";
const char* const XDOTOOL = "/usr/bin/xdotool";
const char* const IMPORT = "/usr/bin/import";
const char* const CONVERT = "/usr/bin/convert";

// Neither program may hang a test, e.g. on a window that went away.
constexpr std::chrono::seconds TOOL_TIME_LIMIT{15};

// Gives the program's standard output, or nothing when the run fails or exits with a code other
// than 0. A successful run without output gives an empty string, which is still a value, so
// callers that need text also test for empty.
std::optional<std::string> run_tool(const char* program, const std::vector<std::string>& args) {
    auto run = run_hidden(program, args, {.time_limit = TOOL_TIME_LIMIT});
    if (!run || run->exit_code != 0) return std::nullopt;
    return std::move(run->stdout_bytes);
}

std::optional<std::string> xdotool(const std::vector<std::string>& args) { return run_tool(XDOTOOL, args); }

// Without a newline, find gives npos and substr returns the whole text.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// Asks the X server again, for up to 20 seconds, until `delivered` holds: for
// what it may drop (a window not mapped yet, focus not given yet).
bool until_delivered(const std::function<bool()>& delivered) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!delivered()) {
        // The deadline is looked at after a failed try, so `delivered` runs at least once.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The top-level window under the pointer, in decimal as xdotool names windows.
std::optional<std::string> window_under_pointer() {
    const auto location = xdotool({"getmouselocation", "--shell"});
    if (!location) return std::nullopt;
    std::istringstream lines(*location);
    // The --shell form prints NAME=value lines. "WINDOW=" is 7 characters long, so "WINDOW=123"
    // gives "123".
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("WINDOW=")) return line.substr(7);
    return std::nullopt;
}

// Moves the pointer to (x, y) in the window, again until the X server reports
// it over that window.
bool move_pointer_over(const std::string& window, int x, int y) {
    // The exit code of mousemove is ignored; what counts is which window the server then reports.
    // The id must be the one getmouselocation uses, since the two are compared as text.
    return until_delivered([&] {
        xdotool({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y)});
        return window_under_pointer() == window;
    });
}

// Whether our child `id` runs (an ended child stays a zombie until reaped).
bool still_running(ProcessId id) {
    const auto stat = read_process_stat(static_cast<pid_t>(id));
    return stat && stat->state != 'Z';
}

// A display is taken while the process its lock file names runs: a server
// that was killed leaves its lock, which a new Xvfb takes over.
bool display_taken(int number) {
    std::ifstream lock(fmt::format("/tmp/.X{}-lock", number));
    if (!lock) return false;
    pid_t owner = 0;
    if (!(lock >> owner) || owner <= 0) return true;  // still being written
    return ::kill(owner, 0) == 0 || errno == EPERM;
}

}  // namespace

PrivateXServer::PrivateXServer() {
    // Display numbers from the process id, skipping those another server holds.
    for (int attempt = 0; attempt < 40 && !child_; ++attempt) {
        const int number = 200 + (static_cast<int>(::getpid()) + attempt * 37) % 700;
        const std::filesystem::path socket = fmt::format("/tmp/.X11-unix/X{}", number);
        std::error_code error;
        if (display_taken(number)) continue;
        const std::string display = fmt::format(":{}", number);
        // Without -noreset the server starts over whenever its last client
        // leaves, and refuses connections meanwhile.
        auto server = spawn_child(XVFB, {display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                                  {.input = ChildInput::Null, .output = ChildOutput::Null, .error = ChildOutput::Null});
        if (!server) {
            error_ = server.error();
            return;
        }
        // Ready once a client gets through; the socket appears before that.
        display_variable_.emplace("DISPLAY", display);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool ready = false;
        while (!ready && still_running(server->id()) && std::chrono::steady_clock::now() < deadline) {
            // Still ours: another server may have won the same number meanwhile.
            ready = std::filesystem::exists(socket, error) && xdotool({"getdisplaygeometry"}).has_value() &&
                    still_running(server->id());
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ready) {
            display_variable_.reset();
            continue;  // it failed; the ChildProcess ends it
        }
        child_ = std::move(*server);
        display_ = display;
    }
    if (!child_ && error_.empty()) error_ = "no free display for Xvfb";
}

PrivateXServer::~PrivateXServer() {
    display_variable_.reset();
    if (!child_) return;
    // Asked to end, Xvfb removes its lock file and socket; killed, it leaves
    // them behind for every later run to step around.
    ::kill(static_cast<pid_t>(child_->id()), SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (still_running(child_->id()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill_child(child_->id());
    (void)child_->wait();
}

std::optional<std::string> wait_for_window(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The search prints one id per line, and with several matches the first is taken. Since
        // the search comes before the time check, a timeout of zero still looks once.
        if (auto found = xdotool({"search", "--name", title}); found && !found->empty()) return first_line(*found);
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool window_exists(const std::string& title) {
    const auto found = xdotool({"search", "--name", title});
    return found && !found->empty();
}

bool focus_window(const std::string& window) {
    // The focus is read back rather than inferred from windowfocus, whose result is ignored.
    // `window` must be in decimal, as getwindowfocus prints it.
    return until_delivered([&] {
        xdotool({"windowfocus", "--sync", window});
        const auto focused = xdotool({"getwindowfocus"});
        return focused && first_line(*focused) == window;
    });
}

void press_key(const std::string& key) { xdotool({"key", "--delay", "50", key}); }

void type_text(const std::string& text) { xdotool({"type", "--delay", "20", text}); }

bool hover_in_window(const std::string& window, int x, int y) {
    if (!move_pointer_over(window, x, y)) return false;
    // Like a person, hover a moment before pressing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
}

// True means that xdotool sent the click, not that a control reacted to it.
bool click_left_button() { return xdotool({"click", "1"}).has_value(); }

bool click_in_window(const std::string& window, int x, int y) {
    return hover_in_window(window, x, y) && click_left_button();
}

bool drag_in_window(const std::string& window, int from_x, int from_y, int to_x, int to_y) {
    if (!move_pointer_over(window, from_x, from_y)) return false;
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
    pause();
    xdotool({"mousedown", "1"});
    pause();
    constexpr int STEPS = 8;
    for (int step = 1; step <= STEPS; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. From 10 to
        // 50, step 1 gives 10 + 40 * 1 / 8 = 15 and step 8 gives 50.
        const int x = from_x + (to_x - from_x) * step / STEPS;
        const int y = from_y + (to_y - from_y) * step / STEPS;
        xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    pause();
    // The result covers the release alone; failures of the press or the moves are not reported.
    return xdotool({"mouseup", "1"}).has_value();
}

std::optional<std::pair<int, int>> window_size(const std::string& window) {
    const auto geometry = xdotool({"getwindowgeometry", "--shell", window});
    if (!geometry) return std::nullopt;
    std::istringstream lines(*geometry);
    int width = 0;
    int height = 0;
    // A missing or unreadable line leaves its value at 0, which the check below turns into no
    // result.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("WIDTH=")) width = std::atoi(line.c_str() + 6);
        if (line.starts_with("HEIGHT=")) height = std::atoi(line.c_str() + 7);
    }
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

std::optional<std::string> wait_for_chooser(const std::string& title) {
    const auto window = wait_for_window(title, std::chrono::seconds(60));
    if (!window) return std::nullopt;
    // GTK draws a light background once the dialog is ready for keys.
    const auto drawn = [&] {
        // A failed screenshot counts as not drawn yet, so the loop below tries again.
        const auto shot = take_screenshot(*window);
        if (!shot) return false;
        const Rgb centre = shot->at(shot->width / 2, shot->height / 2);
        return centre.r > 200 && centre.g > 200 && centre.b > 200;
    };
    const auto ready_by = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drawn()) {
        if (std::chrono::steady_clock::now() > ready_by) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Focus comes last, so the caller can send keys as soon as this returns.
    if (!focus_window(*window)) return std::nullopt;
    return window;
}

bool choose_file_in_chooser(const std::string& title, const std::string& file) {
    if (!wait_for_chooser(title)) return false;
    // Ctrl+L opens the location field in GTK's chooser, and the pause gives it time to take the
    // keyboard before the name is typed.
    press_key("ctrl+l");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    type_text(file);
    // The field completes names as they are typed; let it settle first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    press_key("Return");
    const auto closed_by = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The chooser going away is the sign of success. A name it does not accept leaves it open
    // until the time runs out.
    while (std::chrono::steady_clock::now() < closed_by) {
        if (!window_exists(title)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::optional<Screenshot> picture_from_ppm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    if (magic != "P6" || width <= 0 || height <= 0 || maxval != 255) return std::nullopt;
    in.get();  // the single white space before the pixels
    Screenshot shot{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    in.read(reinterpret_cast<char*>(shot.pixels.data()), static_cast<std::streamsize>(shot.pixels.size()));
    if (in.gcount() != static_cast<std::streamsize>(shot.pixels.size())) return std::nullopt;
    return shot;
}

Rgb Screenshot::at(int x, int y) const {
    // Pixels are stored row by row, three bytes each: with a width of 4, (1, 2) starts at (2 * 4 +
    // 1) * 3 = 27. There is no range check, so x and y must lie inside the picture.
    const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2]};
}

bool Screenshot::save_png(const std::string& path) const {
    // ImageMagick reads the raw pixels from a file beside the target.
    const std::string raw = path + ".rgb";
    {
        // The inner block closes the stream, which flushes the pixels to the file before convert
        // reads it.
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    // Raw RGB data has no header, so the size and depth have to be given on the command line.
    const auto run = run_tool(CONVERT, {"-size", std::to_string(width) + "x" + std::to_string(height), "-depth",
                                        "8", "rgb:" + raw, path});
    std::remove(raw.c_str());
    return run.has_value();
}

std::optional<Screenshot> take_screenshot(const std::string& window) {
    const auto ppm = run_tool(IMPORT, {"-window", window, "-depth", "8", "ppm:-"});
    if (!ppm) return std::nullopt;
    return picture_from_ppm(*ppm);
}

}  // namespace vantrel::test
