// How many processors this process may run on: the system's affinity for it,
// so that a program started on a few cores (taskset, a job object) hands its
// encoders as many threads as it has cores, not as the machine has.
#pragma once

namespace vantrel {

// Linux: the CPUs in the process's affinity mask; Windows: the processors in
// its affinity mask. At least 1.
unsigned usable_processor_count();

}  // namespace vantrel
