#include "ffmpeg/commands/video_filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <fmt/ranges.h>

// Numbers are written with a fixed count of decimals ("{:.5f}" and so on). A
// value just below zero keeps its sign ("-0.0000"), which FFmpeg reads as 0.
// Limits on a stored f32 setting are compared in f32, so a value typed exactly
// at a limit sits on it.

namespace vantrel {

namespace {

// Rows of a 3x3 RGB matrix for colorchannelmixer.
struct ColorMatrix {
    double rr, rg, rb;
    double gr, gg, gb;
    double br, bg, bb;
};

std::string channel_mixer(const ColorMatrix& m) {
    return fmt::format(
        "colorchannelmixer=rr={:.4f}:rg={:.4f}:rb={:.4f}:gr={:.4f}:gg={:.4f}:gb={:.4f}:br={:.4f}:bg={:.4f}:bb={:.4f}",
        m.rr, m.rg, m.rb, m.gr, m.gg, m.gb, m.br, m.bg, m.bb);
}

// The hueRotate matrix of the Filter Effects colour matrix operation.
ColorMatrix hue_rotation(double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {0.213 + 0.787 * c - 0.213 * s, 0.715 - 0.715 * c - 0.715 * s, 0.072 - 0.072 * c + 0.928 * s,
            0.213 - 0.213 * c + 0.143 * s, 0.715 + 0.285 * c + 0.140 * s, 0.072 - 0.072 * c - 0.283 * s,
            0.213 - 0.213 * c - 0.787 * s, 0.715 - 0.715 * c + 0.715 * s, 0.072 + 0.928 * c + 0.072 * s};
}

// Saturation around Rec. 709 luma, for strengths beyond what eq is given.
ColorMatrix saturation_matrix(double s) {
    const double keep = 1.0 - s;
    return {0.7874 * s + 0.2126, 0.7152 * keep,       0.0722 * keep,
            0.2126 * keep,       0.2848 * s + 0.7152, 0.0722 * keep,
            0.2126 * keep,       0.7152 * keep,       0.9278 * s + 0.0722};
}

// colorchannelmixer takes gains within -2..2 only, and the largest gain here,
// 0.9278s + 0.0722, passes 2 above this step. Matrices with the same luma
// weights multiply (M(a)M(b) = M(ab)), so a stronger saturation is applied as
// several equal steps.
constexpr double MAX_SATURATION_STEP = (2.0 - 0.0722) / 0.9278;

int saturation_steps(double s) {
    if (s <= MAX_SATURATION_STEP) return 1;
    return static_cast<int>(std::ceil(std::log(s) / std::log(MAX_SATURATION_STEP)));
}

void add_saturation_matrix(std::vector<std::string>& filters, double s, bool for_gif) {
    const int steps = saturation_steps(s);
    const std::string mixer = channel_mixer(saturation_matrix(std::pow(s, 1.0 / steps)));
    std::string filter = "format=rgb24";
    for (int i = 0; i < steps; ++i) filter += "," + mixer;
    filters.push_back(std::move(filter));
    if (!for_gif) filters.emplace_back("format=yuv420p");
}

double clamped(double value, double lo, double hi) { return std::clamp(value, lo, hi); }

std::string crop_filter(const CropRect& crop) {
    const double w = clamped(crop.w, MIN_CROP_SIZE, 1.0);
    const double h = clamped(crop.h, MIN_CROP_SIZE, 1.0);
    const double x = clamped(crop.x, 0.0, 1.0 - w);
    const double y = clamped(crop.y, 0.0, 1.0 - h);
    return fmt::format("crop=trunc(iw*{:.5f}/2)*2:trunc(ih*{:.5f}/2)*2:trunc(iw*{:.5f}/2)*2:trunc(ih*{:.5f}/2)*2", w,
                       h, x, y);
}

// Quarter turns are exact pixel moves; any other angle grows the frame and fills the corners black.
std::optional<std::string> rotation_filter(double rotation) {
    const double u = std::fmod(std::fmod(rotation, 360.0) + 360.0, 360.0);
    if (std::abs(u - 90.0) < 0.05) return "transpose=1";
    if (std::abs(u - 180.0) < 0.05) return "hflip,vflip";
    if (std::abs(u - 270.0) < 0.05) return "transpose=2";
    if (u > 0.05 && u < 359.95) {
        const double r = u * std::numbers::pi / 180.0;
        return fmt::format("rotate={0:.5f}:ow=rotw({0:.5f}):oh=roth({0:.5f}):fillcolor=black", r);
    }
    return std::nullopt;
}

// Even pixel counts, at least 16.
std::uint32_t even_side(std::uint32_t side) { return std::max(side & ~1u, MIN_FRAME_SIDE); }

std::optional<std::string> scale_filter(const CompressionJob& job, bool scale_short_side, std::uint32_t short_side) {
    if (job.resolution == ResolutionPreset::Custom && job.custom_size) {
        return fmt::format("scale={}:{}:flags=lanczos", even_side(job.custom_size->width),
                           even_side(job.custom_size->height));
    }
    if (job.resolution == ResolutionPreset::Scale && job.scale) {
        return fmt::format("scale=trunc(iw*{:.4f}/2)*2:trunc(ih*{:.4f}/2)*2:flags=lanczos",
                           clamped(job.scale->x, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR),
                           clamped(job.scale->y, MIN_SCALE_FACTOR, MAX_SCALE_FACTOR));
    }
    if (scale_short_side) {
        return fmt::format("scale=w='if(gt(iw,ih),-2,min({0},iw))':h='if(gt(iw,ih),min({0},ih),-2)':flags=lanczos",
                           short_side);
    }
    return std::nullopt;
}

std::optional<std::string> eq_filter(double brightness, double contrast, double gamma, double saturation) {
    std::vector<std::string> parts;
    if (std::abs(brightness) > 0.005) parts.push_back(fmt::format("brightness={:.3f}", brightness));
    if (std::abs(contrast - 1.0) > 0.005) parts.push_back(fmt::format("contrast={:.3f}", contrast));
    if (std::abs(gamma - 1.0) > 0.005) parts.push_back(fmt::format("gamma={:.3f}", gamma));
    if (saturation <= 2.5 && std::abs(saturation - 1.0) > 0.005) {
        parts.push_back(fmt::format("saturation={:.3f}", saturation));
    }
    if (parts.empty()) return std::nullopt;
    return fmt::format("eq={}", fmt::join(parts, ":"));
}

}  // namespace

std::optional<std::string> cut_expression(std::span<const CutSegment> cuts, double offset) {
    std::vector<std::string> factors;
    for (const auto& cut : cuts) {
        if (!(cut.start < cut.end)) continue;
        const double a = std::max(cut.start - offset, 0.0);
        const double b = std::max(cut.end - offset, a);
        factors.push_back(fmt::format("not(between(t,{:.3f},{:.3f}))", a, b));
    }
    if (factors.empty()) return std::nullopt;
    // FFmpeg's expression parser gives up on a product of about a hundred
    // factors in one chain (FFmpeg 5.1: 99 parse, 100 do not). A longer list
    // is multiplied in parenthesised groups, then groups of those groups,
    // which keeps every chain short and the nesting a few levels deep.
    if (factors.size() > FLAT_CUT_FACTORS) {
        while (factors.size() > CUT_GROUP_FACTORS) {
            std::vector<std::string> groups;
            for (std::size_t first = 0; first < factors.size(); first += CUT_GROUP_FACTORS) {
                const auto group = std::span(factors).subspan(first, std::min(CUT_GROUP_FACTORS, factors.size() - first));
                groups.push_back(fmt::format("({})", fmt::join(group, "*")));
            }
            factors = std::move(groups);
        }
    }
    return fmt::format("{}", fmt::join(factors, "*"));
}

std::vector<std::string> build_video_filters(const CompressionJob& job, bool scale_short_side,
                                             std::uint32_t short_side, bool set_fps, std::uint32_t fps,
                                             bool for_gif) {
    std::vector<std::string> filters;

    if (const auto cuts = cut_expression(job.cuts, job.start)) {
        filters.push_back(fmt::format("select='{}'", *cuts));
        filters.emplace_back("setpts=N/FRAME_RATE/TB");
    }

    const double speed = clamped(job.speed, MIN_SPEED, MAX_SPEED);
    if (std::abs(speed - 1.0) > 0.01) filters.push_back(fmt::format("setpts={:.5f}*PTS", 1.0 / speed));

    if (!is_whole_frame(job.crop)) filters.push_back(crop_filter(job.crop));

    if (auto rotation = rotation_filter(job.rotation)) filters.push_back(std::move(*rotation));
    if (job.flip_horizontal) filters.emplace_back("hflip");
    if (job.flip_vertical) filters.emplace_back("vflip");

    if (auto scale = scale_filter(job, scale_short_side, short_side)) filters.push_back(std::move(*scale));
    // Encoders for 4:2:0 need even sides; square pixels keep players from stretching the picture.
    filters.emplace_back("scale=trunc(iw/2)*2:trunc(ih/2)*2,setsar=1");

    if (set_fps) filters.push_back(fmt::format("fps={}", std::clamp(fps, MIN_FRAME_RATE, MAX_FRAME_RATE)));

    if (std::abs(job.hue) > 0.05f) {
        filters.push_back(fmt::format("format=rgb24,{},format=yuv420p", channel_mixer(hue_rotation(job.hue))));
    }

    const double saturation = clamped(job.saturation / 100.0, 0.0, 5.0);
    if (saturation > 2.5) add_saturation_matrix(filters, saturation, for_gif);

    const double brightness = clamped(job.brightness / 150.0, -1.0, 1.0);
    const double contrast = clamped(job.contrast / 100.0, 0.1, 3.0);
    const double gamma = clamped(job.gamma / 100.0, 0.1, 5.0);
    if (auto eq = eq_filter(brightness, contrast, gamma, saturation)) filters.push_back(std::move(*eq));

    // Brightening washes colours out; give some saturation back.
    if (saturation > 1.05 && brightness > 0.02) {
        add_saturation_matrix(filters, std::clamp((saturation - 1.0) * 0.45 + 1.0, 0.0, 2.5), for_gif);
    }
    return filters;
}

}  // namespace vantrel
