/*
 * Lays out and draws the column for the loaded file from top to bottom, once per frame. It first
 * works out which tools will appear and whether their rows wrap, because the preview's height
 * depends on that. The picture is then fitted into the preview and takes clicks or crop drags, and
 * the tools follow underneath. The flags that reserve room also decide what is drawn, so the two
 * must stay in step.
 */
#include "ui/preview_view.h"

#include <utility>

#include "app_state/crop_editing.h"
#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/settings_change.h"
#include "app_state/settings_preview.h"
#include "app_state/timeline.h"
#include "ui/batch_queue_view.h"
#include "ui/crop_overlay.h"
#include "ui/crop_preset_row.h"
#include "ui/crop_transform_row.h"
#include "ui/look/styled_text.h"
#include "ui/output_name_row.h"
#include "ui/picture_frame.h"
#include "ui/preview_area.h"
#include "ui/preview_bar.h"
#include "ui/timeline_panel.h"

namespace vantrel {

void draw_preview_view(MainApp& app) {
    // A file must be loaded here: the media is dereferenced without a check.
    const MediaInfo& media = *app.input.media;
    const VisibleSettings& visible = app.interface_settings.visible;
    const bool timeline_shown = visible.trim_timeline && !media.is_image;
    const bool crop_editing = app.panels.crop.editing;
    const bool picture_tools = picture_tools_shown(app);
    const bool tool_row = picture_tools && (visible.crop_tool || visible.transform_tools);
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const PlaybackStatus& playback = app.preview.playback;
    const double length = timeline_length(media.duration_secs, playback.duration);
    // Rows that wrap in a narrow column need extra height, which preview_height has to know before
    // anything is drawn.
    float wrapped_rows_height = 0.0f;
    if (tool_row && crop_transform_row_wraps(app, available.x)) wrapped_rows_height += crop_transform_row_wrap_height();
    if (timeline_shown && timeline_volume_wraps(app.settings, length, available.x))
        wrapped_rows_height += timeline_volume_wrap_height();
    const PreviewRoom room{
        .crop_editing = crop_editing,
        .batch_queue = app.job.queue.size() >= 2,
        .timeline = timeline_shown,
        .wrapped_rows_height = wrapped_rows_height,
    };
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float height = preview_height(room, available.y);
    // Takes the preview's whole box in the layout, so the tools start below it even when the
    // fitted picture is smaller.
    ImGui::Dummy(ImVec2(available.x, height));

    const ImRect preview(top_left, ImVec2(top_left.x + available.x, top_left.y + height));
    const PictureSource source{
        .width = media.width,
        .height = media.height,
        .crop = shown_crop(app),
        .crop_editing = crop_editing,
        .rotation = shown_rotation(app),
    };
    const ImRect picture = fit_picture(preview, picture_aspect(source));
    const bool clicked = draw_picture_frame(app, "vt_preview_picture", picture, 16.0f);
    // While the crop tool is active, a click on the picture belongs to the overlay and does not
    // toggle playback. Input is handled before drawing.
    if (crop_editing && visible.crop_tool && picture_tools) {
        handle_crop_overlay_input(app, picture);
        draw_crop_overlay(app, picture);
    } else if (clicked && !media.is_image) {
        toggle_playback(app);
    }
    // The bar hides while a crop handle is dragged. The test comes after the overlay's input, so
    // it sees the handle as that input left it.
    if (picture_tools && app.panels.crop.drag.handle == CropHandle::None) draw_preview_bar(app, picture);

    if (tool_row) {
        vertical_gap(10.0f);
        draw_crop_transform_row(app);
        // Reads the state again instead of using crop_editing, so a change made while the row
        // above was drawn counts in this frame.
        if (visible.crop_tool && app.panels.crop.editing) {
            vertical_gap(6.0f);
            draw_crop_preset_row(app);
        }
    }
    if (timeline_shown) {
        vertical_gap(8.0f);
        const TimelinePlayback shown{
            .length = length,
            .playhead = playback.time_pos,
            .paused = playback.paused,
        };
        // The panel edits a copy, which the state then takes.
        CompressionSettings edited = app.settings;
        const auto action = draw_timeline_panel(edited, app.timeline, shown);
        change_settings(app, std::move(edited));
        // Applied after the edited copy is handed over, so the action finds this frame's edits
        // already passed to the state.
        if (action) apply_timeline_action(app, *action);
    }
    if (visible.output_filename) {
        vertical_gap(8.0f);
        draw_output_name_row(app);
    }
    if (room.batch_queue) {
        vertical_gap(8.0f);
        draw_batch_queue(app);
    }
}

}  // namespace vantrel
