// Showing a running job: a one-line bar with status, percent and time left on
// a terminal, or one JSON line per job message for programs.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ffmpeg/pipeline/job_events.h"
#include "job_control/time_left.h"

namespace vantrel {

// "clip.mp4 [#######.............]  35% Encoding (libx264)... 0:42 left"; "--:--"
// when the time left is unknown.
std::string progress_bar_line(std::string_view label, float fraction, std::string_view status,
                              std::optional<double> seconds_left);

// What a finished job says: "clip.mp4: done -> /out/clip (1).mp4 (12.0 MB -> 3.1 MB, 74% smaller, 8.2 s)"
// and, when there is one, the companion on a second line.
std::string done_text(std::string_view label, const JobResult& result);

class ProgressDisplay {
public:
    // `json`: JSON lines on standard output. Otherwise the bar is drawn on
    // standard error when `terminal`, and the endings are written as text,
    // with a warning when the separate MP3 was not written. A reader that
    // has gone stops the run (guarded_output.h).
    ProgressDisplay(bool json, bool terminal);

    // The job of the input shown as `label` starts.
    void start_job(std::string label);

    void show(const JobEvent& event);

private:
    void draw_bar(const JobProgress& progress);
    void clear_bar();

    bool json_;
    bool terminal_;
    std::string label_;
    PassTimeLeft time_left_;
    bool bar_shown_ = false;
};

}  // namespace vantrel
