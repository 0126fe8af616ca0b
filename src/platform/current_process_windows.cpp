/*
 * Widens the DWORD from GetCurrentProcessId to the 64-bit ProcessId.
 */
#include "platform/current_process.h"

#include <windows.h>

namespace vantrel {

ProcessId current_process_id() { return static_cast<ProcessId>(GetCurrentProcessId()); }

}  // namespace vantrel
