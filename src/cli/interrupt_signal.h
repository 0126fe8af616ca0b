// Ctrl-C while vantrel-cli runs. The signal handler only raises a flag; the
// main thread passes it on to the running job's cancel flag, and the job stops
// FFmpeg and cleans up before the program ends.
#pragma once

namespace vantrel {

// From now on SIGINT no longer ends the program at once; it is only noted.
void catch_interrupts();

// Whether a SIGINT has arrived since catch_interrupts.
bool interrupt_requested();

}  // namespace vantrel
