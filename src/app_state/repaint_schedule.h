// When the window paints again without input: often while work is in
// progress, less often while the preview plays, otherwise never, so the
// program sleeps until the user or the playback library wakes it.
#pragma once

#include <chrono>
#include <optional>

namespace vantrel {

struct RepaintInputs {
    bool job_running = false;
    bool probe_running = false;
    bool update_work_running = false;  // an installer download, or a check yet to answer
    bool file_loaded = false;
    bool result_shown = false;
    bool player_exists = false;
    bool player_paused = false;
};

inline constexpr std::chrono::milliseconds WORK_REPAINT_PERIOD{40};
inline constexpr std::chrono::milliseconds PLAYBACK_REPAINT_PERIOD{100};

// The delay of the next timed repaint, first match wins: a job, a probe or
// update work running, 40 ms; a loaded file or a shown result with the player playing,
// 100 ms; otherwise none.
std::optional<std::chrono::milliseconds> timed_repaint(const RepaintInputs& inputs);

}  // namespace vantrel
