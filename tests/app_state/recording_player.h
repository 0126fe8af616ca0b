// A preview player that writes down what it is told, for checking which
// player calls a change of the application state makes. The state library
// has no libmpv; the real player's own answers are tested with it in
// tests/mpv.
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
        calls.push_back(fmt::format("load_file {}", path.string()));
        return {};
    }
    void stop() override { calls.emplace_back("stop"); }
    void toggle_pause() override { calls.emplace_back("toggle_pause"); }
    void pause() override { calls.emplace_back("pause"); }
    void seek_to(double seconds) override { calls.push_back(fmt::format("seek_to {:.3f}", seconds)); }
    void step_frames(int frames, double rate) override {
        calls.push_back(fmt::format("step_frames {} {:.3f}", frames, rate));
    }
    void set_rotation(double degrees, bool flip_horizontal, bool flip_vertical) override {
        calls.push_back(fmt::format("set_rotation {} {} {}", degrees, flip_horizontal, flip_vertical));
    }
    void set_crop(const std::optional<CropPixels>& crop) override {
        calls.emplace_back(crop ? "set_crop" : "set_crop none");
    }
    void set_picture(const PreviewPicture&) override { calls.emplace_back("set_picture"); }
    void set_speed(double speed) override { calls.push_back(fmt::format("set_speed {}", speed)); }
    void set_pitch(int semitones) override { calls.push_back(fmt::format("set_pitch {}", semitones)); }
    void set_mute(bool mute) override { calls.push_back(fmt::format("set_mute {}", mute)); }
    void set_volume(double volume) override { calls.push_back(fmt::format("set_volume {}", volume)); }
    void set_ab_loop(double a, double b) override { calls.push_back(fmt::format("set_ab_loop {:.3f} {:.3f}", a, b)); }
    void clear_ab_loop() override { calls.emplace_back("clear_ab_loop"); }
    PlaybackStatus drain_events() override { return status; }
    void paint_preview(const PreviewPaintArea&) override {}

    // The calls since the last take.
    std::vector<std::string> take_calls() { return std::exchange(calls, {}); }
};

}  // namespace vantrel::test
