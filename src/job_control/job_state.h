// The job side of the application state: the running compression, its last
// outcome and the batch queue. The window owns one and hands it to the job
// control functions; only the interface thread touches it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "channel.h"
#include "ffmpeg/pipeline/job_events.h"
#include "job_control/batch_item.h"

namespace vantrel {

struct JobState {
    bool compressing = false;  // from start_compression to the frame that receives the job's ending
    float progress = 0.0f;     // 0 to 1, for the progress view
    std::string status_text;   // shown under the progress ring
    std::optional<Receiver<JobEvent>> job_rx;  // the running job's messages
    CancelFlag cancel_flag;                    // the running job's flag; null when none runs
    std::optional<JobResult> result;           // the last finished job, for the result view
    std::optional<std::string> error_message;  // the red banner
    std::vector<BatchItem> queue;
    std::optional<std::size_t> batch_position;  // the item being compressed in a batch run
};

}  // namespace vantrel
