/*
 * Turns a job's format and preset choices into the text and numbers the rest of the program works
 * with. Both functions are pure lookups without shared state.
 */
#include "ffmpeg/job/job_choices.h"

#include <array>

namespace vantrel {

namespace {

// Indexed by the numeric value of OutputFormat, so the order must follow that enum: ThreeGp is
// value 9 and EXTENSIONS[9] is "3gp".
constexpr std::array<std::string_view, 12> EXTENSIONS = {"mp4", "webm", "mkv", "gif", "mov", "avi",
                                                         "flv", "wmv", "m4v", "3gp", "ts",   "ogv"};

}  // namespace

std::string_view extension(OutputFormat format) {
    const auto index = static_cast<std::size_t>(format);
    // A value outside the enum falls back to "mp4".
    return index < EXTENSIONS.size() ? EXTENSIONS[index] : EXTENSIONS.front();
}

std::optional<std::uint32_t> short_side(ResolutionPreset preset) {
    switch (preset) {
        case ResolutionPreset::P4320: return 4320;
        case ResolutionPreset::P2160: return 2160;
        case ResolutionPreset::P1440: return 1440;
        case ResolutionPreset::P1080: return 1080;
        case ResolutionPreset::P720: return 720;
        case ResolutionPreset::P480: return 480;
        case ResolutionPreset::P360: return 360;
        case ResolutionPreset::P240: return 240;
        case ResolutionPreset::P144: return 144;
        // Listed without a default label, so that a compiler can warn when a new preset has no
        // case.
        case ResolutionPreset::Unchanged:
        case ResolutionPreset::Custom:
        case ResolutionPreset::Scale: break;
    }
    return std::nullopt;
}

}  // namespace vantrel
