/*
 * Assembles the application object step by step, leaving a field empty where a step has nothing to
 * deliver, so that the window can open without the FFmpeg tools or a preview. The order matters at
 * the end: the startup file is opened once the player, the tool paths and the stored settings are
 * in place.
 */
#include "app/main_app.h"

#include <imgui.h>

#include <utility>

#include "app/app_images.h"
#include "app/theme.h"
#include "ffmpeg/encoders/hardware_detection.h"
#include "ffmpeg/tools/tool_processes.h"
#include "mpv/playback_library.h"
#include "ui/file_intake.h"

namespace vantrel {

namespace {

// Returns the reason why there is no player, or none on success; app.player is set only after both
// the library and the player were obtained.
std::optional<std::string> start_player(MainApp& app, const CreationContext& context) {
    if (!context.gl_lookup) return "OpenGL context unavailable";
    auto library = load_playback_library();
    if (!library) return library.error();
    auto player = create_player(std::move(*library), context.gl_lookup, context.request_repaint);
    if (!player) return player.error();
    app.player = std::move(*player);
    return std::nullopt;
}

}  // namespace

std::unique_ptr<MainApp> create_main_app(const CreationContext& context,
                                         std::optional<std::filesystem::path> startup_path) {
    auto app = std::make_unique<MainApp>();

    apply_theme(ImGui::GetStyle());

    if (context.gl_lookup) {
        if (auto image = logo_image()) app->logo_texture = GlTexture::upload(*image);
    }

    app->ffmpeg_path = locate_tool(FFMPEG_TOOL);
    app->ffprobe_path = locate_tool(FFPROBE_TOOL);

    // Without FFmpeg no detection starts, so hw_encoders keeps its initial value.
    if (app->ffmpeg_path) app->hw_probe_rx = start_hardware_detection(*app->ffmpeg_path);

    app->preview_warning = start_player(*app, context);

    const UiSettings stored = load_ui_settings();
    app->visible = stored.visible;
    app->export_mode = stored.export_mode;
    app->ui_scale = clamp_ui_scale(stored.ui_scale);
    // Starts equal to the applied scale, so that no size change is pending at start.
    app->ui_scale_pending = app->ui_scale;

    // open_input uses app.player and ffprobe_path, so both must be set by now.
    if (startup_path) open_files(*app, {std::move(*startup_path)});
    return app;
}

}  // namespace vantrel
