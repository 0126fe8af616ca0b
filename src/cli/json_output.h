// The program's records as JSON: fields under their own names, enumerations
// by member name, paths as UTF-8 text, absent optional values as null.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "ffmpeg/encoders/encoder_selection.h"
#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"
#include "ffmpeg/pipeline/job_events.h"
#include "ffmpeg/planning/bitrate_plan.h"
#include "ffmpeg/probing/media_info.h"
#include "settings/settings_validation.h"

namespace vantrel {

// Objects keep their keys in the order written, which is the records' field order.
using Json = nlohmann::ordered_json;

Json media_info_json(const MediaInfo& media);
Json compression_job_json(const CompressionJob& job);

// The ten flags keyed by encoder name.
Json hardware_encoders_json(const HardwareEncoders& flags);

// {"errors":[…],"warnings":[…],"planner_note":…|null}
Json validation_json(const ValidationResult& validation);

Json encoder_json(const EncoderChoice& encoder);
Json bitrate_plan_json(const BitratePlan& plan);
Json quality_reduction_json(const QualityReduction& reduction);

// {"event":"progress","fraction":…,"status":…}, {"event":"done","output":…,
// "companion":…|null,"companion_error":…|null,"input_size":…,"output_size":…,"seconds":…},
// {"event":"failed","error":…} or {"event":"cancelled"}.
Json job_event_json(const JobEvent& event);

// A 32-bit float as the number it was typed as: 0.3f gives 0.3, not 0.30000001192092896.
Json json_number(float value);

// The document as text: on one line, or indented by two spaces. Invalid UTF-8
// in strings is replaced, so this never fails.
std::string json_text(const Json& document, bool indented);

}  // namespace vantrel
