// The job side of the main window without a window: the state it holds and
// the steps of its frame loop that concern files and jobs, built from the same
// job control functions the window calls. Opening runs the real probe with the
// system's ffprobe; the job thread's body is given.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/probing/media_info.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/job_events_reception.h"
#include "job_control/job_state.h"
#include "job_control/start_compression.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel::test {

class WindowStandIn {
public:
    explicit WindowStandIn(JobRunner runner);

    // The intake with paths that exist: the queue rules, then the first is
    // opened without auto_start.
    void open_files(const std::vector<std::filesystem::path>& paths);

    // The provisional description, then the probe; a still image with
    // auto_start starts at once.
    void open_input(const std::filesystem::path& path, bool auto_start);

    // "Compress Now".
    bool compress_now();

    // One frame's worth of the probe and job messages. A batch advance opens
    // the next file with auto_start, as the window does.
    JobEventsOutcome frame();

    // Runs frames until a job ends (none when nothing ends within a minute,
    // which fails the test).
    JobEventsOutcome run_until_job_ends();

    // Runs frames until `condition` holds; false when it does not within a minute.
    bool run_until(const std::function<bool()>& condition);

    JobState job;
    std::optional<MediaInfo> media;
    CompressionSettings settings;
    VisibleSettings visible;
    ExportMode export_mode = ExportMode::Together;
    std::optional<std::filesystem::path> ffmpeg_path;
    std::optional<std::filesystem::path> ffprobe_path;
    HardwareEncoders hw_encoders;

private:
    void receive_probe();

    JobRunner runner_;
    std::optional<Receiver<ProbeResult>> probe_rx_;
};

}  // namespace vantrel::test
