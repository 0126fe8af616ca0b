#include "app_state/compression.h"

#include "app_folders.h"
#include "app_state/main_app.h"
#include "ffmpeg/compress.h"
#include "job_control/cancel_request.h"
#include "job_control/start_compression.h"

namespace vantrel {

bool start_compression(MainApp& app) {
    PreviewControl* player = app.preview.player;
    if (app.tools.ffmpeg_path && app.input.media && player) player->pause();

    const JobInputs inputs{
        .ffmpeg_path = app.tools.ffmpeg_path,
        .media = app.input.media,
        .settings = app.settings,
        .visible = app.interface_settings.visible,
        .export_mode = app.interface_settings.export_mode,
        .preview_duration = player && app.preview.playback.duration > 0.0
                                ? std::optional(app.preview.playback.duration)
                                : std::nullopt,
        .hw_encoders = app.tools.hw_encoders,
    };
    const JobRunner runner = [](const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                                const HardwareEncoders& flags, const CancelFlag& cancel_flag,
                                const Sender<JobEvent>& events) {
        compress(job, ffmpeg_path, flags, cancel_flag, events, output_dir());
    };
    return start_compression(app.job, inputs, runner);
}

void cancel_compression(MainApp& app) { request_cancel(app.job); }

}  // namespace vantrel
