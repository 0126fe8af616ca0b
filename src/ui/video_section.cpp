/*
 * Draws a card of captioned pickers in two columns, with a check box for hardware acceleration
 * under them when there is one to offer. draw_picker puts the caption above a control and hands
 * over to the function for that picker, which may add text boxes when a custom value is selected.
 * Edits of the compression settings go through the shared setting helpers or edit_settings; the
 * switch for extra formats belongs to the panels' state and is written directly.
 */
#include "ui/video_section.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "app_state/main_app.h"
#include "app_state/settings_change.h"
#include "app_state/video_settings.h"
#include "ui/look/card.h"
#include "ui/look/theme.h"
#include "ui/setting_fields.h"

namespace vantrel {

namespace {

constexpr TextStyle PICKER_CAPTION{.size = 12.0f, .colour = TEXT_SECONDARY};
constexpr TextStyle ROW_CAPTION{.size = 11.0f, .colour = TEXT_SECONDARY};
constexpr TextStyle SMALL_CHECKBOX{.size = 10.5f, .colour = TEXT_SECONDARY};
constexpr float CAPTION_GAP = 3.0f;  // between a picker's caption and its list
constexpr float ROW_GAP = 8.0f;
constexpr float ITEM_SPACING = 4.0f;  // between the pieces of a row under a list

// Four points narrower than its cell, but at least 80: a cell of 200 gives 196, while a cell of 70
// gives 80 and is overrun.
float list_width(float cell_width) { return std::max(cell_width - 4.0f, 80.0f); }

// A caption on the line of the text boxes that follow it.
void row_caption(const char* text) {
    // Lowers the text to the line of the framed boxes. SameLine at the end keeps the cursor on
    // that line, so the caller has to draw the box next.
    ImGui::AlignTextToFramePadding();
    text_line(ROW_CAPTION, text);
    ImGui::SameLine(0.0f, ITEM_SPACING);
}

void format_picker(MainApp& app, float width) {
    // Copied once, so the closed list and its entries compare against the same format. The label
    // comes from the setting itself, so an extra format in use is still named while the extra ones
    // are hidden.
    const OutputFormat current = app.settings.output_format;
    // The entries and end_choice_list run only when the list reports itself open.
    if (begin_choice_list("##vt_format", label(current), width)) {
        std::optional<OutputFormat> chosen;
        auto entries = [&](std::span<const OutputFormat> formats) {
            for (const OutputFormat format : formats)
                if (choice_entry(label(format), format == current)) chosen = format;
        };
        entries(MAIN_OUTPUT_FORMATS);
        if (app.panels.show_extra_formats) {
            choice_separator();
            entries(EXTRA_OUTPUT_FORMATS);
        }
        end_choice_list();
        // Applied after the list has ended, so the settings do not change while its entries are
        // being drawn.
        if (chosen) edit_settings(app, [&](CompressionSettings& edited) { choose_output_format(edited, *chosen); });
    }
    vertical_gap(CAPTION_GAP);
    // Drawn after the list, so a tick changes the entries from the next frame on.
    styled_checkbox("Extra formats", app.panels.show_extra_formats, SMALL_CHECKBOX);
}

void quality_picker(MainApp& app, float width) {
    setting_choice_list(app, "##vt_quality", &CompressionSettings::resolution, enum_members<ResolutionPreset>(), width);
    const CompressionSettings& settings = app.settings;
    // Only Custom and Scale need more input; any other preset leaves just the list.
    if (settings.resolution == ResolutionPreset::Custom) {
        vertical_gap(4.0f);
        row_caption("W:");
        setting_text_box(app, "##vt_custom_width", &CompressionSettings::custom_width_text, 48.0f);
        ImGui::SameLine(0.0f, ITEM_SPACING);
        row_caption("H:");
        setting_text_box(app, "##vt_custom_height", &CompressionSettings::custom_height_text, 48.0f);
    } else if (settings.resolution == ResolutionPreset::Scale) {
        vertical_gap(4.0f);
        row_caption("\u00D7");
        // Edited as a copy, because storing the text is not enough here: scale_x_text_edited has
        // to run in the same edit, after the new text is in place.
        std::string scale_x = settings.scale_x_text;
        if (text_box("##vt_scale_x", scale_x, 42.0f)) {
            edit_settings(app, [&](CompressionSettings& edited) {
                edited.scale_x_text = std::move(scale_x);
                scale_x_text_edited(edited);
            });
        }
        ImGui::SameLine(0.0f, ITEM_SPACING);
        // While the scale is locked only the first box is offered, and the "Lock" check box moves
        // up beside it.
        if (!settings.scale_locked) {
            row_caption("H:");
            setting_text_box(app, "##vt_scale_y", &CompressionSettings::scale_y_text, 42.0f);
            ImGui::SameLine(0.0f, ITEM_SPACING);
        }
        setting_checkbox(app, "Lock", &CompressionSettings::scale_locked, SMALL_CHECKBOX);
    }
}

void frame_rate_picker(MainApp& app, float width) {
    setting_choice_list(app, "##vt_fps", &CompressionSettings::fps, enum_members<FpsPreset>(), width);
    if (app.settings.fps != FpsPreset::Custom) return;
    vertical_gap(4.0f);
    row_caption("FPS:");
    setting_text_box(app, "##vt_custom_fps", &CompressionSettings::custom_fps_text, 54.0f);
}

void speed_picker(MainApp& app, float width) {
    setting_choice_list(app, "##vt_speed", &CompressionSettings::speed, enum_members<SpeedPreset>(), width);
    if (app.settings.speed != SpeedPreset::Custom) return;
    vertical_gap(4.0f);
    setting_text_box(app, "##vt_custom_speed", &CompressionSettings::custom_speed_text, 64.0f, "1.0");
}

const char* caption_of(VideoPicker picker) {
    switch (picker) {
        case VideoPicker::Format: return "Format";
        case VideoPicker::VideoCodec: return "Video Codec";
        case VideoPicker::Quality: return "Quality";
        case VideoPicker::FrameRate: return "Frame Rate";
        case VideoPicker::PlaybackSpeed: return "Playback Speed";
        case VideoPicker::ManualBitrate: return "Manual Bitrate (kbps)";
    }
    // Reached only by a value that matches no case. The switch has no default, so compilers that
    // check enum switches can report a picker added without a caption.
    return "";
}

void draw_picker(MainApp& app, VideoPicker picker, float cell_width) {
    const float width = list_width(cell_width);
    text_line(PICKER_CAPTION, caption_of(picker));
    vertical_gap(CAPTION_GAP);
    switch (picker) {
        case VideoPicker::Format: format_picker(app, width); break;
        case VideoPicker::VideoCodec:
            // The codecs offered depend on the output format, so the list is looked up again on
            // each frame.
            setting_choice_list(app, "##vt_video_codec", &CompressionSettings::video_codec,
                                codecs_for_format(app.settings.output_format), width);
            break;
        case VideoPicker::Quality: quality_picker(app, width); break;
        case VideoPicker::FrameRate: frame_rate_picker(app, width); break;
        case VideoPicker::PlaybackSpeed: speed_picker(app, width); break;
        case VideoPicker::ManualBitrate:
            setting_text_box(app, "##vt_manual_bitrate", &CompressionSettings::manual_bitrate_text, width, "Auto");
            break;
    }
}

}  // namespace

bool draw_video_section(MainApp& app) {
    // Returns before anything is drawn, so a hidden section leaves no heading or empty card and
    // the caller's cursor stays put.
    if (!video_section_shown(app.interface_settings.visible)) return false;
    section_heading("\U0001F3AC  Video Settings");
    // Named so that it lives until the function returns; the pickers and the check box are all
    // drawn within its lifetime.
    const FramedBox card(section_card_look());
    // Kept for the whole frame, so the count and the indexes below agree even when the first cell
    // changes the format. A different set of pickers appears in the next frame.
    const auto pickers = video_pickers_shown(app.interface_settings.visible, app.settings.output_format);
    // The first row gets no gap above it. Five pickers fill three rows, with gaps of 0, 8 and 8
    // points.
    two_column_rows(
        static_cast<int>(pickers.size()), [](int row) { return row == 0 ? 0.0f : ROW_GAP; },
        [&](int index, float width) { draw_picker(app, pickers[static_cast<std::size_t>(index)], width); });
    if (const auto hardware = hardware_acceleration_choice(app.tools.hw_encoders)) {
        // The gap separates the check box from the picker rows, so it is left out when there are
        // none.
        if (!pickers.empty()) vertical_gap(ROW_GAP);
        setting_checkbox(app, hardware->c_str(), &CompressionSettings::hardware_acceleration,
                         {.size = 12.0f, .colour = TEXT_PRIMARY});
    }
    return true;
}

}  // namespace vantrel
