/*
 * Picks an encoder in two steps: codec and container map to a preference list of hardware encoders
 * plus one software name, then the first listed entry whose flag is set wins. An empty list, or
 * one with no flag set, ends at the software name. select_encoder does not call hardware_usable
 * itself; it relies on the verdict passed in.
 */
#include "ffmpeg/encoders/encoder_selection.h"

#include <array>
#include <span>
#include <string_view>

#include <fmt/format.h>

namespace vantrel {
namespace {

struct CodecEncoders {
    std::span<const HardwareEncoderFlag> hardware;  // in order of preference
    std::string_view software;
};

CodecEncoders codec_encoders(VideoCodec codec, OutputFormat format) {
    switch (codec) {
        case VideoCodec::Auto:
        // Only these two cases look at the output format; the other codecs keep their encoders
        // whatever the container.
        case VideoCodec::H264:
            // These containers cannot hold H.264; their natural codec has no hardware encoder here.
            if (format == OutputFormat::WebM) return {{}, "libvpx-vp9"};
            if (format == OutputFormat::Wmv) return {{}, "wmv2"};
            if (format == OutputFormat::Ogv) return {{}, "libvpx"};
            return {H264_HARDWARE_ENCODERS, "libx264"};
        case VideoCodec::Hevc: return {HEVC_HARDWARE_ENCODERS, "libx265"};
        case VideoCodec::Av1: return {AV1_HARDWARE_ENCODERS, "libsvtav1"};
        case VideoCodec::Vp9: return {VP9_HARDWARE_ENCODERS, "libvpx-vp9"};
        case VideoCodec::Vp8: return {{}, "libvpx"};
        case VideoCodec::Mpeg4: return {{}, "mpeg4"};
        case VideoCodec::Wmv2: return {{}, "wmv2"};
        case VideoCodec::Flv1: return {{}, "flv"};
    }
    // Reached only by a value outside the cases above, since each of them returns.
    return {H264_HARDWARE_ENCODERS, "libx264"};
}


}  // namespace

bool hardware_usable(bool hardware_acceleration, const HardwareEncoders& flags) {
    return hardware_acceleration && any_h264_hardware(flags);
}

EncoderChoice select_encoder(const CompressionJob& job, const HardwareEncoders& flags, bool hardware_is_usable) {
    if (job.resolution == ResolutionPreset::P4320) return {"libx265", false};

    const auto encoders = codec_encoders(job.video_codec, job.output_format);
    // For HEVC with only h264_nvenc and hevc_qsv flagged, hevc_nvenc and hevc_amf are passed over
    // and hevc_qsv is chosen.
    if (hardware_is_usable)
        for (const auto& candidate : encoders.hardware)
            if (flags.*candidate.flag) return {std::string(candidate.name), true};
    return {std::string(encoders.software), false};
}

std::string hardware_acceleration_label(const HardwareEncoders& flags) {
    if (const auto vendor = h264_hardware_name(flags)) return fmt::format("Hardware Acceleration ({})", *vendor);
    return "CPU Only";
}

}  // namespace vantrel
