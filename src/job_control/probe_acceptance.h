// Taking the probe's description of the input into the application state:
// the whole duration as trim range on a file not trimmed yet, the mute
// default, and whether an auto-started file is compressed now. The window and
// the command-line program both open files through this, so they behave alike.
#pragma once

#include <optional>

#include "ffmpeg/probing/media_info.h"
#include "ffmpeg/probing/probe.h"
#include "settings/compression_settings.h"

namespace vantrel {

// What the caller still has to do after an accepted result.
struct ProbeAcceptance {
    bool trim_range_reset = false;  // reset the timeline view
    bool start_compression = false;  // the file was opened with auto_start and no job runs
};

// Whether `result` describes the current input: one is loaded and its path
// has the same components. Anything else is a stale probe, dropped silently.
bool is_current_probe_result(const std::optional<MediaInfo>& media, const ProbeResult& result);

// Applies a current result, or returns none and changes nothing for a stale
// one. When the trim range is not set yet (in at most 0.01, out at most 0.1)
// and the duration is above 0, the range becomes the whole duration and all
// cuts go. Audio is muted for a still image or a GIF, otherwise exactly when
// the input has no audio. `media` becomes the result's description.
std::optional<ProbeAcceptance> accept_probe_result(std::optional<MediaInfo>& media, CompressionSettings& settings,
                                                   ProbeResult result, bool compressing);

}  // namespace vantrel
