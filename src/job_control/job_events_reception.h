// The frame loop's handling of the running job's messages: progress updates,
// the job's ending and the batch advance. What needs the window (opening the
// next file, the player, the statistics report) comes back to the caller.
#pragma once

#include <filesystem>
#include <optional>

#include "ffmpeg/pipeline/job_events.h"
#include "job_control/job_state.h"

namespace vantrel {

enum class JobEnding { Done, Failed, Cancelled };

// What the window still has to do after the job's messages were applied.
struct JobEventsOutcome {
    std::optional<JobEnding> ending;  // none: no job, or it goes on
    // With a Done ending: the finished job's result, for the statistics report
    // (sent for every finished job, batch items included).
    std::optional<JobResult> done_result;
    // The next batch item, to open with auto_start; the result view stays hidden.
    std::optional<std::filesystem::path> open_next;
    // The result view is shown: reset the player and load state.result's output.
    bool show_result = false;
};

// Takes every pending message without waiting. JobProgress updates progress
// and status each time. Of several endings in one poll JobDone wins over
// JobFailed and JobFailed over JobCancelled; of several JobFailed the last
// text counts. An ending ends the job (no longer compressing, its flag and
// channel dropped), then:
// - Failed: the current batch item fails with the text, the run ends, and the
//   text goes to the banner;
// - Cancelled: the run ends, later items stay Pending, status "Cancelled";
// - Done: the current batch item is done; when another follows it becomes the
//   current one and is returned to open; otherwise the run ends, the result is
//   stored and progress is 1.
// A channel whose job ended without an ending stays and is polled again.
JobEventsOutcome receive_job_events(JobState& state);

}  // namespace vantrel
