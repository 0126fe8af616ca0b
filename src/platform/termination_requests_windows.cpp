#include "platform/termination_requests.h"

#include <atomic>

#include <windows.h>

namespace vantrel {
namespace {

std::atomic<void (*)()> request_handler{nullptr};

// Runs on a thread the system starts for the event.
BOOL WINAPI on_console_event(DWORD) {
    if (auto handler = request_handler.load()) handler();
    return TRUE;
}

}  // namespace

void watch_termination_requests(void (*on_request)()) {
    request_handler = on_request;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void ignore_broken_pipes() {}

}  // namespace vantrel
