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
// or thread exists; a second call changes nothing. The report describes the
// fault by the active exception's message (or says there is none); C++ does
// not tell where an exception was thrown, so its location is "<unknown>:0:0".
void install_crash_hook();

}  // namespace vantrel
