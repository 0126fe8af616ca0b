// Requests from outside to end the program: on Linux the signals SIGTERM,
// SIGINT and SIGHUP (a kill, Ctrl-C, a closed terminal), on Windows the
// console's Ctrl-C, Ctrl-Break and close events. The program then ends the
// normal way, with its clean-up, rather than at once.
#pragma once

namespace vantrel {

// From now on each request calls `on_request` on a thread of its own (so it
// may take locks and wake a window) instead of ending the program. Call it
// once, before the program starts any other thread: on Linux the signals are
// blocked for every thread and taken by that one.
void watch_termination_requests(void (*on_request)());

// Writing to a pipe or socket whose reader has gone fails with an error
// instead of ending the program (Linux: SIGPIPE ignored; nothing to do on
// Windows). Children still get the default behaviour.
void ignore_broken_pipes();

}  // namespace vantrel
