// The preview player as the application drives it: the calls the state
// functions make, the status they read back, and the paint the picture view
// asks for. The window side implements it with libmpv (mpv/preview_player.h)
// and owns the player; the state only borrows it through this interface, so
// nothing here needs libmpv, OpenGL or a window. Every call takes the
// player's own lock and returns without waiting for the library.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel {

// A crop in source pixels.
struct CropPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const CropPixels&) const = default;
};

// The five picture settings in the program's own units; neutral by default.
struct PreviewPicture {
    double hue = 0.0;  // degrees
    double saturation = 100.0;
    double brightness = 0.0;
    double contrast = 100.0;
    double gamma = 100.0;
};

// What the views show about playback, taken once per frame after draining.
struct PlaybackStatus {
    std::string video_codec;
    std::string audio_codec_name;
    std::string hwdec_current;
    double time_pos = 0.0;
    double duration = 0.0;
    double fps = 0.0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool paused = false;

    bool operator==(const PlaybackStatus&) const = default;
};

// A rectangle in framebuffer pixels with OpenGL's bottom-left origin.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// A rectangle given in points from the top-left corner of the window, in
// framebuffer pixels from the bottom-left; edges are rounded separately so
// that adjacent rectangles meet.
PixelRect framebuffer_pixel_rect(float min_x, float min_y, float max_x, float max_y, float pixels_per_point,
                                 int framebuffer_height);

// Where one paint draws: the picture rectangle (the player's picture size)
// and the clip rectangle the toolkit allows, both in framebuffer pixels.
struct PreviewPaintArea {
    PixelRect viewport;
    PixelRect clip;
};

class PreviewControl {
public:
    virtual ~PreviewControl() = default;

    // Replaces what plays with `path` and starts it; the error is the
    // library's text.
    virtual std::expected<void, std::string> load_file(const std::filesystem::path& path) = 0;
    // Stops playback and clears crop, A-B loop and audio filter.
    virtual void stop() = 0;
    virtual void toggle_pause() = 0;
    virtual void pause() = 0;
    virtual void seek_to(double seconds) = 0;
    // Pauses, then steps one frame forward (1) or back (-1), or seeks by
    // `frames` at `rate` frames per second.
    virtual void step_frames(int frames, double rate) = 0;

    // How the picture and the sound are shown.
    // Any angle in degrees; multiples of 90 turn the picture, others rotate it.
    virtual void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) = 0;
    virtual void set_crop(const std::optional<CropPixels>& crop) = 0;
    virtual void set_picture(const PreviewPicture& picture) = 0;
    virtual void set_speed(double speed) = 0;
    virtual void set_pitch(int semitones) = 0;  // 0: no shift
    virtual void set_mute(bool mute) = 0;
    virtual void set_volume(double volume) = 0;  // 0..200
    // Repeats a..b (seconds) over and over.
    virtual void set_ab_loop(double a, double b) = 0;
    virtual void clear_ab_loop() = 0;

    // Applies every waiting event without blocking; returns the status for
    // this frame.
    virtual PlaybackStatus drain_events() = 0;

    // Draws the current frame into `area`. Only from inside the window
    // toolkit's render pass, with the player's OpenGL context current.
    virtual void paint_preview(const PreviewPaintArea& area) = 0;
};

}  // namespace vantrel
