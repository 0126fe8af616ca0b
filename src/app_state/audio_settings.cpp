/*
 * Decides what the audio section offers from the visibility flags, the input and the output
 * format, and changes the audio settings. The changes go through set_setting. Percent and decibel
 * volumes are separate fields, and volume_mode selects the one that is checked or written.
 */
#include "app_state/audio_settings.h"

#include <algorithm>
#include <cmath>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"

namespace vantrel {

bool audio_section_shown(const VisibleSettings& visible, const std::optional<MediaInfo>& media, OutputFormat format) {
    const bool any_control = visible.mute_audio || visible.audio_codec || visible.audio_bitrate ||
                             visible.audio_channels || visible.audio_volume || visible.audio_pitch;
    // Without an input this is false, so the section can show before a file is opened.
    const bool still_image = media && media->is_image;
    return any_control && !still_image && format != OutputFormat::Gif;
}

std::vector<AudioPicker> audio_pickers_shown(const VisibleSettings& visible) {
    std::vector<AudioPicker> pickers;
    if (visible.audio_codec) pickers.push_back(AudioPicker::Codec);
    if (visible.audio_bitrate) pickers.push_back(AudioPicker::Bitrate);
    if (visible.audio_channels) pickers.push_back(AudioPicker::Channels);
    return pickers;
}

std::optional<std::string_view> volume_warning(const CompressionSettings& settings) {
    // Only the current mode's field is looked at: a high volume_db left behind raises no warning
    // in percent mode. The limits are strict, so exactly 200 % gives none.
    if (settings.volume_mode == VolumeMode::Percent) {
        if (settings.volume_percent > 200.0f) return "\u26A0 Over 200% may distort / hard-clip!";
    } else if (settings.volume_db > 20.0f) {
        return "\u26A0 Over +20 dB applies hard clipping!";
    }
    return std::nullopt;
}

void set_volume(MainApp& app, float volume) {
    // std::clamp would let a NaN through, because all its comparisons with one are false.
    if (!std::isfinite(volume)) return;
    if (app.settings.volume_mode == VolumeMode::Percent)
        set_setting(app, &CompressionSettings::volume_percent,
                    std::clamp(volume, VOLUME_PERCENT_RANGE.lowest, VOLUME_PERCENT_RANGE.highest));
    else
        set_setting(app, &CompressionSettings::volume_db,
                    std::clamp(volume, VOLUME_DB_RANGE.lowest, VOLUME_DB_RANGE.highest));
}

void set_mute_audio(MainApp& app, bool mute) { set_setting(app, &CompressionSettings::mute_audio, mute); }

}  // namespace vantrel
