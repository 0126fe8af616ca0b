// The desktop program: one optional argument, a file to open at start.
#include <GLFW/glfw3.h>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/frame_loop.h"
#include "platform/termination_requests.h"

int main(int argc, char** argv) {
    // A kill, Ctrl-C or a closed terminal closes the window the normal way,
    // so that no encoder or half-written file outlives it.
    vantrel::watch_termination_requests(vantrel::request_window_close);

    // Only the first argument counts, taken as a path even when it looks
    // like an option.
    std::optional<std::filesystem::path> startup_path;
    if (argc > 1) startup_path = std::filesystem::path(argv[1]);

    auto window = vantrel::AppWindow::open();
    if (!window) {
        fmt::print(stderr, "Error: {}\n", window.error());
        return 1;
    }
    {
        const vantrel::CreationContext context{.gl_lookup = glfwGetProcAddress,
                                               .request_repaint = vantrel::request_window_repaint};
        auto shell = vantrel::create_main_app(context, std::move(startup_path));
        vantrel::run_frame_loop(**window, *shell);
    }  // the player goes while its OpenGL context still exists
    return 0;
}
