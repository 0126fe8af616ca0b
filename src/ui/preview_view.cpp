#include "ui/preview_view.h"

#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/timeline.h"
#include "ui/batch_queue_view.h"
#include "ui/look/styled_text.h"
#include "ui/picture_frame.h"
#include "ui/preview_area.h"
#include "ui/timeline_panel.h"

namespace vantrel {

void draw_preview_view(MainApp& app) {
    const MediaInfo& media = *app.input.media;
    const bool timeline_shown = app.interface_settings.visible.trim_timeline && !media.is_image;
    const PreviewRoom room{
        .crop_editing = false,  // the crop editor is not part of the window yet
        .batch_queue = app.job.queue.size() >= 2,
        .timeline = timeline_shown,
    };
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float height = preview_height(room, available.y);
    ImGui::Dummy(ImVec2(available.x, height));

    const ImRect preview(top_left, ImVec2(top_left.x + available.x, top_left.y + height));
    const PictureSource source{
        .width = media.width,
        .height = media.height,
        .crop = app.settings.crop,
        .crop_editing = room.crop_editing,
        .rotation = app.settings.rotation,
    };
    const ImRect picture = fit_picture(preview, picture_aspect(source));
    const bool clicked = draw_picture_frame(app, "vt_preview_picture", picture, 16.0f);
    if (clicked && !media.is_image) toggle_playback(app);

    // Below the picture come, in this order: the crop and transform rows,
    // the timeline, the output name row and the batch queue; their room is
    // already kept free by the preview's height.
    if (timeline_shown) {
        vertical_gap(8.0f);
        const PlaybackStatus& playback = app.preview.playback;
        const TimelinePlayback shown{
            .length = timeline_length(media.duration_secs, playback.duration),
            .playhead = playback.time_pos,
            .paused = playback.paused,
        };
        if (const auto action = draw_timeline_panel(app.settings, app.timeline, shown))
            apply_timeline_action(app, *action);
    }
    if (room.batch_queue) {
        vertical_gap(8.0f);
        draw_batch_queue(app);
    }
}

}  // namespace vantrel
