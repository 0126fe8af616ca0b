// The encoder-specific rate-control arguments of a video encoding run, placed
// after "-c:v", the encoder name and "-pix_fmt" "yuv420p".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ffmpeg/encoders/encoder_selection.h"

namespace vantrel {

// A size target is set: the planned video bitrate.
struct TargetPlanRate {
    std::uint32_t video_kbps = 0;
};

// No size target, but a manual video bitrate.
struct ManualBitrateRate {
    std::uint32_t kbps = 0;
};

// Neither: each encoder's own quality setting.
struct QualityRate {};

using RateControlMode = std::variant<TargetPlanRate, ManualBitrateRate, QualityRate>;

// Target plan: "-b:v" V, "-maxrate" ceil(1.25 V), "-bufsize" max(2 V, 200),
// all as "{}k"; then "-preset" "medium" for libx264 and libx265, "-preset"
// "p4" "-rc" "vbr" for NVENC. Manual: "-b:v" alone. Quality: CRF for libx264
// (19), libx265 (22), libvpx-vp9 (28, "-b:v" "0") and libsvtav1 (30, preset
// 6); constant quality 22 for NVENC; "-q:v" "4" for the other software
// encoders; nothing for AMF and QSV, which keep their defaults.
std::vector<std::string> rate_control_args(const EncoderChoice& choice, const RateControlMode& mode);

// The analysis run of a two-pass encode: "-b:v" V as "{}k", then "-preset"
// "medium" for libx264 and libx265; libvpx has no presets.
std::vector<std::string> analysis_rate_args(std::string_view encoder, std::uint32_t video_kbps);

// What both runs of a two-pass encode with `encoder` add: "-cpu-used" "2"
// for libvpx-vp9. At its default speed (1) its second pass takes up to 2.5
// times as long as its single pass; at 2 a two-pass job takes about as long
// as a single-pass one and still looks better at the same size. Nothing for
// the others.
std::vector<std::string> two_pass_encoder_args(std::string_view encoder);

}  // namespace vantrel
