// vantrel-cli compress [options] FILE...
#pragma once

#include "cli/cli_options.h"

namespace vantrel {

// Opens every input, checks its settings as "Compress Now" does (unless
// --force), then prints the dry runs or runs the jobs. Returns the exit status.
int run_compress(const CompressCommand& command);

}  // namespace vantrel
