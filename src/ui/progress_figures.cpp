/*
 * Turns job progress and the available space into the points, texts and gap that the progress view
 * draws. The functions keep no state, so each result depends on the arguments alone.
 */
#include "ui/progress_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel {

namespace {

constexpr int ARC_SEGMENTS = 64;

}  // namespace

std::vector<ImVec2> progress_arc(ImVec2 centre, float progress) {
    const double sweep = 2.0 * std::numbers::pi * std::clamp(progress, 0.0f, 1.0f);
    // The limit is about 0.16% progress: 0.001 gives 0.006 radians and no arc, 0.01 gives 0.063
    // and an arc.
    if (sweep <= 0.01) return {};
    std::vector<ImVec2> points;
    points.reserve(ARC_SEGMENTS + 1);
    // Both ends are included, hence one point more than segments. At progress 0.25 the last angle
    // is 0, the ring's rightmost point; at 1 the last point meets the first.
    for (int i = 0; i <= ARC_SEGMENTS; ++i) {
        // Screen y grows downwards, so growing angles run clockwise.
        const double angle = -std::numbers::pi / 2.0 + i * sweep / ARC_SEGMENTS;
        points.emplace_back(centre.x + static_cast<float>(PROGRESS_RING_RADIUS * std::cos(angle)),
                            centre.y + static_cast<float>(PROGRESS_RING_RADIUS * std::sin(angle)));
    }
    return points;
}

std::string progress_percent_text(float progress) {
    return fmt::format("{:.0f}%", static_cast<double>(progress) * 100.0);
}

std::string encoder_line(bool hardware_acceleration, const HardwareEncoders& encoders) {
    if (const auto hardware = hardware_encoder_in_use(hardware_acceleration, encoders))
        return fmt::format("Hardware Accelerated \u00B7 {}", *hardware);
    return "CPU Encoder";
}

float progress_top_gap(float available_height) {
    // A height of 333 gives 73.26, rounded to 73.25; a height of 100 gives 22, raised to 24.
    return std::round(std::max(0.22f * available_height, 24.0f) * 32.0f) / 32.0f;
}

}  // namespace vantrel
