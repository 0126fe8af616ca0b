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

// The output a size target is planned for.
struct TargetedOutput {
    double target_mb = 0.0;
    double duration_secs = 0.0;
    double fps = 0.0;  // the planned frame rate
    std::string_view extension;
    bool has_audio = false;
    // Muted, silent, separated or image inputs and GIF output: no audio track.
    bool audio_suppressed = false;
};

// What the bitrates start from besides the target.
struct BitrateChoices {
    double source_kbps = 0.0;  // the probed overall bitrate, 0 when unknown
    std::optional<std::uint32_t> audio_kbps;   // the job's audio bitrate
    std::optional<std::uint32_t> manual_kbps;  // the job's manual video bitrate, which then wins
};

// Bitrates that fit the target of `output`.
BitratePlan plan_bitrates(const TargetedOutput& output, const BitrateChoices& choices);

// Lowers resolution and then frame rate until `video_kbps` gives at least
// 0.035 bits per pixel per frame. A locked resolution is never scaled.
QualityReduction reduce_for_budget(std::uint32_t video_kbps, std::uint32_t source_width, std::uint32_t source_height,
                                   double source_fps, bool resolution_locked, bool fps_locked);

// What the user fixed of the output's picture.
struct LockedPicture {
    std::uint32_t width = 0;  // the output frame size
    std::uint32_t height = 0;
    bool resolution_locked = false;
    bool fps_locked = false;  // then the output's planned frame rate is the job's
};

// Refuses, before encoding, a target that a locked resolution or frame rate
// cannot reach; the text says how large the target must be. Passes when nothing
// is locked.
std::optional<std::string> check_target_feasible(const TargetedOutput& output, const LockedPicture& picture);

// The target multiplier for the next pass after one that wrote `output_bytes`:
// unchanged when the output fits, else shrunk in proportion (by 0.45..0.92).
double next_pass_multiplier(double multiplier, double target_mb, double output_bytes);

}  // namespace vantrel
