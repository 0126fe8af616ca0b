// The live preview: one libmpv player with its OpenGL render context. Every
// operation takes the player's lock, never waits for the library, and runs on
// the user-interface thread; the library's own threads only raise the
// frame-ready signal.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "mpv/gl_functions.h"
#include "mpv/mpv_api.h"
#include "mpv/playback_library.h"
#include "mpv/player_filters.h"
#include "mpv/player_lock.h"
#include "mpv/player_state.h"
#include "mpv/preview_renderer.h"

namespace vantrel {

class PreviewPlayer;

// Creates and starts the player on `library` and its render context on the
// OpenGL context current on this thread, whose functions `gl_lookup` finds
// (the window passes glfwGetProcAddress). `request_repaint` is called from a
// libmpv thread when a new frame is ready. On failure the handle is destroyed
// and the error is the text for the preview warning; the library is closed
// unless a handle had been made (see keep_loaded_until_exit).
std::expected<std::unique_ptr<PreviewPlayer>, std::string> create_player(LoadedPlaybackLibrary library,
                                                                        GlProcLookup gl_lookup,
                                                                        RepaintRequest request_repaint);

class PreviewPlayer {
public:
    // Frees the render context and destroys the player; the OpenGL context it
    // was created on must be current.
    ~PreviewPlayer();
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    const std::filesystem::path& library_path() const { return library_path_; }

    // Replaces what plays with `path` and starts it; the error is libmpv's text.
    std::expected<void, std::string> load_file(const std::filesystem::path& path);
    // Stops playback and clears crop, A-B loop and audio filter.
    void stop();
    void toggle_pause();
    void pause();
    void seek_to(double seconds);
    // Pauses, then steps one frame forward (1) or back (-1), or seeks by
    // `frames` at `rate` frames per second.
    void step_frames(int frames, double rate);
    // Any angle in degrees; multiples of 90 (within 0.05) turn the picture,
    // other angles go through a rotate filter.
    void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical);
    // A crop in source pixels, or none. Falls back to a crop filter when the
    // library lacks the "video-crop" property.
    void set_crop(const std::optional<CropPixels>& crop);
    // Sends only the values that changed since last sent.
    void set_picture(const PreviewPicture& picture);
    void set_speed(double speed);
    void set_volume(double volume);  // 0..200
    void set_mute(bool mute);
    // 0 removes the audio filter.
    void set_pitch(int semitones);
    void set_ab_loop(double a, double b);
    void clear_ab_loop();

    // Applies every waiting event without blocking; returns the status the
    // views show for this frame.
    PlaybackStatus drain_events();

    // Draws the current frame into `area`; for the window toolkit's paint
    // callback, with this player's OpenGL context current. Leaves the OpenGL
    // state as it found it.
    void paint_preview(const PreviewPaintArea& area);

    // Deletes the framebuffer object and texture while the OpenGL context
    // still exists (the window's shutdown).
    void release_gl_objects();

    // The current value of a property as text, or none when the library has
    // none; for inspecting what the player was told.
    std::optional<std::string> property_text(const char* name);

private:
    friend std::expected<std::unique_ptr<PreviewPlayer>, std::string> create_player(LoadedPlaybackLibrary,
                                                                                   GlProcLookup, RepaintRequest);
    PreviewPlayer(LoadedPlaybackLibrary library, GlProcLookup gl_lookup, RepaintRequest request_repaint);

    void set_flag(const char* name, bool value);
    void set_number(const char* name, double value);
    void set_picture_value(const char* name, double value);
    std::optional<std::string> read_text(const char* name);
    void set_text(const char* name, const std::string& value);
    void run_async(std::initializer_list<const char*> args);
    void seek_locked(double seconds);
    void set_crop_locked(const std::optional<CropPixels>& crop);
    void rebuild_video_filter();
    void release_gl_objects_locked();

    PlayerLock lock_;
    std::filesystem::path library_path_;
    PlayerState state_;
    MpvApi api_;
    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_context_ = nullptr;
    std::unique_ptr<FrameSignal> frame_signal_;
    GlProcLookup gl_lookup_;  // libmpv's render context looks functions up through its address
    GlFunctions gl_;
    PreviewFramebuffer framebuffer_;
    // Older libraries (0.35) take the picture properties as whole numbers only.
    bool integer_picture_properties_ = false;
};

}  // namespace vantrel
