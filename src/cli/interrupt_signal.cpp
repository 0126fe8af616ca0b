#include "cli/interrupt_signal.h"

#include <atomic>
#include <csignal>

namespace vantrel {

namespace {

// Only a lock-free atomic may be touched from a signal handler.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void note_interrupt(int) { interrupted.store(true); }

}  // namespace

void catch_interrupts() { std::signal(SIGINT, note_interrupt); }

bool interrupt_requested() { return interrupted.load(); }

}  // namespace vantrel
