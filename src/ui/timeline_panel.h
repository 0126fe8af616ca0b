// The timeline under the preview: the bar with the playhead, the in and out
// handles and the cuts; the overview bar while zoomed; the time row with the
// zoom controls; the transport row with the trim buttons, "✂ Add Cut" and the
// preview's volume; and the list of removed cuts.
#pragma once

#include <optional>

#include "app_state/timeline.h"
#include "settings/compression_settings.h"

namespace vantrel {

// What the panel shows of playback this frame.
struct TimelinePlayback {
    double length = 0.0;    // see timeline_length()
    double playhead = 0.0;  // the player's position
    bool paused = false;
};

// Whether the transport row puts the preview's volume on a line of its own in
// a panel `width` points wide, and the height that line adds.
bool timeline_volume_wraps(const CompressionSettings& settings, double length, float width);
float timeline_volume_wrap_height();

// Draws the panel at the cursor over the available width, edits the trim
// range, the cuts and the view as the user asks, and returns the frame's
// playback action (the last control's when several act).
std::optional<TimelineAction> draw_timeline_panel(CompressionSettings& settings, TimelineState& state,
                                                  const TimelinePlayback& playback);

}  // namespace vantrel
