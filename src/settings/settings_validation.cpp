/*
 * Checks one input's settings and turns the findings into message lists and a planner note.
 * compute_validation runs the checks one after another; each appends to the shared
 * ValidationResult, and the ones tied to an optional control first test its visibility flag, so a
 * hidden control raises no message. The size target is resolved once and handed to the checks and
 * the note that depend on it. validate_settings puts a fingerprint in front of all this and reruns
 * the checks only when it changes. A value that a check starts to read must therefore also be
 * hashed in validation_fingerprint, or old messages stay on screen.
 */
#include "settings/settings_validation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ffmpeg/commands/audio_filters.h"
#include "ffmpeg/commands/video_filters.h"
#include "ffmpeg/planning/bitrate_plan.h"
#include "ffmpeg/planning/job_lengths.h"
#include "ffmpeg/planning/video_pass_plan.h"
#include "ffmpeg/probing/input_errors.h"
#include "ffmpeg/probing/media_kind.h"
#include "platform/system_queries.h"
#include "platform/unicode_lower_case.h"
#include "settings/build_job.h"
#include "settings/output_base_name.h"
#include "settings/settings_resolve.h"
#include "settings/settings_text.h"
#include "settings/trim_and_cuts.h"
#include "sip_hash.h"

namespace vantrel {
namespace {

// Longest side in pixels that a scale factor may produce; exactly 4096 still passes.
constexpr float MAX_SCALED_SIDE = 4096.0f;
constexpr std::uint32_t SMOOTH_FPS_LIMIT = 120;
// Speeds outside 0.2 to 5.0 are allowed but draw a warning; both ends are free of it.
constexpr double MIN_SMOOTH_SPEED = 0.2;
constexpr double MAX_SMOOTH_SPEED = 5.0;
constexpr std::uint32_t LOW_MANUAL_KBPS = 50;
// Share of the size target at which audio alone becomes an error; reaching it exactly is already
// too much.
constexpr double AUDIO_SHARE_LIMIT = 0.75;
constexpr double SMALL_TARGET_FOR_HIGH_RESOLUTION_MB = 25.0;

// An output named like the input, in the input's own container, is too easily
// taken for the original.
void check_output_name(const CompressionSettings& settings, const VisibleSettings& visible, const MediaInfo& media,
                       ValidationResult& result) {
    if (!visible.output_filename) return;
    const std::string_view name = trim_white_space(settings.output_name_text);
    if (name.empty()) return;  // the derived name is used
    const auto stem = file_stem_text(media.path);
    const auto input_extension = file_extension(media.path);
    // The name matters only when the output would carry the input's extension. With "Clip" typed
    // for clip.mp4, an MP4 output is refused, while another container passes.
    if (!stem || !input_extension || !equal_ignoring_ascii_case(*input_extension, extension(settings.output_format))) {
        return;
    }
    // Both sides are lowered with the Unicode rules, as names may hold letters beyond ASCII; the
    // extension test above needs only ASCII.
    if (unicode_lower_case(name) == unicode_lower_case(*stem)) {
        result.errors.emplace_back("Output name cannot match original filename");
    }
}

void check_custom_resolution(const CompressionSettings& settings, const VisibleSettings& visible,
                             ValidationResult& result) {
    if (!visible.quality || settings.resolution != ResolutionPreset::Custom) return;
    const auto width = read_u32_text(settings.custom_width_text);
    const auto height = read_u32_text(settings.custom_height_text);
    // Empty text also lands here, since read_u32_text gives no value for it. This branch must stay
    // first, because the later ones dereference both numbers. The chain reports one problem at a
    // time.
    if (!width || !height) {
        result.errors.emplace_back("Custom resolution must be valid numbers");
    } else if (*width < MIN_FRAME_SIDE || *height < MIN_FRAME_SIDE) {
        result.errors.emplace_back("Minimum custom resolution is 16×16");
    } else if (*width % 2 != 0 || *height % 2 != 0) {
        result.errors.emplace_back("Custom width & height must be even numbers");
    }
}

void check_scale(const CompressionSettings& settings, const VisibleSettings& visible, const MediaInfo& media,
                 ValidationResult& result) {
    if (!visible.quality || settings.resolution != ResolutionPreset::Scale) return;
    const auto x = read_decimal_f32_text(settings.scale_x_text);
    // With the factors locked, y takes the value read for x, so whatever stands in the y box is
    // ignored, even unreadable text.
    const auto y = settings.scale_locked ? x : read_decimal_f32_text(settings.scale_y_text);
    // Written so that NaN falls outside.
    const auto in_range = [](std::optional<float> f) { return f && *f >= MIN_SCALE_FACTOR && *f <= MAX_SCALE_FACTOR; };
    // The range test comes first so that the products below work on factors that exist and are
    // finite. For a width of 1920, a factor of 2.0 gives 3840 and passes, while 2.5 gives 4800 and
    // fails. Either side alone can exceed the limit.
    if (!in_range(x) || !in_range(y)) {
        result.errors.emplace_back("Scale multiplier must be between 0.05 and 20.0");
    } else if (*x * static_cast<float>(media.width) > MAX_SCALED_SIDE ||
               *y * static_cast<float>(media.height) > MAX_SCALED_SIDE) {
        result.errors.emplace_back("Scaled resolution exceeds 4096px limit");
    }
}

void check_custom_fps(const CompressionSettings& settings, const VisibleSettings& visible, ValidationResult& result) {
    if (!visible.fps || settings.fps != FpsPreset::Custom) return;
    const auto fps = read_u32_text(settings.custom_fps_text);
    // A rate outside the limits is an error and gets no warning as well; within them, 120 passes
    // silently and 121 warns.
    if (!fps || *fps < MIN_FRAME_RATE || *fps > MAX_FRAME_RATE) {
        result.errors.emplace_back("Custom FPS must be between 1 and 240");
    } else if (*fps > SMOOTH_FPS_LIMIT) {
        result.warnings.emplace_back("FPS above 120 may cause playback issues");
    }
}

void check_custom_speed(const CompressionSettings& settings, const VisibleSettings& visible,
                        ValidationResult& result) {
    if (!visible.speed || settings.speed != SpeedPreset::Custom) return;
    const auto speed = read_decimal_f64_text(settings.custom_speed_text);
    // The reader accepts "nan", and every comparison with NaN is false. Negating the whole range
    // test makes NaN an error; testing for "below or above" would let it through.
    if (!speed || !(*speed >= MIN_SPEED && *speed <= MAX_SPEED)) {
        result.errors.emplace_back("Custom Speed must be between 0.1x and 10x");
    } else if (*speed < MIN_SMOOTH_SPEED || *speed > MAX_SMOOTH_SPEED) {
        result.warnings.emplace_back("Extreme speed values may produce choppy output");
    }
}

void check_manual_bitrate(const CompressionSettings& settings, const VisibleSettings& visible,
                          ValidationResult& result) {
    // A blank box is no mistake here, unlike the custom width or frame rate: it means that no
    // bitrate was typed. Without this test the reader's failure on empty text would become an
    // error.
    if (!visible.manual_bitrate || trim_white_space(settings.manual_bitrate_text).empty()) return;
    const auto kbps = read_u32_text(settings.manual_bitrate_text);
    if (!kbps || *kbps < MIN_MANUAL_BITRATE_KBPS) {
        result.errors.emplace_back("Manual bitrate must be at least 10 kbps");
    } else if (*kbps < LOW_MANUAL_KBPS) {
        result.warnings.emplace_back("Very low manual bitrate (<50 kbps)");
    }
}

// Playing time of the job's output as the checks estimate it.
double estimated_output_length(const CompressionJob& job) {
    // An image has no trim range or speed to account for, so its loop time is the whole length.
    if (job.media.is_image) return job.loop_seconds;
    // The kept time shrinks or grows with the speed: a 60 s range with 10 s cut away at speed 2
    // lasts 25 s. The floor of 0.4 s keeps the length above zero when cuts swallow the range, and
    // the lower bound on speed guards the division.
    return std::max(range_less_cuts(job.start, job.end, job.cuts), 0.4) / std::max(job.speed, MIN_SPEED);
}

// Whether the target can hold the chosen audio, and the locked picture.
void check_target_budget(const CompressionSettings& settings, const VisibleSettings& visible, const MediaInfo& media,
                         double target_mb, ValidationResult& result) {
    // The job is built the way an export would need it, so that the budget is judged on resolved
    // values and not on the raw texts.
    const CompressionJob job = build_job(settings, visible, ExportMode::Together, media,
                                         output_base_name(settings, visible, media.path), std::nullopt);
    const double length = estimated_output_length(job);

    if (job.audio_bitrate_kbps && !job.mute_audio) {
        // Kilobits per second times seconds times 0.125 gives kilobytes, and 1024 of those make a
        // MB. For 128 kbps over 60 s this is 960 KB, or about 0.94 MB; against a 1 MB target the
        // limit is 0.75 MB, so the error appears.
        const double audio_mb = *job.audio_bitrate_kbps * length * 0.125 / 1024.0;
        if (audio_mb >= AUDIO_SHARE_LIMIT * target_mb) {
            result.errors.push_back(fmt::format(
                "Audio bitrate ({}k) alone uses ~{:.1f} MB of your {:.1f} MB goal — lower it or set Original.",
                *job.audio_bitrate_kbps, audio_mb, target_mb));
        }
    }

    // This runs even after the audio error above, so one target can yield two errors. A message
    // comes back only when the target cannot be met.
    if (auto infeasible = check_job_target(job, length, job.mute_audio)) result.errors.push_back(std::move(*infeasible));
}

void check_high_resolution_target(const CompressionSettings& settings, std::optional<double> target_mb,
                                  ValidationResult& result) {
    const bool high = settings.resolution == ResolutionPreset::P4320 || settings.resolution == ResolutionPreset::P2160;
    // Without a size target there is nothing to warn about. A target of exactly 25 MB still warns.
    if (high && target_mb && *target_mb <= SMALL_TARGET_FOR_HIGH_RESOLUTION_MB) {
        result.warnings.emplace_back("4K/8K with small target size will degrade quality");
    }
}

void check_rotation(const CompressionSettings& settings, ValidationResult& result) {
    // fmod keeps the sign of the rotation, so fabs is needed for -45 to warn just as 45 does.
    // Quarter turns leave a remainder of 0, and the small tolerance absorbs float noise above
    // them.
    if (std::fabs(std::fmod(settings.rotation, 90.0f)) > 0.1f) {
        result.warnings.emplace_back("Non-90° rotation adds black corner padding");
    }
}

// The cut expression goes to FFmpeg in one argument, once for the picture
// and once for the sound; a command line longer than the system passes on
// could not even start. The rest of the line (paths and options) fits in
// this share.
constexpr std::size_t COMMAND_LINE_REST = 4 * 1024;

// Length of the filters once joined with commas into one argument: three filters of 10, 20 and 30
// characters take 62.
std::size_t filter_argument_length(const std::vector<std::string>& filters) {
    // The empty list is handled apart because size() - 1 would wrap around to a huge unsigned
    // number.
    std::size_t length = filters.empty() ? 0 : filters.size() - 1;  // the commas
    for (const auto& filter : filters) length += filter.size();
    return length;
}

void check_command_line_length(const CompressionSettings& settings, const VisibleSettings& visible,
                               const MediaInfo& media, ValidationResult& result) {
    // The cuts are what makes the filters grow without bound, so without them the job and its
    // filters need not be built at all.
    if (settings.cuts.empty()) return;
    // The output name is left empty, as only the filters are measured; COMMAND_LINE_REST stands in
    // for paths and options.
    const CompressionJob job = build_job(settings, visible, ExportMode::Together, media, "", std::nullopt);
    // Scaling and a frame rate are counted in, as a size target may add them.
    const std::size_t video = filter_argument_length(build_video_filters(job, true, 2160, true, 60, false));
    const std::size_t audio = filter_argument_length(build_audio_filters(job));
    const CommandLineLimits& limits = COMMAND_LINE_LIMITS;
    // Two limits apply: the longer filter must stay below the limit for a single argument, and
    // both together with the reserve must fit the whole line. Filters of 20000 and 9000 characters
    // need a line limit of at least 33096.
    if (std::max(video, audio) < limits.argument && video + audio + COMMAND_LINE_REST <= limits.command_line) return;
    // The size shown is that of the longer filter, rounded up to whole KB by adding 1023 before
    // the division: 2049 characters read as 3 KB.
    result.errors.push_back(fmt::format(
        "Too many cuts ({}) for one FFmpeg command: their filter takes {} KB, more than this system passes to a "
        "program. Join neighbouring cuts or remove some.",
        job.cuts.size(), (std::max(video, audio) + 1023) / 1024));
}

// How the target will be spent, from the settings as they stand.
std::string planner_note(const CompressionSettings& settings, const VisibleSettings& visible, const MediaInfo& media,
                         double target_mb) {
    const double speed = std::max(resolve_speed(settings, visible), MIN_SPEED);
    // An image plays for its loop time whatever the speed. Otherwise the kept time is divided by
    // the speed, so a 30 s range with 10 s cut away at speed 2 counts as 10 s.
    const double duration =
        media.is_image ? resolve_loop_seconds(settings)
                       : std::max(kept_length(settings), 0.5) / speed;
    const auto fps = resolve_fps(settings, visible);
    // Without a chosen frame rate the input's own is used. manual_kbps stays empty, so a bitrate
    // typed by hand does not enter the note.
    const BitratePlan plan = plan_bitrates({.target_mb = target_mb,
                                            .duration_secs = duration,
                                            .fps = fps ? static_cast<double>(*fps) : media.fps,
                                            .extension = extension(settings.output_format),
                                            .has_audio = media.has_audio,
                                            .audio_suppressed = settings.mute_audio},
                                           {.source_kbps = media.bitrate_kbps,
                                            .audio_kbps = settings.audio_bitrate_kbps,
                                            .manual_kbps = std::nullopt});
    // The last two arguments tell the planner whether the user has chosen a resolution or a frame
    // rate.
    const QualityReduction reduction =
        reduce_for_budget(plan.video_kbps, media.width, media.height, media.fps,
                          settings.resolution != ResolutionPreset::Unchanged, fps.has_value());

    // The parts are joined in a fixed order, for example "~8.0 MB · 900 kbps video · 96 kbps audio
    // · auto 480p". The audio part drops out when the plan has no audio, the last one when no
    // downscaling is planned.
    std::string note = fmt::format("~{:.1f} MB · {} kbps video", target_mb, plan.video_kbps);
    if (!plan.no_audio) note += fmt::format(" · {} kbps audio", plan.audio_kbps);
    if (reduction.scale) note += fmt::format(" · auto {}p", reduction.short_side);
    return note;
}

// Widens any enum to 64 bits, so each one feeds the same number of bytes to the hash whatever its
// underlying type.
template <class Enum>
void write_enum(SipHash13& hash, Enum value) {
    hash.write_u64(static_cast<std::uint64_t>(value));
}

}  // namespace

ValidationResult compute_validation(const CompressionSettings& settings, const VisibleSettings& visible,
                                    const std::optional<MediaInfo>& media) {
    ValidationResult result;
    if (!media) return result;
    // Nothing to check or plan for a file that holds no media.
    if (media->unreadable) {
        result.errors.push_back(unreadable_media_message(*media));
        return result;
    }
    // The order of these calls is the order in which messages appear in both lists.
    check_output_name(settings, visible, *media, result);
    check_custom_resolution(settings, visible, result);
    check_scale(settings, visible, *media, result);
    check_custom_fps(settings, visible, result);
    check_custom_speed(settings, visible, result);
    check_manual_bitrate(settings, visible, result);
    const auto target_mb = resolve_target_mb(settings, &*media);
    if (target_mb) check_target_budget(settings, visible, *media, *target_mb, result);
    check_high_resolution_target(settings, target_mb, result);
    check_rotation(settings, result);
    check_command_line_length(settings, visible, *media, result);
    // The note is written even when checks have failed, so errors and a note can stand side by
    // side.
    if (target_mb) result.planner_note = planner_note(settings, visible, *media, *target_mb);
    return result;
}

std::uint64_t validation_fingerprint(const CompressionSettings& settings, const VisibleSettings& visible,
                                     const std::optional<MediaInfo>& media) {
    SipHash13 hash;
    // The presence of an input is hashed by itself, so that "no input" differs from an input whose
    // fields are all zero.
    hash.write_bool(media.has_value());
    if (media) {
        const auto& path = media->path.native();
        // The length goes in ahead of the characters, which keeps the end of a path from blending
        // into the fields after it. The native form may use characters wider than a byte, hence
        // the sizeof in the next line.
        hash.write_u64(path.size());
        hash.write_bytes(path.data(), path.size() * sizeof(path[0]));
        hash.write_u64(media->size_bytes);
        hash.write_u64(media->width);
        hash.write_u64(media->height);
        hash.write_f64(media->duration_secs);
        hash.write_f64(media->fps);
        hash.write_f64(media->bitrate_kbps);
        hash.write_bool(media->has_audio);
        hash.write_bool(media->is_image);
        hash.write_bool(media->unreadable);
    }

    write_enum(hash, settings.output_format);
    write_enum(hash, settings.resolution);
    write_enum(hash, settings.fps);
    write_enum(hash, settings.speed);
    hash.write_bool(settings.target_relative);
    hash.write_u64(settings.target_size);
    hash.write_text(settings.custom_target_text);
    hash.write_text(settings.output_name_text);
    hash.write_text(settings.custom_width_text);
    hash.write_text(settings.custom_height_text);
    hash.write_text(settings.scale_x_text);
    hash.write_text(settings.scale_y_text);
    hash.write_bool(settings.scale_locked);
    hash.write_text(settings.custom_fps_text);
    hash.write_text(settings.custom_speed_text);
    hash.write_text(settings.manual_bitrate_text);
    hash.write_bool(settings.mute_audio);
    // Unset and 0 both write 0 below; this flag is what tells them apart.
    hash.write_bool(settings.audio_bitrate_kbps.has_value());
    hash.write_u64(settings.audio_bitrate_kbps.value_or(0));
    hash.write_text(settings.image_loop_text);
    write_enum(hash, settings.image_loop_unit);
    hash.write_f64(settings.trim_in);
    hash.write_f64(settings.trim_out);
    // The count marks where the cut list ends and the crop values begin. Only the times of a cut
    // are hashed, not its id.
    hash.write_u64(settings.cuts.size());
    for (const CutSegment& cut : settings.cuts) {
        hash.write_f64(cut.start);
        hash.write_f64(cut.end);
    }
    hash.write_f32(settings.crop.x);
    hash.write_f32(settings.crop.y);
    hash.write_f32(settings.crop.w);
    hash.write_f32(settings.crop.h);
    hash.write_f32(settings.rotation);

    // Showing or hiding a control can switch a check on or off while all settings stay the same,
    // so the flags belong in the fingerprint.
    for (const bool flag : {visible.format, visible.quality, visible.fps, visible.speed, visible.manual_bitrate,
                            visible.audio_bitrate, visible.mute_audio, visible.trim_timeline, visible.crop_tool,
                            visible.transform_tools, visible.output_filename}) {
        hash.write_bool(flag);
    }
    const std::uint64_t fingerprint = hash.finish();
    // 0 is reserved for a state that was never validated. A hash that happens to be 0 becomes 1,
    // or the first validation would be skipped as already done.
    return fingerprint == 0 ? 1 : fingerprint;
}

void validate_settings(ValidationState& state, const CompressionSettings& settings, const VisibleSettings& visible,
                       const std::optional<MediaInfo>& media) {
    const std::uint64_t fingerprint = validation_fingerprint(settings, visible, media);
    if (fingerprint == state.validation_fingerprint) return;
    state.validation_fingerprint = fingerprint;
    ValidationResult result = compute_validation(settings, visible, media);
    // Each field is replaced, not extended, so messages that no longer apply vanish, and an absent
    // note clears the previous one.
    state.validation_errors = std::move(result.errors);
    state.validation_warnings = std::move(result.warnings);
    state.planner_note = std::move(result.planner_note);
}

}  // namespace vantrel
