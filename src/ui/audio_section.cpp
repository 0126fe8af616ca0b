/*
 * Draws the audio controls anew each frame from the settings and writes changes straight back into
 * them. draw_audio_section first asks whether the section applies, then stacks the mute row, the
 * pickers in two columns, the volume and the pitch, leaving out what the visibility flags hide.
 * While audio is muted, everything after the mute row is left out. Mute and pitch changes also
 * involve the whole app; the other controls touch only the settings.
 */
#include "ui/audio_section.h"

#include <algorithm>
#include <string>

#include "app_state/audio_settings.h"
#include "app_state/main_app.h"
#include "app_state/settings_preview.h"
#include "ui/look/card.h"
#include "ui/look/setting_controls.h"
#include "ui/look/styled_button.h"
#include "ui/look/theme.h"

namespace vantrel {

namespace {

constexpr TextStyle CAPTION{.size = 11.5f, .colour = TEXT_SECONDARY};
constexpr TextStyle WARNING{.size = 10.5f, .colour = RED};

void draw_mute_row(MainApp& app) {
    CompressionSettings& settings = app.settings;
    // The checkbox edits this copy, so a click reaches the settings only by way of set_mute_audio.
    bool mute = settings.mute_audio;
    if (styled_checkbox("Mute Audio", mute, {.size = 12.0f, .colour = TEXT_PRIMARY})) set_mute_audio(app, mute);
    // Reads the field again after the click was handled, not the copy, so this row follows what
    // set_mute_audio stored in the same frame.
    if (!settings.mute_audio)
        styled_checkbox("Auto-Mute Silent Tracks (<-60 dB)", settings.auto_mute_silence, CAPTION);
}

void bitrate_list(CompressionSettings& settings, float width) {
    // Returning here also skips end_choice_list, which is called only for a list that was begun.
    if (!begin_choice_list("##vt_audio_bitrate", audio_bitrate_label(settings.audio_bitrate_kbps), width)) return;
    // An unset bitrate is a choice of its own: std::nullopt supplies its label, and picking it
    // empties the field.
    if (choice_entry(audio_bitrate_label(std::nullopt), !settings.audio_bitrate_kbps))
        settings.audio_bitrate_kbps.reset();
    for (const std::uint32_t kbps : AUDIO_BITRATE_CHOICES_KBPS)
        if (choice_entry(audio_bitrate_label(kbps), settings.audio_bitrate_kbps == kbps))
            settings.audio_bitrate_kbps = kbps;
    end_choice_list();
}

void channel_buttons(CompressionSettings& settings) {
    const TextStyle style{.size = 12.0f, .colour = TEXT_PRIMARY};
    if (styled_radio_button("Stereo##vt_stereo", settings.audio_channels == AudioChannels::Stereo, style))
        settings.audio_channels = AudioChannels::Stereo;
    ImGui::SameLine(0.0f, 10.0f);
    if (styled_radio_button("Mono##vt_mono", settings.audio_channels == AudioChannels::Mono, style))
        settings.audio_channels = AudioChannels::Mono;
}

void draw_picker(CompressionSettings& settings, AudioPicker picker, float cell_width) {
    // A little narrower than the cell but at least 80: a cell of 200 gives 196, one of 60 gives
    // 80.
    const float width = std::max(cell_width - 4.0f, 80.0f);
    switch (picker) {
        case AudioPicker::Codec:
            text_line(CAPTION, "Codec");
            enum_choice_list("##vt_audio_codec", settings.audio_codec, enum_members<AudioCodec>(), width);
            break;
        case AudioPicker::Bitrate:
            text_line(CAPTION, "Bitrate");
            bitrate_list(settings, width);
            break;
        case AudioPicker::Channels:
            text_line(CAPTION, "Channels");
            channel_buttons(settings);
            break;
    }
}

void draw_volume(CompressionSettings& settings) {
    // Width and left edge are taken before anything is drawn, since each item moves the cursor.
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float row_left = ImGui::GetCursorScreenPos().x;
    // Read once before the buttons, so a press stores the new mode at once, but the button looks
    // and the choice of slider follow in the next frame.
    const bool percent = settings.volume_mode == VolumeMode::Percent;
    const ButtonLook percent_look = switch_button_look(percent);
    const ButtonLook db_look = switch_button_look(!percent);
    // The 3.0f must equal the SameLine gap between the two buttons, or the pair no longer ends at
    // the row's right edge.
    const float buttons_width = styled_button_size("%", percent_look).x + 3.0f + styled_button_size("dB", db_look).x;

    ImGui::AlignTextToFramePadding();
    text_line(CAPTION, "Volume / Loudness");
    ImGui::SameLine(0.0f, 0.0f);
    // Right-aligns the pair: a row from x 20, 300 wide, with 50 of buttons, puts them at 270.
    ImGui::SetCursorScreenPos(ImVec2(row_left + row_width - buttons_width, ImGui::GetCursorScreenPos().y));
    if (styled_button("%##vt_volume_percent", percent_look)) settings.volume_mode = VolumeMode::Percent;
    ImGui::SameLine(0.0f, 3.0f);
    if (styled_button("dB##vt_volume_db", db_look)) settings.volume_mode = VolumeMode::Decibel;

    vertical_gap(4.0f);
    ImGui::SetNextItemWidth(row_width);
    if (percent)
        ImGui::SliderFloat("##vt_volume", &settings.volume_percent, 0.0f, 2000.0f, "%.0f%%");
    else
        ImGui::SliderFloat("##vt_volume", &settings.volume_db, -100.0f, 200.0f, "%.1f dB");
    // Asked after the buttons and the slider, so the warning already sees this frame's changes.
    if (const auto warning = volume_warning(settings)) wrapped_text(WARNING, *warning, row_width);
}

void draw_pitch(MainApp& app) {
    ImGui::AlignTextToFramePadding();
    text_line(CAPTION, "Pitch Shift");
    ImGui::SameLine(0.0f, 8.0f);
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 60.0f));
    // AlwaysClamp holds typed numbers to the range too, not just dragged ones. The preview is told
    // only in frames where the value changed.
    if (ImGui::SliderInt("##vt_pitch", &app.settings.pitch_semitones, -36, 36, "%d st", ImGuiSliderFlags_AlwaysClamp))
        show_pitch_in_preview(app);
}

}  // namespace

bool draw_audio_section(MainApp& app) {
    const VisibleSettings& visible = app.interface_settings.visible;
    if (!audio_section_shown(visible, app.input.media, app.settings.output_format)) return false;
    section_heading("\U0001F50A  Audio Settings");
    // Lives until the function returns, so the early return for muted audio leaves the card in the
    // same way as the full path.
    const FramedBox card(section_card_look());
    if (visible.mute_audio) draw_mute_row(app);
    if (app.settings.mute_audio) return true;

    // The list's size sets the number of cells below. The first row gets a gap only when the mute
    // row stands above it.
    const auto pickers = audio_pickers_shown(visible);
    two_column_rows(
        static_cast<int>(pickers.size()),
        [&](int row) { return row > 0 || visible.mute_audio ? 6.0f : 0.0f; },
        [&](int index, float width) { draw_picker(app.settings, pickers[static_cast<std::size_t>(index)], width); });
    if (visible.audio_volume) {
        vertical_gap(8.0f);
        draw_volume(app.settings);
    }
    if (visible.audio_pitch) {
        vertical_gap(6.0f);
        draw_pitch(app);
    }
    return true;
}

}  // namespace vantrel
