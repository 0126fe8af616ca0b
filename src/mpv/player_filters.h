// The texts the preview player hands to libmpv for rotation, mirroring, crop,
// seeking, loops and pitch, and the numbers for the picture properties. Pure
// functions, so every string can be checked without a player.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_state/preview_control.h"

namespace vantrel {

// A rotation split into what "video-rotate" can do (multiples of 90) and the
// rest, which a rotate filter does.
struct RotationPlan {
    std::string video_rotate;     // "0", "90", "180" or "270"
    float free_rotation = 0.0f;   // degrees in [0, 360); 0 when video-rotate covers it
};

RotationPlan plan_rotation(double degrees);

// The "vf" text: software crop, free rotation, hflip, vflip, joined by ","
// in that order, each only when it applies; empty when none does.
std::string video_filter_text(const std::optional<CropPixels>& software_crop, float free_rotation,
                              bool flip_horizontal, bool flip_vertical);

// Values lowered to even numbers; a width or height below 4 becomes 2.
CropPixels even_crop(const CropPixels& crop);

// "{w}x{h}+{x}+{y}", the "video-crop" property text.
std::string crop_property_text(const CropPixels& crop);

// Seek target: raised to 0, four decimals.
std::string seek_time_text(double seconds);

// Where a step of `frames` frames lands at `rate` frames per second (taken
// as at least 1), never before 0.
double step_target_time(double time_pos, int frames, double rate);

// An A-B loop point: raised to 0, three decimals.
std::string ab_loop_point_text(double seconds);

// The "af" text for a pitch shift; empty for 0 semitones.
std::string pitch_filter_text(int semitones);

// Volume for the "volume" property: clamped to 0..200.
double preview_volume(double volume);

// libmpv's "hue", "saturation", "brightness", "contrast", "gamma" values
// for the settings, each clamped to -100..100, in that order.
inline constexpr std::array<const char*, 5> PICTURE_PROPERTIES = {"hue", "saturation", "brightness", "contrast",
                                                                 "gamma"};
std::array<double, 5> picture_property_values(const PreviewPicture& picture);

// One picture property to write.
struct PictureWrite {
    const char* property;
    double value;

    bool operator==(const PictureWrite& other) const {
        return std::string_view(property) == other.property && value == other.value;
    }
};

// The picture properties whose value differs by more than 0.005 from what
// was last sent (`sent`, in PICTURE_PROPERTIES order), which is updated to
// match.
std::vector<PictureWrite> picture_writes(const PreviewPicture& picture, std::array<double, 5>& sent);

}  // namespace vantrel
