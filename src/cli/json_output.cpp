/*
 * Turns the program's records into ordered JSON values and, as a separate last step, into text.
 * The larger records are put together from the small helpers in the unnamed namespace, which
 * settle how an absent value, a path, a crop or a cut is written. Job messages go through
 * std::visit, which picks the EventJson overload for the message held. json_text comes last and is
 * the one place that decides on indentation and the treatment of broken text.
 */
#include "cli/json_output.h"

#include <fmt/format.h>

#include "number_parse.h"
#include "utf8_text.h"

namespace vantrel {

namespace {



template <class T>
Json optional_json(const std::optional<T>& value) {
    // Both arms are spelled out as Json because the two results of a conditional must agree on one
    // type.
    return value ? Json(*value) : Json(nullptr);
}

Json path_json(const std::filesystem::path& path) { return path_to_utf8(path); }

// nlohmann takes a brace list for an object when each element is a pair starting with a string,
// and for an array otherwise. A row with a third value would therefore turn the whole result into
// an array without any error.
Json crop_json(const CropRect& crop) {
    return {{"x", json_number(crop.x)}, {"y", json_number(crop.y)}, {"w", json_number(crop.w)},
            {"h", json_number(crop.h)}};
}

Json cut_json(const CutSegment& cut) { return {{"id", cut.id}, {"start", cut.start}, {"end", cut.end}}; }

// The visitor for job_event_json, with one overload per kind of message. A new kind in JobEvent
// needs an overload here, or std::visit does not compile. The "event" key tells a reader which
// other keys to expect.
struct EventJson {
    Json operator()(const JobProgress& progress) const {
        return {{"event", "progress"}, {"fraction", json_number(progress.fraction)}, {"status", progress.status}};
    }
    Json operator()(const JobDone& done) const {
        const JobResult& result = done.result;
        return {{"event", "done"},
                {"output", path_json(result.output_path)},
                {"companion", result.companion_audio_path ? path_json(*result.companion_audio_path) : Json(nullptr)},
                {"companion_error", optional_json(result.companion_audio_error)},
                {"input_size", result.input_size_bytes},
                {"output_size", result.output_size_bytes},
                {"seconds", json_number(result.encoding_seconds)}};
    }
    Json operator()(const JobFailed& failed) const { return {{"event", "failed"}, {"error", failed.error}}; }
    Json operator()(const JobCancelled&) const { return {{"event", "cancelled"}}; }
};

}  // namespace

Json json_number(float value) {
    // The shortest text that reads back as the same float, read as a double.
    if (const auto shortest = parse_decimal(fmt::format("{}", value))) return *shortest;
    return Json(nullptr);  // not finite: JSON has no number for it
}

Json media_info_json(const MediaInfo& media) {
    return {{"path", path_json(media.path)},
            {"file_name", media.file_name},
            {"video_codec", media.video_codec},
            {"audio_codec", media.audio_codec},
            {"size_bytes", media.size_bytes},
            {"duration_secs", media.duration_secs},
            {"fps", media.fps},
            {"bitrate_kbps", media.bitrate_kbps},
            {"width", media.width},
            {"height", media.height},
            {"has_audio", media.has_audio},
            {"is_image", media.is_image},
            {"is_gif", media.is_gif},
            {"unreadable", media.unreadable}};
}

Json compression_job_json(const CompressionJob& job) {
    // A default Json is null, so the explicit array is what makes a job without cuts come out as
    // [] and not as null.
    Json cuts = Json::array();
    for (const CutSegment& cut : job.cuts) cuts.push_back(cut_json(cut));
    const Json custom_size =
        job.custom_size ? Json{{"width", job.custom_size->width}, {"height", job.custom_size->height}} : Json(nullptr);
    const Json scale =
        job.scale ? Json{{"x", json_number(job.scale->x)}, {"y", json_number(job.scale->y)}} : Json(nullptr);
    // Each key is written for every job, with null for an unset value, so a reader need not test
    // for missing keys. The rows' order is the order in the text.
    return {{"target_mb", optional_json(job.target_mb)},
            {"media", media_info_json(job.media)},
            {"output_base_name", job.output_base_name},
            {"cuts", cuts},
            {"fps", optional_json(job.fps)},
            {"manual_bitrate_kbps", optional_json(job.manual_bitrate_kbps)},
            {"audio_bitrate_kbps", optional_json(job.audio_bitrate_kbps)},
            {"loop_seconds", job.loop_seconds},
            {"start", job.start},
            {"end", job.end},
            {"speed", job.speed},
            {"crop", crop_json(job.crop)},
            {"custom_size", custom_size},
            {"scale", scale},
            {"volume_percent", json_number(job.volume_percent)},
            {"volume_db", json_number(job.volume_db)},
            {"volume_mode", member_name(job.volume_mode)},
            {"pitch_semitones", job.pitch_semitones},
            {"rotation", json_number(job.rotation)},
            {"hue", json_number(job.hue)},
            {"saturation", json_number(job.saturation)},
            {"brightness", json_number(job.brightness)},
            {"contrast", json_number(job.contrast)},
            {"gamma", json_number(job.gamma)},
            {"audio_channels", member_name(job.audio_channels)},
            {"mute_audio", job.mute_audio},
            {"auto_mute_silence", job.auto_mute_silence},
            {"flip_horizontal", job.flip_horizontal},
            {"flip_vertical", job.flip_vertical},
            {"hardware_acceleration", job.hardware_acceleration},
            {"export_mode", member_name(job.export_mode)},
            {"audio_codec", member_name(job.audio_codec)},
            {"video_codec", member_name(job.video_codec)},
            {"output_format", member_name(job.output_format)},
            {"resolution", member_name(job.resolution)}};
}

Json hardware_encoders_json(const HardwareEncoders& flags) {
    Json object = Json::object();
    // Each table entry pairs a name with a pointer to the member holding its flag, so a new entry
    // in the table appears in the output without a change here.
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) object[std::string(entry.name)] = flags.*entry.flag;
    return object;
}

Json validation_json(const ValidationResult& validation) {
    return {{"errors", validation.errors},
            {"warnings", validation.warnings},
            {"planner_note", optional_json(validation.planner_note)}};
}

Json encoder_json(const EncoderChoice& encoder) {
    return {{"name", encoder.name}, {"is_hardware", encoder.is_hardware}};
}

Json bitrate_plan_json(const BitratePlan& plan) {
    return {{"total_kbps", plan.total_kbps},
            {"video_kbps", plan.video_kbps},
            {"audio_kbps", plan.audio_kbps},
            {"no_audio", plan.no_audio}};
}

Json quality_reduction_json(const QualityReduction& reduction) {
    return {{"scale", reduction.scale},
            {"short_side", reduction.short_side},
            {"limit_fps", reduction.limit_fps},
            {"fps", reduction.fps}};
}

Json job_event_json(const JobEvent& event) { return std::visit(EventJson{}, event); }

std::string json_text(const Json& document, bool indented) {
    return document.dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vantrel
