// The running program's own process.
#pragma once

#include "platform/child_process.h"

namespace vantrel {

// The id of the running process, as the system shows it.
ProcessId current_process_id();

}  // namespace vantrel
