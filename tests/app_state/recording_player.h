// A stand-in for the preview player in state tests: it records every call
// the state functions make, in order, as the text of the call, and answers
// with `status`. The state library has no libmpv; the real player gets the
// same calls in the window tests and is tested itself in tests/mpv.
#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "app_state/preview_control.h"

namespace vantrel::test {

class RecordingPlayer final : public PreviewControl {
public:
    std::vector<std::string> calls;
    PlaybackStatus status;  // what drain_events reports

    std::expected<void, std::string> load_file(const std::filesystem::path& path) override {
        record(fmt::format("load_file {}", path.string()));
        return {};
    }
    void stop() override { record("stop"); }
    void toggle_pause() override { record("toggle_pause"); }
    void pause() override { record("pause"); }
    void seek_to(double seconds) override { record(fmt::format("seek_to {:.3f}", seconds)); }
    void step_frames(int frames, double rate) override { record(fmt::format("step_frames {} {:.3f}", frames, rate)); }
    void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) override {
        record(fmt::format("set_rotation {} {} {}", degrees, flip_horizontal, flip_vertical));
    }
    void set_crop(const std::optional<CropPixels>& crop) override {
        record(crop ? fmt::format("set_crop {}x{}+{}+{}", crop->width, crop->height, crop->x, crop->y)
                    : std::string("set_crop none"));
    }
    void set_picture(const PreviewPicture& p) override {
        record(fmt::format("set_picture {} {} {} {} {}", p.hue, p.saturation, p.brightness, p.contrast, p.gamma));
    }
    void set_speed(double speed) override { record(fmt::format("set_speed {}", speed)); }
    void set_pitch(int semitones) override { record(fmt::format("set_pitch {}", semitones)); }
    void set_mute(bool mute) override { record(fmt::format("set_mute {}", mute)); }
    void set_volume(double volume) override { record(fmt::format("set_volume {}", volume)); }
    void set_ab_loop(double a, double b) override { record(fmt::format("set_ab_loop {:.3f} {:.3f}", a, b)); }
    void clear_ab_loop() override { record("clear_ab_loop"); }
    PlaybackStatus drain_events() override { return status; }
    void paint_preview(const PreviewPaintArea&) override {}

    // The calls since the last take, which are forgotten.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace vantrel::test
