// Writing vantrel-cli's output while a job may run: a reader that has gone
// away (a closed pipe) must not end the program before the job has cleaned
// up, so a failed write stops the run as Ctrl-C does instead.
#pragma once

#include <cstdio>
#include <string_view>

namespace vantrel {

// Writes `text` to `stream` and flushes it; when that fails, the interrupt
// flag is raised (interrupt_signal.h) and the text is dropped.
void write_out(std::FILE* stream, std::string_view text);

}  // namespace vantrel
