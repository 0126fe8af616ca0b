/*
 * Prepares the tools, consent and interface settings, then opens the files given at launch.
 * Hardware detection is kept apart in start_after_settling, which the caller runs later, with
 * start_up_settled telling when the opened file has come up.
 */
#include "app_state/start_up.h"

#include <utility>

#include "app_state/consent.h"
#include "app_state/file_intake.h"
#include "app_state/main_app.h"
#include "app_state/updates.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "ffmpeg/tools/private_temp_folder.h"
#include "ffmpeg/tools/tool_processes.h"

namespace vantrel {

void start_up(MainApp& app, std::vector<std::filesystem::path> startup_paths) {
    remove_abandoned_temp_folders();
    app.tools.ffmpeg_path = locate_tool(FFMPEG_TOOL);
    app.tools.ffprobe_path = locate_tool(FFPROBE_TOOL);
    load_consent(app.consent);

    const UiSettings stored = load_ui_settings();
    app.interface_settings.visible = stored.visible;
    app.interface_settings.export_mode = stored.export_mode;
    // The pending scale copies the clamped value, not the stored one, so both start equal.
    app.interface_settings.ui_scale = clamp_ui_scale(stored.ui_scale);
    app.interface_settings.ui_scale_pending = app.interface_settings.ui_scale;

    start_update_check(app.updates, false);

    // Comes last, so the tool paths and interface settings are in place before a file is opened.
    open_files(app, std::move(startup_paths));
}

bool start_up_settled(const MainApp& app) {
    if (app.input.probe_rx) return false;
    const auto& media = app.input.media;
    // The picture's size is known before any picture shows; a position past
    // the start means the first one has.
    const bool picture_awaited = media && media->width > 0 && !media->is_image && app.preview.player;
    // With no description, no player or a still image there is no picture to wait for, and
    // start-up counts as settled once the probe is gone.
    return !picture_awaited || app.preview.playback.time_pos > 0.0;
}

void start_after_settling(MainApp& app) {
    if (app.tools.ffmpeg_path) app.tools.hw_probe_rx = start_hardware_detection(*app.tools.ffmpeg_path);
}

}  // namespace vantrel
