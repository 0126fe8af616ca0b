// Which hardware video encoders this machine's FFmpeg can use: one flag per
// encoder, in a fixed order that every message and stored copy keeps.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel {

// All false until detection has answered.
struct HardwareEncoders {
    bool h264_nvenc = false;
    bool h264_amf = false;
    bool h264_qsv = false;
    bool hevc_nvenc = false;
    bool hevc_amf = false;
    bool hevc_qsv = false;
    bool av1_nvenc = false;
    bool av1_amf = false;
    bool av1_qsv = false;
    bool vp9_qsv = false;

    bool operator==(const HardwareEncoders&) const = default;
};

// One flag with the FFmpeg encoder name it stands for.
struct HardwareEncoderFlag {
    std::string_view name;
    bool HardwareEncoders::*flag;
};

// Every flag in field order. Within each codec the vendors come in order of
// preference: NVENC, AMF, QSV.
inline constexpr std::array<HardwareEncoderFlag, 10> HARDWARE_ENCODER_FLAGS = {{
    {"h264_nvenc", &HardwareEncoders::h264_nvenc},
    {"h264_amf", &HardwareEncoders::h264_amf},
    {"h264_qsv", &HardwareEncoders::h264_qsv},
    {"hevc_nvenc", &HardwareEncoders::hevc_nvenc},
    {"hevc_amf", &HardwareEncoders::hevc_amf},
    {"hevc_qsv", &HardwareEncoders::hevc_qsv},
    {"av1_nvenc", &HardwareEncoders::av1_nvenc},
    {"av1_amf", &HardwareEncoders::av1_amf},
    {"av1_qsv", &HardwareEncoders::av1_qsv},
    {"vp9_qsv", &HardwareEncoders::vp9_qsv},
}};

// The hardware encoders of each codec, in order of preference.
inline constexpr auto H264_HARDWARE_ENCODERS = std::span(HARDWARE_ENCODER_FLAGS).subspan<0, 3>();
inline constexpr auto HEVC_HARDWARE_ENCODERS = std::span(HARDWARE_ENCODER_FLAGS).subspan<3, 3>();
inline constexpr auto AV1_HARDWARE_ENCODERS = std::span(HARDWARE_ENCODER_FLAGS).subspan<6, 3>();
inline constexpr auto VP9_HARDWARE_ENCODERS = std::span(HARDWARE_ENCODER_FLAGS).subspan<9, 1>();

// The flag for an FFmpeg encoder name, or null for a name that has none.
constexpr bool HardwareEncoders::*hardware_encoder_flag(std::string_view name) {
    for (const auto& entry : HARDWARE_ENCODER_FLAGS)
        if (entry.name == name) return entry.flag;
    return nullptr;
}

// Whether an H.264 hardware encoder is available; without one no hardware
// encoder is used at all, whatever the codec.
constexpr bool any_h264_hardware(const HardwareEncoders& flags) {
    for (const auto& entry : H264_HARDWARE_ENCODERS)
        if (flags.*entry.flag) return true;
    return false;
}

// The vendor name of the H.264 hardware encoder a job would use: "NVIDIA
// NVENC", "AMD AMF" or "Intel QSV", the first available in that order.
constexpr std::optional<std::string_view> h264_hardware_name(const HardwareEncoders& flags) {
    if (flags.h264_nvenc) return "NVIDIA NVENC";
    if (flags.h264_amf) return "AMD AMF";
    if (flags.h264_qsv) return "Intel QSV";
    return std::nullopt;
}

}  // namespace vantrel
