// The process-wide crash hook: the terminate handler, which C++ calls on the
// failing thread when a fault ends the program (an exception nobody caught,
// an exception leaving a thread or a noexcept function, std::terminate
// called directly). It sends a crash report when the privacy file allows it, then hands
// the fault to the handler it replaced, which writes it to standard error and
// ends the program. Nothing is sent from a signal handler.
#pragma once

#include "privacy/reports.h"

namespace vantrel {

// Installs the crash hook in place of the current terminate handler, keeping
// that one for chaining. Called once by the program entry before any window
// or thread exists; a second call changes nothing.
void install_crash_hook();

// The fault being handled now, as the crash report describes it: the active
// exception's message (or that there is none). C++ does not say where an
// exception was thrown, so the location is "<unknown>:0:0".
CrashFault current_fault();

}  // namespace vantrel
