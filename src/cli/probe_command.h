// vantrel-cli probe FILE: the input's description as one JSON object.
#pragma once

#include "cli/cli_options.h"

namespace vantrel {

// Prints the MediaInfo fields by name; a file ffprobe cannot read gets the
// default description. Returns the exit status.
int run_probe(const ProbeCommand& command);

}  // namespace vantrel
