/*
 * Blocks the three signals, then starts one detached thread that collects them with sigwait. The
 * order matters: a new thread inherits the signal mask of its creator, so blocking first covers
 * this thread and those started later.
 */
#include "platform/termination_requests.h"

#include <csignal>
#include <system_error>
#include <thread>

#include <pthread.h>

namespace vantrel {
namespace {

sigset_t termination_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

void watch_termination_requests(void (*on_request)()) {
    const sigset_t signals = termination_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread([signals, on_request] {
            while (true) {
                int received = 0;
                // Requests are handled one at a time; repeats of one signal that arrive during
                // on_request merge into one.
                if (sigwait(&signals, &received) == 0) on_request();
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without the thread the signals would stay blocked and be lost.
        pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

void ignore_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace vantrel
