/*
 * Holds the single cancel flag behind every way of stopping a run: a termination request and lost
 * output both end in raise_interrupt, and nothing here lowers the flag again.
 */
#include "cli/interrupt_signal.h"

#include "platform/termination_requests.h"

namespace vantrel {

namespace {

void raise_interrupt() { interrupt_flag()->store(true); }

}  // namespace

void catch_interrupts() {
    interrupt_flag();  // made before the thread that raises it
    ignore_broken_pipes();
    watch_termination_requests(raise_interrupt);
}

const CancelFlag& interrupt_flag() {
    static const CancelFlag flag = make_cancel_flag();
    return flag;
}

bool interrupt_requested() { return cancel_requested(interrupt_flag()); }

void note_output_lost() { raise_interrupt(); }

}  // namespace vantrel
