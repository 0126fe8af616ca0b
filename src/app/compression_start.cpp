/*
 * Gathers the window's state into JobInputs and passes it to the start_compression overload that
 * takes a job.
 */
#include "app/compression_start.h"

#include "app/main_app.h"
#include "job_control/start_compression.h"

namespace vantrel {

bool start_compression(MainApp& app) {
    // Without FFmpeg or an input the preview is left playing.
    if (app.ffmpeg_path && app.media && app.player) app.player->pause();

    // A preview duration of zero, or no player, becomes none rather than a zero length.
    const JobInputs inputs{
        .ffmpeg_path = app.ffmpeg_path,
        .media = app.media,
        .settings = app.settings,
        .visible = app.visible,
        .export_mode = app.export_mode,
        .preview_duration = app.player && app.playback.duration > 0.0 ? std::optional(app.playback.duration)
                                                                       : std::nullopt,
        .hw_encoders = app.hw_encoders,
    };
    return start_compression(app.job, inputs, compression_runner());
}

}  // namespace vantrel
