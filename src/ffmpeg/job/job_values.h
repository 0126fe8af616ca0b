// The plain values a job is made of (crop rectangle, cut segment, frame size,
// scale factors) and the units and limits that hold wherever a value is read,
// checked or used.
#pragma once

#include <cstdint>

namespace vantrel {

// Normalised to the source frame (0..1, origin top-left); the default is the full frame.
struct CropRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;

    bool operator==(const CropRect&) const = default;
};

// Within a hair of (0, 0, 1, 1): nothing is cut away.
bool is_whole_frame(const CropRect& crop);

// A middle section removed from the output, on the source timeline. A segment
// whose start is not below its end is ignored everywhere.
struct CutSegment {
    std::uint64_t id = 0;
    double start = 0.0;
    double end = 0.0;

    bool operator==(const CutSegment&) const = default;
};

// A frame size in pixels.
struct FrameSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const FrameSize&) const = default;
};

// Factors applied to the frame's width and height.
struct ScaleFactors {
    float x = 1.0f;
    float y = 1.0f;

    bool operator==(const ScaleFactors&) const = default;
};

// The megabyte of size targets and shown sizes.
inline constexpr double BYTES_PER_MEGABYTE = 1048576.0;

inline constexpr double MIN_SPEED = 0.1;  // playback factor
inline constexpr double MAX_SPEED = 10.0;
inline constexpr double MAX_LOOP_SECONDS = 86400.0;  // a video made from a still image
inline constexpr std::uint32_t MIN_FRAME_SIDE = 16;  // pixels, either side of an output
inline constexpr double MIN_SCALE_FACTOR = 0.05;
inline constexpr double MAX_SCALE_FACTOR = 20.0;
inline constexpr double MIN_CROP_SIZE = 0.05;  // of the source frame, either side

}  // namespace vantrel
