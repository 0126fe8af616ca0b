// Which FFmpeg video encoder a job's pass uses, and how the video panel names
// the hardware encoding it offers.
#pragma once

#include <string>

#include "ffmpeg/encoders/hardware_encoders.h"
#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// The name that follows "-c:v", and whether it is a hardware encoder.
struct EncoderChoice {
    std::string name;
    bool is_hardware = false;

    bool operator==(const EncoderChoice&) const = default;
};

// Hardware may be used when the job asks for it and an H.264 hardware encoder
// is available; the H.264 flags gate every codec.
bool hardware_usable(bool hardware_acceleration, const HardwareEncoders& flags);

// The 8K preset always takes libx265. Otherwise the codec's hardware encoders
// are tried in order NVENC, AMF, QSV when `hardware_is_usable`, then its
// software encoder; Auto and H.264 go to libvpx-vp9, wmv2 or libvpx for WebM,
// WMV and OGV outputs, which never use hardware. GIF outputs use no encoder;
// callers do not ask. Pure.
EncoderChoice select_encoder(const CompressionJob& job, const HardwareEncoders& flags, bool hardware_is_usable);

// Text of the video panel's hardware checkbox: "Hardware Acceleration (NVIDIA
// NVENC)", "... (AMD AMF)" or "... (Intel QSV)" after the first H.264 hardware
// encoder found in that order. Without any it is "CPU Only", and the panel
// shows no checkbox.
std::string hardware_acceleration_label(const HardwareEncoders& flags);

}  // namespace vantrel
