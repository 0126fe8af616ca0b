// What the preview player knows about the playing file, kept from libmpv's
// property-change events, and the status (app_state/preview_control.h) the
// views read each frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <mpv/client.h>

#include "mpv/player_filters.h"

namespace vantrel {

// The observed properties; the reply identifier of each is its position + 1.
struct ObservedProperty {
    const char* name;
    mpv_format format;
};
inline constexpr std::array<ObservedProperty, 10> OBSERVED_PROPERTIES = {{
    {"pause", MPV_FORMAT_FLAG},
    {"time-pos", MPV_FORMAT_DOUBLE},
    {"duration", MPV_FORMAT_DOUBLE},
    {"estimated-vf-fps", MPV_FORMAT_DOUBLE},
    {"container-fps", MPV_FORMAT_DOUBLE},
    {"width", MPV_FORMAT_INT64},
    {"height", MPV_FORMAT_INT64},
    {"video-codec", MPV_FORMAT_STRING},
    {"audio-codec-name", MPV_FORMAT_STRING},
    {"hwdec-current", MPV_FORMAT_STRING},
}};

// The player's state apart from the library handles and OpenGL objects.
struct PlayerState {
    PlaybackStatus observed;  // as the library last reported it
    double container_fps = 30.0;
    std::array<double, 5> sent_picture{};  // last values sent, in PICTURE_PROPERTIES order
    std::optional<CropPixels> software_crop;
    float free_rotation = 0.0f;
    bool has_file = false;
    bool needs_redraw = true;
    bool flip_horizontal = false;
    bool flip_vertical = false;
};

// Texts emptied, numbers zero, not paused, container rate back to 30: the
// state right after a file is loaded or playback stops.
void reset_playback_fields(PlayerState& state);

// Applies one property-change event; values of an unexpected format, unknown
// reply identifiers and events without data leave the state as it is.
void apply_property_change(PlayerState& state, std::uint64_t reply_id, const mpv_event_property& change);

// The views' copy: empty with no file; the frame rate falls back to the
// container's (at least 30) until the output rate is known.
PlaybackStatus playback_status(const PlayerState& state);

}  // namespace vantrel
