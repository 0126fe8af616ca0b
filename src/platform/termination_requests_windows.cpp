#include "platform/termination_requests.h"

#include <atomic>

#include <windows.h>

namespace vantrel {
namespace {

std::atomic<void (*)()> request_handler{nullptr};

// Runs on a thread the system starts for the event.
BOOL WINAPI on_console_event(DWORD event) {
    const auto handler = request_handler.load();
    if (handler == nullptr) return FALSE;
    handler();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // A closed console window (or the end of the session): the system ends
    // the process as soon as this returns, or some seconds later. Holding on
    // lets the program stop FFmpeg and remove its unfinished output first;
    // the process then ends the normal way, this thread with it.
    Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void watch_termination_requests(void (*on_request)()) {
    request_handler = on_request;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void ignore_broken_pipes() {}

}  // namespace vantrel
