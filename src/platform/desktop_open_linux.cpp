/*
 * Opens pages and folders through xdg-open and selects files through a D-Bus call.
 * show_in_file_manager looks up the helper programs on the caller's thread and packs them into a
 * ShowItemsPlan, which a detached thread carries out. Failures after that thread has started do
 * not reach the caller.
 */
#include "platform/desktop_open.h"

#include <optional>
#include <system_error>
#include <thread>

#include "platform/child_process.h"
#include "platform/freedesktop_file_manager.h"
#include "platform/system_queries.h"

namespace vantrel {
namespace {

// Desktop helpers come from the fixed system folders only, never from PATH.
std::optional<std::filesystem::path> find_system_program(const char* name) {
    for (const auto& dir : system_program_dirs()) {
        std::error_code ignored;
        auto candidate = dir / name;
        // A folder that is missing or cannot be read counts as no match, and the search goes on
        // with the next one.
        if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

bool runs_successfully(const std::filesystem::path& program, const std::vector<std::string>& args) {
    // The helper is tied to the program by default, and its death signal follows the starting
    // thread, so the same thread waits for it.
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
    if (!child) return false;
    auto code = child->wait();
    return code && *code == 0;
}

// All that the detached thread needs, held by value because the caller may have returned by then.
struct ShowItemsPlan {
    std::optional<std::filesystem::path> dbus_send;
    std::optional<std::filesystem::path> gdbus;
    std::optional<std::filesystem::path> xdg_open;
    std::filesystem::path file;
};

void carry_out(const ShowItemsPlan& plan) {
    // Each way is tried only when the one before is not installed or did not exit with 0. The last
    // one opens the parent folder without selecting the file: for /a/b.mp4 it opens /a.
    if (plan.dbus_send && runs_successfully(*plan.dbus_send, show_items_dbus_send_args(plan.file))) return;
    if (plan.gdbus && runs_successfully(*plan.gdbus, show_items_gdbus_args(plan.file))) return;
    if (plan.xdg_open) (void)launch_detached(*plan.xdg_open, {plan.file.parent_path().string()});
}

}  // namespace

std::expected<void, std::string> open_with_desktop(const std::string& url_or_folder) {
    auto xdg_open = find_system_program("xdg-open");
    if (!xdg_open) return std::unexpected(std::string("xdg-open is not installed"));
    return launch_detached(*xdg_open, {url_or_folder});
}

std::expected<void, std::string> show_in_file_manager(const std::filesystem::path& file) {
    std::error_code ignored;
    // The path is made absolute here, so a later change of the current folder cannot alter its
    // meaning for the thread.
    ShowItemsPlan plan{find_system_program("dbus-send"), find_system_program("gdbus"),
                       find_system_program("xdg-open"), std::filesystem::absolute(file, ignored)};
    if (!plan.dbus_send && !plan.gdbus && !plan.xdg_open)
        return std::unexpected(std::string("neither dbus-send, gdbus nor xdg-open is installed"));
    // The bus call waits for the file manager's answer; that wait, and the
    // fallback it may lead to, happen off the caller's thread.
    try {
        std::thread([plan = std::move(plan)] { carry_out(plan); }).detach();
    } catch (const std::system_error& error) {
        return std::unexpected(std::string("cannot start a thread for the file manager: ") + error.what());
    }
    return {};
}

}  // namespace vantrel
