// The live preview: one libmpv player with its OpenGL render context, the
// window side's PreviewControl. Every operation takes the player's lock, never
// waits for the library, and runs on the user-interface thread; the library's
// own threads only raise the frame-ready signal.
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app_state/preview_control.h"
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

class PreviewPlayer final : public PreviewControl {
public:
    // Frees the render context and destroys the player; the OpenGL context it
    // was created on must be current.
    ~PreviewPlayer() override;
    PreviewPlayer(const PreviewPlayer&) = delete;
    PreviewPlayer& operator=(const PreviewPlayer&) = delete;

    const std::filesystem::path& library_path() const { return library_path_; }

    std::expected<void, std::string> load_file(const std::filesystem::path& path) override;
    void stop() override;
    void toggle_pause() override;
    void pause() override;
    void seek_to(double seconds) override;
    void step_frames(int frames, double rate) override;
    // Multiples of 90 (within 0.05) turn the picture, other angles go
    // through a rotate filter.
    void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) override;
    // Falls back to a crop filter when the library lacks the "video-crop"
    // property.
    void set_crop(const std::optional<CropPixels>& crop) override;
    // Sends only the values that changed since last sent.
    void set_picture(const PreviewPicture& picture) override;
    void set_speed(double speed) override;
    void set_volume(double volume) override;
    void set_mute(bool mute) override;
    // 0 removes the audio filter.
    void set_pitch(int semitones) override;
    void set_ab_loop(double a, double b) override;
    void clear_ab_loop() override;

    PlaybackStatus drain_events() override;

    // Leaves the OpenGL state as it found it.
    void paint_preview(const PreviewPaintArea& area) override;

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
