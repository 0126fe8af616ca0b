/*
 * Turns a rate mode and an encoder name into FFmpeg options. The mode is decided first; the name
 * then selects the options, by exact match for software encoders and by suffix for hardware
 * families. The analysis arguments repeat the bitrate and x264/x265 preset of the target plan, so
 * both passes work under matching settings.
 */
#include "ffmpeg/commands/rate_control.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

namespace vantrel {
namespace {

std::string kbps_text(std::uint64_t kbps) { return fmt::format("{}k", kbps); }

bool is_nvenc(std::string_view name) { return name.ends_with("_nvenc"); }

bool keeps_encoder_defaults(std::string_view name) { return name.ends_with("_amf") || name.ends_with("_qsv"); }

bool is_x26x(std::string_view name) { return name == "libx264" || name == "libx265"; }

// Adding 3 before dividing by 4 rounds the cap up: 1001 kbps gives 5008 / 4 = 1252k.
std::vector<std::string> target_plan_args(std::string_view encoder, std::uint64_t video_kbps) {
    // 64-bit so that 1.25 V and 2 V cannot wrap for any planned rate.
    const std::uint64_t maxrate = (video_kbps * 5 + 3) / 4;
    // The floor takes effect below 100 kbps: 60 would give 120k and is raised to 200k.
    const std::uint64_t bufsize = std::max<std::uint64_t>(video_kbps * 2, 200);
    std::vector<std::string> args{"-b:v", kbps_text(video_kbps), "-maxrate", kbps_text(maxrate),
                                  "-bufsize", kbps_text(bufsize)};
    if (is_x26x(encoder)) args.insert(args.end(), {"-preset", "medium"});
    else if (is_nvenc(encoder)) args.insert(args.end(), {"-preset", "p4", "-rc", "vbr"});
    return args;
}

std::vector<std::string> quality_args(std::string_view encoder) {
    if (encoder == "libx264") return {"-crf", "19", "-preset", "medium"};
    if (encoder == "libx265") return {"-crf", "22", "-preset", "medium"};
    // For VP9, a zero bitrate makes CRF a pure constant-quality mode; with a nonzero one, the
    // bitrate would also cap the result.
    if (encoder == "libvpx-vp9") return {"-crf", "28", "-b:v", "0"};
    if (encoder == "libsvtav1") return {"-crf", "30", "-preset", "6"};
    if (is_nvenc(encoder)) return {"-rc", "vbr", "-cq", "22", "-preset", "p4"};
    // Has to come before the fallback, which would otherwise give these encoders "-q:v".
    if (keeps_encoder_defaults(encoder)) return {};
    return {"-q:v", "4"};
}

}  // namespace

std::vector<std::string> rate_control_args(const EncoderChoice& choice, const RateControlMode& mode) {
    if (const auto* plan = std::get_if<TargetPlanRate>(&mode)) return target_plan_args(choice.name, plan->video_kbps);
    if (const auto* manual = std::get_if<ManualBitrateRate>(&mode)) return {"-b:v", kbps_text(manual->kbps)};
    return quality_args(choice.name);
}

std::vector<std::string> analysis_rate_args(std::string_view encoder, std::uint32_t video_kbps) {
    if (is_x26x(encoder)) return {"-b:v", kbps_text(video_kbps), "-preset", "medium"};
    return {"-b:v", kbps_text(video_kbps)};
}

std::vector<std::string> two_pass_encoder_args(std::string_view encoder) {
    if (encoder == "libvpx-vp9") return {"-cpu-used", "2"};
    return {};
}

}  // namespace vantrel
