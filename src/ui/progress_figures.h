// The figures of the progress view: the ring's arc, the percentage, the
// encoder line and the gap above the ring.
#pragma once

#include <string>
#include <vector>

#include <imgui.h>

#include "app_state/video_settings.h"

namespace vantrel {

inline constexpr float PROGRESS_RING_RADIUS = 70.0f;

// The arc of `progress` (clamped to 0..1) on the ring around `centre`: 65
// points from the top, clockwise on screen. Empty when the arc would span
// 0.01 radians or less.
std::vector<ImVec2> progress_arc(ImVec2 centre, float progress);

// "{}%" with the raw progress × 100 and no decimals.
std::string progress_percent_text(float progress);

// "Hardware Accelerated · {}" with the first H.264 hardware encoder found
// (NVIDIA NVENC, AMD AMF, Intel QSV) when hardware acceleration is on;
// otherwise "CPU Encoder".
std::string encoder_line(bool hardware_acceleration, const HardwareEncoders& encoders);

// The gap above the ring: 0.22 of the available height, at least 24,
// rounded to 1/32 point.
float progress_top_gap(float available_height);

}  // namespace vantrel
