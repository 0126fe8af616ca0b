#include "app_state/file_intake.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app_state/compression.h"
#include "app_state/main_app.h"
#include "app_state/preview_sync.h"
#include "app_state/settings_preview.h"
#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/batch_queue.h"
#include "settings/trim_and_cuts.h"

namespace vantrel {

void open_files(MainApp& app, std::vector<std::filesystem::path> paths) {
    // A path to nothing is passed over; a folder, a named pipe, a device or a
    // path the system refuses (a looping link, no permission) is refused with
    // its reason before any tool sees it.
    std::optional<std::string> refusal;
    std::erase_if(paths, [&](const std::filesystem::path& path) {
        const auto refused = input_refusal_of(path);
        if (!refused) return false;
        if (refused->kind != InputRefusal::Kind::Missing && !refusal) refusal = input_file_error(path);
        return true;
    });
    if (!paths.empty()) {
        // A new file leaves the result of the last one behind.
        app.job.result.reset();
        queue_intake(app.job, paths);
        open_input(app, paths.front(), false);
    }
    if (refusal) app.job.error_message = std::move(refusal);
}

void take_files(MainApp& app, std::vector<std::filesystem::path> paths) {
    if (paths.empty() || app.job.compressing) return;
    open_files(app, std::move(paths));
}

void file_chooser_failed(MainApp& app, std::string error) { app.job.error_message = std::move(error); }

void open_input(MainApp& app, const std::filesystem::path& path, bool auto_start) {
    app.input.probe_rx.reset();
    // The trim range and cuts belong to the previous file; kept, they would
    // silently cut this one. Unset, the probe result sets the whole duration.
    clear_trim_range(app.settings);
    // A batch item that is no longer a regular file is not read at all: its
    // job fails at once and the run ends as for any failed item.
    if (input_file_error(path)) {
        app.input.media = default_media_info(path);
        if (auto_start) start_compression(app);
        return;
    }
    app.input.media = provisional_media_info(path);

    if (PreviewControl* player = app.preview.player) {
        if (auto loaded = player->load_file(path); loaded)
            app.job.error_message.reset();
        else
            app.job.error_message = fmt::format("Preview error: {}", loaded.error());
        reset_player_for_input(*player);
        // The settings stay for the new input; the preview shows what they make of it.
        show_settings_in_preview(app);
    }
    // The timeline's sound controls show what the player now does.
    app.timeline.preview_mute = false;
    app.timeline.preview_volume = 100.0;

    if (app.input.media->is_image) {
        if (auto_start) start_compression(app);
        return;
    }
    app.input.probe_rx = start_probe(path, app.tools.ffprobe_path, auto_start);
}

}  // namespace vantrel
