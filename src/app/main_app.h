// The application object: everything the window shows and edits, owned by
// the user-interface thread. Background threads get copies and answer through
// the channels whose receiving ends live here.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/gl_texture.h"
#include "channel.h"
#include "export_mode.h"
#include "ffmpeg/settings/compression_settings.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/probing/media_info.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/job_state.h"
#include "mpv/preview_player.h"
#include "ui/main_window_state.h"
#include "ui_settings.h"

namespace vantrel {

struct MainApp {
    // Look and resources: the header logo, "vt_logo"; none when neither
    // embedded image decodes or there is no OpenGL context.
    std::optional<GlTexture> logo_texture;

    // External tools.
    std::optional<std::filesystem::path> ffmpeg_path;
    std::optional<std::filesystem::path> ffprobe_path;

    // Hardware encoders: the detection's answer, while it is awaited.
    std::optional<Receiver<HardwareEncoders>> hw_probe_rx;
    HardwareEncoders hw_encoders;

    // Preview.
    std::unique_ptr<PreviewPlayer> player;
    std::optional<std::string> preview_warning;  // why there is no player
    PlaybackStatus playback;                     // copied from the player each frame

    // Current input; none shows the drop zone.
    std::optional<MediaInfo> media;
    std::optional<Receiver<ProbeResult>> probe_rx;  // the running probe's answer

    // Compression settings and the job: compressing, progress, status_text,
    // job_rx, cancel_flag, result, error_message, queue, batch_position.
    CompressionSettings settings;
    JobState job;

    // Interface settings.
    float ui_scale = 1.0f;
    float ui_scale_pending = 1.0f;  // shown while the size control is dragged
    VisibleSettings visible;
    ExportMode export_mode = ExportMode::Together;

    // What the main window's views keep from frame to frame.
    MainWindowState main_window;
};

// What the window hands the application when it creates it.
struct CreationContext {
    // Finds the OpenGL functions of the window's context, which is current on
    // this thread; null when there is no OpenGL context.
    GlProcLookup gl_lookup = nullptr;
    // Asks the window for a repaint from any thread.
    RepaintRequest request_repaint;
};

// Builds the application in order: theme (into the current toolkit context's
// style), logo texture, tool search, hardware detection thread, preview
// player, interface settings, then opens `startup_path` through the intake.
// Never fails: a step that fails leaves its field empty.
std::unique_ptr<MainApp> create_main_app(const CreationContext& context,
                                         std::optional<std::filesystem::path> startup_path);

}  // namespace vantrel
