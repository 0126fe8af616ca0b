// The preview player, made when the first file is opened. A window without a
// file shows no preview, and the playback library brings some two hundred
// libraries into the process with it (some 40 MB of a window's 160). Until it
// is made, every call does nothing: nothing plays whose state could change,
// and opening a file sets up the player anew.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app_state/preview_control.h"
#include "mpv/preview_player.h"

namespace vantrel {

struct PreviewState;

class DeferredPlayer final : public PreviewControl {
public:
    using Start = std::function<std::expected<std::unique_ptr<PreviewPlayer>, std::string>()>;

    // `start` makes the player, on the first load_file. When it fails, its
    // error becomes `preview`'s warning and `preview` lends no player any more,
    // as when the player could not be made at start-up; the load itself then
    // reports nothing, the warning being the message.
    DeferredPlayer(Start start, PreviewState& preview);

    // The player once made; null before and when making it failed.
    PreviewPlayer* player() const { return player_.get(); }
    // The player's OpenGL objects, while the window's context still exists.
    void release_gl_objects();

    std::expected<void, std::string> load_file(const std::filesystem::path& path) override;
    void stop() override;
    void toggle_pause() override;
    void pause() override;
    void seek_to(double seconds) override;
    void step_frames(int frames, double rate) override;
    void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) override;
    void set_crop(const std::optional<CropPixels>& crop) override;
    void set_picture(const PreviewPicture& picture) override;
    void set_speed(double speed) override;
    void set_pitch(int semitones) override;
    void set_mute(bool mute) override;
    void set_volume(double volume) override;
    void set_ab_loop(double a, double b) override;
    void clear_ab_loop() override;
    PlaybackStatus drain_events() override;
    void paint_preview(const PreviewPaintArea& area) override;

private:
    Start start_;
    PreviewState& preview_;
    std::unique_ptr<PreviewPlayer> player_;
};

}  // namespace vantrel
