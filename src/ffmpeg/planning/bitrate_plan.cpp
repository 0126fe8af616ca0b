/*
 * Plans an encode by arithmetic alone, with no state kept between calls. A size target loses a
 * margin and, where it matters, the container overhead, then becomes a total bitrate that audio
 * and video share. A video bitrate is tested against a minimum of bits per pixel to pick a smaller
 * picture or lower frame rate. The feasibility check works the other way, from a locked picture to
 * the smallest size, and the multiplier shrinks the target after an oversized pass.
 */
#include "ffmpeg/planning/bitrate_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "ffmpeg/job/job_values.h"
#include "ffmpeg/probing/media_info.h"

namespace vantrel {
namespace {

constexpr double AUDIO_PACKETS_PER_SECOND = 43.07;  // 1024-sample frames at 44.1 kHz
constexpr double MIN_BITS_PER_PIXEL = 0.035;

constexpr std::array<std::uint32_t, 9> AUDIO_LADDER_KBPS = {128, 96, 64, 48, 32, 24, 16, 12, 8};
constexpr std::uint32_t LAST_RESORT_AUDIO_KBPS = 6;
constexpr std::uint32_t MIN_VIDEO_KBPS = 12;
constexpr std::uint32_t MAX_AUDIO_CHOICE_KBPS = 320;

constexpr std::array<std::uint32_t, 12> SHORT_SIDE_LADDER = {2160, 1440, 1080, 720, 540, 480,
                                                             360,  270,  240,  180, 144, 108};
constexpr std::array<std::uint32_t, 5> FPS_LADDER = {24, 15, 10, 6, 3};

double frame_rate_in_range(double fps) { return std::clamp(fps, double{MIN_FRAME_RATE}, double{MAX_FRAME_RATE}); }

// Rounded down into 0..4294967295; NaN gives 0.
std::uint32_t floor_to_u32(double value) {
    // The negated test also catches NaN, and the limit below matters because converting a double
    // outside the integer's range is undefined.
    if (!(value > 0.0)) return 0;
    constexpr double max = std::numeric_limits<std::uint32_t>::max();
    return value >= max ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(value);
}

double bytes_per_packet(std::string_view extension) {
    if (extension == "webm" || extension == "mkv") return 12.0;
    if (extension == "avi") return 24.0;
    if (extension == "flv") return 15.0;
    if (extension == "wmv") return 14.0;
    return 10.0;
}

// Longer files need more room for the muxer's indexes and rate-control slack.
double budget_efficiency(double duration_secs) {
    if (duration_secs > 1800.0) return 0.88;
    if (duration_secs > 300.0) return 0.91;
    return 0.94;
}

// Without a choice, takes the highest step within 28% of the total: 400 kbps allows 112, so 96 is
// chosen, while 25 kbps allows 7, below every step, and gets 6.
std::uint32_t audio_kbps_for(double total_kbps, std::optional<std::uint32_t> audio_choice_kbps) {
    if (audio_choice_kbps) return std::clamp(*audio_choice_kbps, 1u, MAX_AUDIO_CHOICE_KBPS);
    const double audio_share = 0.28 * total_kbps;
    for (std::uint32_t kbps : AUDIO_LADDER_KBPS) {
        if (audio_share >= kbps && total_kbps - kbps >= MIN_VIDEO_KBPS) return kbps;
    }
    return LAST_RESORT_AUDIO_KBPS;
}

std::uint32_t cap_video_kbps(std::uint32_t video_kbps, double source_kbps) {
    // Never spend more than the source itself used: it would only grow the file.
    if (source_kbps > 50.0) video_kbps = std::min(video_kbps, floor_to_u32(1.1 * source_kbps));
    return std::max(video_kbps, MIN_VIDEO_KBPS);
}

// The frame at short side `short_side` and `fps` frames per second, for checking
// the bits each pixel gets.
struct PixelBudget {
    double bits_per_second;
    double aspect;  // longer side / shorter side

    // 1920x1080 at 30 fps is 62.2 million pixels a second and needs about 2177 kbps; 1280x720
    // needs about 968.
    bool fits(std::uint32_t short_side, double fps) const {
        const double pixels = aspect * short_side * short_side;
        return bits_per_second / std::max(pixels * fps, 1.0) >= MIN_BITS_PER_PIXEL;
    }
};

}  // namespace

double container_overhead(std::string_view extension, double duration_secs, double fps, bool with_audio) {
    const double packets =
        duration_secs * frame_rate_in_range(fps) + (with_audio ? AUDIO_PACKETS_PER_SECOND * duration_secs : 0.0);
    return packets * bytes_per_packet(extension) + 16384.0;
}

// For 10 MB, 60 seconds of mp4 at 30 fps with audio, the margin leaves 94%, and the overhead is
// under 5% of that, so it is not subtracted. The total is 1314 kbps: 128 for audio and, if the
// source rate sets no cap, 1186 for video.
BitratePlan plan_bitrates(const TargetedOutput& output, const BitrateChoices& choices) {
    const double duration = std::max(output.duration_secs, 0.5);
    const bool with_audio = output.has_audio && !output.audio_suppressed;
    const double budget = output.target_mb * BYTES_PER_MEGABYTE * budget_efficiency(duration);
    const double overhead = container_overhead(output.extension, duration, output.fps, with_audio);
    // Short clips with little overhead are planned on the whole budget.
    const double usable = (duration > 90.0 || overhead > 0.05 * budget) ? std::max(budget - overhead, 0.65 * budget)
                                                                         : budget;

    BitratePlan plan;
    plan.total_kbps = usable * 8.0 / (duration * 1000.0);
    plan.no_audio = !with_audio;
    double video_kbps = plan.total_kbps;
    if (with_audio) {
        plan.audio_kbps = audio_kbps_for(plan.total_kbps, choices.audio_kbps);
        video_kbps -= plan.audio_kbps;
    }
    // An audio choice above the total makes the video share negative; it floors to 0 and is then
    // raised to 12. A manual bitrate skips both the cap and that minimum.
    plan.video_kbps =
        choices.manual_kbps ? *choices.manual_kbps : cap_video_kbps(floor_to_u32(video_kbps), choices.source_kbps);
    return plan;
}

// With nothing locked, tries the source as it is, then a smaller size at full frame rate, then
// both reductions. At 1000 kbps a 1920x1080 source at 30 fps goes to 720, the first ladder step
// that fits.
QualityReduction reduce_for_budget(std::uint32_t video_kbps, std::uint32_t source_width, std::uint32_t source_height,
                                   double source_fps, bool resolution_locked, bool fps_locked) {
    if (source_width == 0 || source_height == 0) return {};
    const std::uint32_t s = std::min(source_width, source_height);
    const PixelBudget budget{video_kbps * 1000.0, static_cast<double>(std::max(source_width, source_height)) / s};
    const double f = std::clamp(source_fps, 1.0, 120.0);
    if (budget.fits(s, f)) return {};

    if (resolution_locked) {
        if (fps_locked) return {};
        for (std::uint32_t r : FPS_LADDER) {
            if (r < f && budget.fits(s, r)) return {.limit_fps = true, .fps = r};
        }
        return {};
    }

    for (std::uint32_t h : SHORT_SIDE_LADDER) {
        if (h < s && budget.fits(h, f)) return {.scale = true, .short_side = h};
    }

    // No step fits at the locked rate, so this is a best effort; taking the smaller value keeps
    // small sources from being enlarged.
    if (fps_locked) return {.scale = true, .short_side = std::min(s, 180u)};
    // The frame rate is the outer loop, so the highest step at which some size fits wins:
    // 1920x1080 at 30 fps and 20 kbps ends at 108 and 24 fps.
    for (std::uint32_t r : FPS_LADDER) {
        if (!(r < f)) continue;
        for (std::uint32_t h : SHORT_SIDE_LADDER) {
            if (h > s || !budget.fits(h, r)) continue;
            QualityReduction reduction{.limit_fps = true, .fps = r};
            if (h < s) {
                reduction.scale = true;
                reduction.short_side = h;
            }
            return reduction;
        }
    }
    return {.scale = true,
            .short_side = std::min(s, 144u),
            .limit_fps = true,
            .fps = static_cast<std::uint32_t>(std::clamp(std::round(f), 1.0, 10.0))};
}

std::optional<std::string> check_target_feasible(const TargetedOutput& output, const LockedPicture& picture) {
    const double target_mb = output.target_mb;
    const double duration_secs = output.duration_secs;
    if (!(target_mb > 0.0) || !(duration_secs > 0.1) || !(picture.resolution_locked || picture.fps_locked)) {
        return std::nullopt;
    }

    // With only the frame rate locked, the picture may still shrink to a thumbnail.
    const double w = picture.resolution_locked ? picture.width : std::min(picture.width, 256u);
    const double h = picture.resolution_locked ? picture.height : std::min(picture.height, 144u);
    const double u = picture.fps_locked ? frame_rate_in_range(output.fps) : 5.0;
    const bool with_audio = output.has_audio && !output.audio_suppressed;

    // 1920x1080 at 30 fps for 60 seconds, both locked, comes to 933 kbps or 6.83 MB. With mp4
    // overhead and audio the minimum is 6.94 MB, so targets below about 5.9 MB are refused and the
    // text asks for 7.
    const double video_mb = (w * h * u * 0.015 / 1000.0) * duration_secs * 0.125 / 1024.0;
    const double overhead_mb = container_overhead(output.extension, duration_secs, u, with_audio) / BYTES_PER_MEGABYTE;
    const double audio_mb = (with_audio && output.extension != "gif") ? duration_secs * 6.0 * 0.125 / 1024.0 : 0.0;
    const double minimum_mb = video_mb + overhead_mb + audio_mb;
    if (target_mb >= 0.85 * minimum_mb) return std::nullopt;
    return fmt::format(
        "Target ({:.1f} MB) requires at least ~{} MB at current locked Quality/FPS. Set Quality/FPS to Original or "
        "raise target.",
        target_mb, static_cast<std::uint64_t>(std::ceil(minimum_mb)));
}

// Aims at 90% of the target: 12 MB against 10 gives 0.9 / 1.2 = 0.75, applied on top of earlier
// reductions. Three times the target would give 0.3 and is held at 0.45.
double next_pass_multiplier(double multiplier, double target_mb, double output_bytes) {
    const double target_bytes = target_mb * BYTES_PER_MEGABYTE;
    if (!(output_bytes > target_bytes)) return multiplier;
    return multiplier * std::clamp(0.9 * target_bytes / output_bytes, 0.45, 0.92);
}

}  // namespace vantrel
