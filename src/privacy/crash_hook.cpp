#include "privacy/crash_hook.h"

#include <cstdlib>
#include <exception>

namespace vantrel {
namespace {

std::terminate_handler previous_handler = nullptr;

// A fault inside the hook itself must not send again or loop.
thread_local bool handling_fault = false;

CrashFault current_fault() {
    CrashFault fault{"", "<unknown>", 0, 0};
    const std::exception_ptr active = std::current_exception();
    if (!active) {
        fault.message = "terminate called without an active exception";
        return fault;
    }
    try {
        std::rethrow_exception(active);
    } catch (const std::exception& error) {
        fault.message = error.what();
    } catch (...) {
        fault.message = "an exception that is not a std::exception";
    }
    return fault;
}

[[noreturn]] void crash_hook() {
    if (!handling_fault) {
        handling_fault = true;
        try {
            send_crash_report(current_fault());
        } catch (...) {
            // Whatever went wrong while reporting, the previous handler runs.
        }
    }
    if (previous_handler) previous_handler();
    std::abort();
}

}  // namespace

void install_crash_hook() {
    if (std::get_terminate() == crash_hook) return;
    previous_handler = std::set_terminate(crash_hook);
}

}  // namespace vantrel
