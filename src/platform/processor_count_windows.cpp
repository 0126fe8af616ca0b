/*
 * Counts the bits set in the process's affinity mask, falling back on the system's processor
 * count.
 */
#include "platform/processor_count.h"

#include <bitset>

#include <windows.h>

namespace vantrel {

unsigned usable_processor_count() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    // Mask 0x0F gives 4; a zero mask names no processor, so it is not counted.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 && process_mask != 0)
        return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process_mask).count());
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1u;
}

}  // namespace vantrel
