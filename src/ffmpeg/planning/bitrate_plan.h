// Turning a size target into video and audio bitrates, keeping enough bits per
// pixel (by lowering resolution or frame rate), refusing targets a locked
// resolution or frame rate cannot meet, and shrinking the budget between passes.
// Pure arithmetic: sizes in MB of 1048576 bytes, bitrates in kbps of 1000 bits,
// durations in seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

struct BitratePlan {
    double total_kbps = 0.0;  // video and audio together
    std::uint32_t video_kbps = 0;
    std::uint32_t audio_kbps = 0;  // 0 without audio
    bool no_audio = true;          // the output has no audio track

    bool operator==(const BitratePlan&) const = default;
};

// What the encoder should give up so each pixel keeps enough bits.
struct QualityReduction {
    bool scale = false;
    std::uint32_t short_side = 0;  // with `scale`: the shorter side becomes this
    bool limit_fps = false;
    std::uint32_t fps = 0;  // with `limit_fps`: the frame rate becomes this

    bool operator==(const QualityReduction&) const = default;
};

// Bytes the container adds around the streams of an output of `duration_secs`
// at `fps` (clamped to 1..240), with or without an audio stream.
double container_overhead(std::string_view extension, double duration_secs, double fps, bool with_audio);

// Bitrates that fit `target_mb`. `audio_suppressed` covers muted, silent,
// separated or image inputs and GIF output. `source_kbps` is the probed overall
// bitrate (0 when unknown); `audio_choice_kbps` the job's audio bitrate;
// `manual_kbps` the job's manual video bitrate, which then wins.
BitratePlan plan_bitrates(double target_mb, double duration_secs, bool has_audio, bool audio_suppressed,
                          std::string_view extension, double fps, double source_kbps,
                          std::optional<std::uint32_t> audio_choice_kbps, std::optional<std::uint32_t> manual_kbps);

// Lowers resolution and then frame rate until `video_kbps` gives at least
// 0.035 bits per pixel per frame. A locked resolution is never scaled.
QualityReduction reduce_for_budget(std::uint32_t video_kbps, std::uint32_t source_width, std::uint32_t source_height,
                                   double source_fps, bool resolution_locked, bool fps_locked);

// Refuses, before encoding, a target that a locked resolution or frame rate
// cannot reach; the text says how large the target must be. Passes when nothing
// is locked. `width`/`height` are the output frame size, `fps` the job's frame
// rate when locked.
std::optional<std::string> check_target_feasible(double target_mb, double duration_secs, std::uint32_t width,
                                                 std::uint32_t height, double fps, bool has_audio,
                                                 bool audio_suppressed, std::string_view extension,
                                                 bool resolution_locked, bool fps_locked);

// The target multiplier for the next pass after one that wrote `output_bytes`:
// unchanged when the output fits, else shrunk in proportion (by 0.45..0.92).
double next_pass_multiplier(double multiplier, double target_mb, double output_bytes);

}  // namespace vantrel
