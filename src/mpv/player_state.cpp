/*
 * Turns libmpv's property-change events into PlayerState fields and hands the views a status copy.
 * An event carries one format, so at most one of the three typed pointers read up front is set;
 * the reply identifier then picks the field that takes it.
 */
#include "mpv/player_state.h"

#include <algorithm>

#include "utf8_text.h"

namespace vantrel {
namespace {

// The value of a change whose format is `format`, or null when it carries
// none or another format.
template <typename Value>
const Value* value_of(const mpv_event_property& change, mpv_format format) {
    // The format decides what data points to, so it is compared before the cast. On a mismatch the
    // caller gets null and the field keeps its last value.
    if (change.format != format || change.data == nullptr) return nullptr;
    return static_cast<const Value*>(change.data);
}

void apply_text(std::string& field, const mpv_event_property& change) {
    const auto* text = value_of<const char*>(change, MPV_FORMAT_STRING);
    if (text != nullptr && *text != nullptr) field = to_valid_utf8(*text);
}

}  // namespace

// Rotation, flips, crop and sent picture values are not touched here, so they outlast a change of
// file.
void reset_playback_fields(PlayerState& state) {
    state.observed = {};
    state.container_fps = 30.0;
}

void apply_property_change(PlayerState& state, std::uint64_t reply_id, const mpv_event_property& change) {
    const auto* flag = value_of<int>(change, MPV_FORMAT_FLAG);
    const auto* number = value_of<double>(change, MPV_FORMAT_DOUBLE);
    const auto* integer = value_of<std::int64_t>(change, MPV_FORMAT_INT64);
    switch (reply_id) {
    case 1:
        if (flag) state.observed.paused = *flag != 0;
        break;
    case 2:
        if (number) state.observed.time_pos = *number;
        break;
    case 3:
        if (number) state.observed.duration = *number;
        break;
    case 4:
        if (number && *number > 0.1) state.observed.fps = *number;
        break;
    case 5:
        if (number && *number > 0.1) {
            state.container_fps = *number;
            // Fills the gap until an estimate arrives: with fps 0, a container rate of 25 sets
            // both fields to 25. Once fps is 24.97, a later container rate changes container_fps
            // alone.
            if (state.observed.fps <= 0.1) state.observed.fps = *number;
        }
        break;
    case 6:
        if (integer) state.observed.width = *integer;
        break;
    case 7:
        if (integer) state.observed.height = *integer;
        break;
    case 8:
        apply_text(state.observed.video_codec, change);
        break;
    case 9:
        apply_text(state.observed.audio_codec_name, change);
        break;
    case 10:
        apply_text(state.observed.hwdec_current, change);
        break;
    default:
        break;
    }
}

PlaybackStatus playback_status(const PlayerState& state) {
    if (!state.has_file) return {};
    PlaybackStatus status = state.observed;
    // The fallback goes into the copy, so the stored fps stays 0 and a later container rate can
    // still fill it.
    if (status.fps <= 0.1) status.fps = std::max(state.container_fps, 30.0);
    return status;
}

}  // namespace vantrel
