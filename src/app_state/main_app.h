// The application state: everything the window shows and edits, in parts by
// concern, owned by the user-interface thread. Background threads get copies
// and answer through the channels whose receiving ends live here. What needs
// the window (the player, textures) the shell owns and lends through plain
// handles, so the state and every change to it work without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app_state/consent.h"
#include "app_state/job_time_left.h"
#include "app_state/panel_state.h"
#include "app_state/preview_control.h"
#include "app_state/timeline.h"
#include "app_state/updates.h"
#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/probing/media_info.h"
#include "ffmpeg/probing/probe.h"
#include "job_control/job_state.h"
#include "settings/compression_settings.h"
#include "settings/settings_validation.h"
#include "settings/ui_settings.h"

namespace vantrel {

// The external tools and what the hardware detection found.
struct ToolsState {
    std::optional<std::filesystem::path> ffmpeg_path;
    std::optional<std::filesystem::path> ffprobe_path;
    std::optional<Receiver<HardwareEncoders>> hw_probe_rx;  // the detection's answer, while awaited
    HardwareEncoders hw_encoders;
};

// The current input; none shows the drop zone.
struct InputState {
    std::optional<MediaInfo> media;
    std::optional<Receiver<ProbeResult>> probe_rx;  // the running probe's answer
};

struct PreviewState {
    PreviewControl* player = nullptr;            // lent by the shell; null when there is none
    std::optional<std::string> preview_warning;  // why there is no player
    PlaybackStatus playback;                     // copied from the player each frame
};

// The stored interface choices.
struct InterfaceSettings {
    float ui_scale = 1.0f;
    float ui_scale_pending = 1.0f;  // shown while the size control is dragged
    VisibleSettings visible;
    ExportMode export_mode = ExportMode::Together;
};

// A rectangle in the toolkit's points.
struct Rect {
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;

    bool operator==(const Rect&) const = default;
};

// What the views keep from one frame to the next.
struct ViewState {
    // The checks of the current settings, refreshed every frame before the
    // views draw, and read by the message lines and the compress button.
    ValidationState validation;
    bool settings_open = false;  // the settings window is shown; set by "⚙ Settings"
    bool files_dragged_over = false;  // files are being dragged over the window
    // Where this frame's video picture goes; read by the paint during the
    // render pass. One picture shows at a time.
    Rect video_picture;
};

// A texture the shell made for the views: the toolkit's id for it and its
// size in pixels.
struct TextureHandle {
    std::uintptr_t id = 0;
    int width = 0;
    int height = 0;
};

struct MainApp {
    // The header logo, "vt_logo"; none when neither embedded image decodes or
    // there is no OpenGL context.
    std::optional<TextureHandle> logo_texture;
    ToolsState tools;
    PreviewState preview;
    InputState input;
    CompressionSettings settings;
    TimelineState timeline;  // the timeline's view of the trim range and cuts in settings
    // compressing, progress, status_text, job_rx, cancel_flag, result,
    // error_message (the red banner), queue, batch_position.
    JobState job;
    JobTimeLeft job_time_left;  // shown under the progress ring
    InterfaceSettings interface_settings;
    ConsentState consent;
    UpdateState updates;
    ViewState view;
    PanelState panels;  // the settings panels' own state beside `settings`
};

}  // namespace vantrel
