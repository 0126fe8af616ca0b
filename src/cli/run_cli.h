// The whole program behind main: reads the command line and runs the
// command (help, probe, encoders or compress).
#pragma once

#include <string>
#include <vector>

namespace vantrel {

// `args` are the arguments after the program name. Returns the exit status.
int run_cli(const std::vector<std::string>& args);

}  // namespace vantrel
