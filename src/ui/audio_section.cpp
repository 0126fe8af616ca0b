/*
 * Draws the audio controls afresh each frame from app.settings. The mute box and the sliders edit
 * a local copy, and a change goes back through set_mute_audio, set_volume or set_setting.
 * draw_audio_section decides what appears: the mute row first, then the pickers in two columns,
 * then volume and pitch, each under its visibility flag.
 */
#include "ui/audio_section.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app_state/audio_settings.h"
#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "ui/look/card.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"
#include "ui/setting_fields.h"

namespace vantrel {

namespace {

constexpr TextStyle CAPTION{.size = 11.5f, .colour = TEXT_SECONDARY};
constexpr TextStyle WARNING{.size = 10.5f, .colour = RED};

void draw_mute_row(MainApp& app) {
    const CompressionSettings& settings = app.settings;
    bool mute = settings.mute_audio;
    if (styled_checkbox("Mute Audio", mute, {.size = 12.0f, .colour = TEXT_PRIMARY})) set_mute_audio(app, mute);
    // `settings` is a reference, so this test sees the mute state as the checkbox above left it,
    // in the same frame.
    if (!settings.mute_audio)
        setting_checkbox(app, "Auto-Mute Silent Tracks (<-60 dB)", &CompressionSettings::auto_mute_silence, CAPTION);
}

void bitrate_list(MainApp& app, float width) {
    const std::optional<std::uint32_t> current = app.settings.audio_bitrate_kbps;
    if (!begin_choice_list("##vt_audio_bitrate", audio_bitrate_label(current), width)) return;
    // The outer optional says whether an entry was picked, the inner one is the bitrate, where
    // nullopt is a choice of its own. emplace(std::nullopt) therefore makes an outer value holding
    // an empty inner one; assigning nullopt would clear the outer one and the pick would be lost.
    std::optional<std::optional<std::uint32_t>> chosen;
    if (choice_entry(audio_bitrate_label(std::nullopt), !current)) chosen.emplace(std::nullopt);
    for (const std::uint32_t kbps : AUDIO_BITRATE_CHOICES_KBPS)
        if (choice_entry(audio_bitrate_label(kbps), current == kbps)) chosen.emplace(kbps);
    end_choice_list();
    if (chosen) set_setting(app, &CompressionSettings::audio_bitrate_kbps, *chosen);
}

void channel_buttons(MainApp& app) {
    const TextStyle style{.size = 12.0f, .colour = TEXT_PRIMARY};
    const AudioChannels current = app.settings.audio_channels;
    if (styled_radio_button("Stereo##vt_stereo", current == AudioChannels::Stereo, style))
        set_setting(app, &CompressionSettings::audio_channels, AudioChannels::Stereo);
    ImGui::SameLine(0.0f, 10.0f);
    if (styled_radio_button("Mono##vt_mono", current == AudioChannels::Mono, style))
        set_setting(app, &CompressionSettings::audio_channels, AudioChannels::Mono);
}

void draw_picker(MainApp& app, AudioPicker picker, float cell_width) {
    // Four points narrower than the cell but at least 80: a cell of 150 gives 146, a cell of 60
    // gives 80.
    const float width = std::max(cell_width - 4.0f, 80.0f);
    switch (picker) {
        case AudioPicker::Codec:
            text_line(CAPTION, "Codec");
            setting_choice_list(app, "##vt_audio_codec", &CompressionSettings::audio_codec, enum_members<AudioCodec>(),
                                width);
            break;
        case AudioPicker::Bitrate:
            text_line(CAPTION, "Bitrate");
            bitrate_list(app, width);
            break;
        case AudioPicker::Channels:
            text_line(CAPTION, "Channels");
            channel_buttons(app);
            break;
    }
}

void draw_volume(MainApp& app) {
    const CompressionSettings& settings = app.settings;
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float row_left = ImGui::GetCursorScreenPos().x;
    // Read once, so that button looks, range, value and format agree for the whole frame; a press
    // on "%" or "dB" shows in them from the next frame.
    const bool percent = settings.volume_mode == VolumeMode::Percent;
    const ButtonLook percent_look = switch_button_look(percent);
    const ButtonLook db_look = switch_button_look(!percent);
    // Measured before drawing, to place the pair at the right end: in a row of 300, buttons of 30
    // and 28 with the gap of 3 take 61, so "%" starts 239 from the left.
    const float buttons_width = styled_button_size("%", percent_look).x + 3.0f + styled_button_size("dB", db_look).x;

    ImGui::AlignTextToFramePadding();
    text_line(CAPTION, "Volume / Loudness");
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::SetCursorScreenPos(ImVec2(row_left + row_width - buttons_width, ImGui::GetCursorScreenPos().y));
    if (styled_button("%##vt_volume_percent", percent_look))
        set_setting(app, &CompressionSettings::volume_mode, VolumeMode::Percent);
    ImGui::SameLine(0.0f, 3.0f);
    if (styled_button("dB##vt_volume_db", db_look)) set_setting(app, &CompressionSettings::volume_mode, VolumeMode::Decibel);

    vertical_gap(4.0f);
    ImGui::SetNextItemWidth(row_width);
    const VolumeRange range = percent ? VOLUME_PERCENT_RANGE : VOLUME_DB_RANGE;
    // Percent and decibels are separate fields; the slider works on a copy of the one in use.
    float volume = percent ? settings.volume_percent : settings.volume_db;
    const char* format = percent ? "%.0f%%" : "%.1f dB";
    const bool changed =
        ImGui::SliderFloat("##vt_volume", &volume, range.lowest, range.highest, format, ImGuiSliderFlags_AlwaysClamp);
    slider_value_over_grab(format, volume);
    if (changed) set_volume(app, volume);
    // Judged after set_volume on the referenced settings, so the warning follows a drag without a
    // frame's delay.
    if (const auto warning = volume_warning(settings)) wrapped_text(WARNING, *warning, row_width);
}

void draw_pitch(MainApp& app) {
    ImGui::AlignTextToFramePadding();
    text_line(CAPTION, "Pitch Shift");
    ImGui::SameLine(0.0f, 8.0f);
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 60.0f));
    int semitones = app.settings.pitch_semitones;
    const char* format = "%d st";
    const bool changed = ImGui::SliderInt("##vt_pitch", &semitones, -36, 36, format, ImGuiSliderFlags_AlwaysClamp);
    slider_value_over_grab(format, semitones);
    if (changed) set_setting(app, &CompressionSettings::pitch_semitones, semitones);
}

}  // namespace

bool draw_audio_section(MainApp& app) {
    const VisibleSettings& visible = app.interface_settings.visible;
    if (!audio_section_shown(visible, app.input.media, app.settings.output_format)) return false;
    section_heading("\U0001F50A  Audio Settings");
    // Lives until the function returns, by either of the returns below, so all the controls are
    // drawn within its lifetime.
    const FramedBox card(section_card_look());
    if (visible.mute_audio) draw_mute_row(app);
    // Muted audio still counts as a drawn section, hence true, but the remaining controls are left
    // out.
    if (app.settings.mute_audio) return true;

    const auto pickers = audio_pickers_shown(visible);
    // The condition reads as (row > 0 || mute_audio) ? 6 : 0, so only a first row with no mute row
    // above it goes without a gap.
    two_column_rows(
        static_cast<int>(pickers.size()),
        [&](int row) { return row > 0 || visible.mute_audio ? 6.0f : 0.0f; },
        [&](int index, float width) { draw_picker(app, pickers[static_cast<std::size_t>(index)], width); });
    if (visible.audio_volume) {
        vertical_gap(8.0f);
        draw_volume(app);
    }
    if (visible.audio_pitch) {
        vertical_gap(6.0f);
        draw_pitch(app);
    }
    return true;
}

}  // namespace vantrel
