// Adding a cut on the timeline around the playhead.
#pragma once

#include "ffmpeg/settings/compression_settings.h"

namespace vantrel {

// Appends a segment around `playhead` (seconds) sized to the trim range of an
// input lasting `duration` seconds, with the next cut id. Returns false, and
// changes nothing, when the range leaves no room for a segment.
bool add_cut(CompressionSettings& settings, double playhead, double duration);

}  // namespace vantrel
