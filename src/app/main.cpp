// The desktop program: the files to open at start, if any, as arguments.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/frame_loop.h"
#include "app/gl_proc_address.h"
#include "platform/system_environment.h"
#include "platform/termination_requests.h"
#include "privacy/crash_hook.h"
#include "utf8_text.h"

int main(int argc, char** argv) {
    // Every argument is a path, even one that looks like an option. They are
    // opened as if dropped together: one file alone, several as a batch, as a
    // desktop's "Open With" on a selection passes them. On Windows they come
    // from the UTF-16 command line, so names in any script survive.
    std::vector<std::filesystem::path> startup_paths;
    for (const auto& argument : vantrel::program_arguments(argc, argv))
        startup_paths.push_back(vantrel::path_from_utf8(argument));

    // Before any window or thread, so that a fault anywhere later is reported.
    vantrel::install_crash_hook();
    // A kill, Ctrl-C or a closed terminal closes the window the normal way,
    // so that no encoder or half-written file outlives it.
    vantrel::watch_termination_requests(vantrel::request_window_close);

    auto window = vantrel::AppWindow::open();
    if (!window) {
        fmt::print(stderr, "Error: {}\n", window.error());
        return 1;
    }
    {
        const vantrel::CreationContext context{.gl_lookup = vantrel::gl_proc_address,
                                               .request_repaint = vantrel::request_window_repaint};
        auto shell = vantrel::create_main_app(context, std::move(startup_paths));
        vantrel::run_frame_loop(**window, *shell);
    }  // the player goes while its OpenGL context still exists
    return 0;
}
