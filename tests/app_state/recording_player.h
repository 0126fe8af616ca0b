// A stand-in for the preview player in state tests: it records every call
// the state functions make, in order, as the text of the call, and answers
// as a player with a loaded file would. The real libmpv player gets the same
// calls in the window tests.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "app_state/preview_control.h"

namespace vantrel::test {

class RecordingPlayer final : public PreviewControl {
public:
    std::vector<std::string> calls;

    std::expected<void, std::string> load_file(const std::filesystem::path& path) override {
        record(fmt::format("load_file {}", path.filename().string()));
        return {};
    }
    void stop() override { record("stop"); }
    void toggle_pause() override { record("toggle_pause"); }
    void pause() override { record("pause"); }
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
    void clear_ab_loop() override { record("clear_ab_loop"); }
    PlaybackStatus drain_events() override { return {}; }
    void paint_preview(const PreviewPaintArea&) override {}

    // The calls since the last take, which are forgotten.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

private:
    void record(std::string call) { calls.push_back(std::move(call)); }
};

}  // namespace vantrel::test
