#include "app/compression_start.h"

#include "app/main_app.h"
#include "app_folders.h"
#include "ffmpeg/pipeline/compress.h"
#include "job_control/start_compression.h"

namespace vantrel {

bool start_compression(MainApp& app) {
    if (app.ffmpeg_path && app.media && app.player) app.player->pause();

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
    const JobRunner runner = [](const CompressionJob& job, const std::filesystem::path& ffmpeg_path,
                                const HardwareEncoders& flags, const CancelFlag& cancel_flag,
                                const Sender<JobEvent>& events) {
        compress(job, ffmpeg_path, flags, cancel_flag, events, output_dir());
    };
    return start_compression(app.job, inputs, runner);
}

}  // namespace vantrel
