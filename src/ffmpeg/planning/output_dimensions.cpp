#include "ffmpeg/planning/output_dimensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// A crop or scale factor limited to lo..hi; NaN passes through and ends as the minimum side.
double limited(float factor, double lo, double hi) { return std::clamp(static_cast<double>(factor), lo, hi); }

// Nearest integer (halves away from zero), down to even, at least 16.
std::uint32_t even_side(double side) {
    const double rounded = std::round(side);
    if (!(rounded > 0.0)) return MIN_FRAME_SIDE;
    const double max_side = std::numeric_limits<std::uint32_t>::max();
    const auto whole = static_cast<std::uint32_t>(std::min(rounded, max_side));
    return std::max(whole & ~1u, MIN_FRAME_SIDE);
}

// Rotation rounded to whole degrees (halves away from zero) within 0..359.
double whole_degrees(float rotation) {
    const double degrees = std::fmod(std::round(static_cast<double>(rotation)), 360.0);
    if (std::isnan(degrees)) return 0.0;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

}  // namespace

FrameSize output_dimensions(const CompressionJob& job) {
    const double cropped_width = job.media.width * limited(job.crop.w, MIN_CROP_SIZE, 1.0);
    const double cropped_height = job.media.height * limited(job.crop.h, MIN_CROP_SIZE, 1.0);

    const double degrees = whole_degrees(job.rotation);
    const bool quarter_turn = degrees == 90.0 || degrees == 270.0;
    double width = quarter_turn ? cropped_height : cropped_width;
    double height = quarter_turn ? cropped_width : cropped_height;

    if (const auto target = short_side(job.resolution)) {
        const double smaller = std::min(cropped_width, cropped_height);
        if (smaller > *target) {
            width *= *target / smaller;
            height *= *target / smaller;
        }
    } else if (job.resolution == ResolutionPreset::Custom && job.custom_size) {
        return {std::max(job.custom_size->width, MIN_FRAME_SIDE), std::max(job.custom_size->height, MIN_FRAME_SIDE)};
    } else if (job.resolution == ResolutionPreset::Scale && job.scale) {
        width *= limited(job.scale->x, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR);
        height *= limited(job.scale->y, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR);
    }
    return {even_side(width), even_side(height)};
}

}  // namespace vantrel
