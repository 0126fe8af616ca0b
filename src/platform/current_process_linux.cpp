/*
 * Widens the result of getpid to the 64-bit ProcessId.
 */
#include "platform/current_process.h"

#include <unistd.h>

namespace vantrel {

ProcessId current_process_id() { return static_cast<ProcessId>(getpid()); }

}  // namespace vantrel
