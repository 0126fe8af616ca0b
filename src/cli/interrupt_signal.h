// Ctrl-C, SIGTERM and SIGHUP while vantrel-cli runs, and a reader of its
// output that went away (a closed pipe): each only raises the interrupt flag.
// The main thread passes it on to the running job's cancel flag, and the job
// stops FFmpeg and cleans up before the program ends; a probe is stopped
// through the flag itself.
#pragma once

#include "cancel_flag.h"

namespace vantrel {

// From now on the requests to end no longer end the program at once; they
// are only noted. Writing to a closed pipe fails instead of ending it. Call
// before the program starts any thread.
void catch_interrupts();

// Raised by the first request to end since catch_interrupts, or by
// note_output_lost.
const CancelFlag& interrupt_flag();
bool interrupt_requested();

// The reader of standard output or standard error has gone: nobody follows
// the run any more, so it stops as for Ctrl-C.
void note_output_lost();

}  // namespace vantrel
