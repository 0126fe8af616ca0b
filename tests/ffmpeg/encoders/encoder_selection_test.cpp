/*
 * Checks which FFmpeg encoder a job ends up with and when hardware may be used at all.
 * hardware_usable combines the user's switch with the detected encoder flags, and its result is
 * the third argument of select_encoder, which then weighs resolution, codec, container and flags.
 * Some tests run the two in that order, while others pass true or false directly to look at the
 * selection alone. The label shown for hardware acceleration is checked against the same flags.
 */
#include "ffmpeg/encoders/encoder_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/compression_enums.h"

namespace vantrel {
namespace {

// The default resolution keeps the 8K rule out of tests that do not ask for it.
CompressionJob job_for(VideoCodec codec, OutputFormat format,
                       ResolutionPreset resolution = ResolutionPreset::Unchanged) {
    CompressionJob job;
    job.video_codec = codec;
    job.output_format = format;
    job.resolution = resolution;
    return job;
}

HardwareEncoders all_available() {
    HardwareEncoders flags;
    // Goes through the flag table with pointers to members, so an encoder added to the table is
    // switched on here without a change to this helper.
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) flags.*entry.flag = true;
    return flags;
}

// Starts from a default object and relies on its flags being off, so exactly the listed encoders
// count as available.
HardwareEncoders only(std::initializer_list<bool HardwareEncoders::*> available) {
    HardwareEncoders flags;
    for (auto flag : available) flags.*flag = true;
    return flags;
}

struct ExpectedEncoders {
    std::string software;
    std::string best_hardware;  // with every flag set; empty when the codec never uses hardware
};

// Written out from the product's rules, not derived from the code under test.
ExpectedEncoders expected_for(VideoCodec codec, OutputFormat format) {
    // The container matters only for Auto and H.264, which share their rules: WebM, WMV and OGV
    // get an encoder that fits them, and other formats get libx264. There is no default branch, so
    // a codec without a case would end in the empty result below, whose empty name matches no real
    // encoder.
    switch (codec) {
        case VideoCodec::Auto:
        case VideoCodec::H264:
            if (format == OutputFormat::WebM) return {"libvpx-vp9", ""};
            if (format == OutputFormat::Wmv) return {"wmv2", ""};
            if (format == OutputFormat::Ogv) return {"libvpx", ""};
            return {"libx264", "h264_nvenc"};
        case VideoCodec::Hevc: return {"libx265", "hevc_nvenc"};
        case VideoCodec::Av1: return {"libsvtav1", "av1_nvenc"};
        case VideoCodec::Vp9: return {"libvpx-vp9", "vp9_qsv"};
        case VideoCodec::Vp8: return {"libvpx", ""};
        case VideoCodec::Mpeg4: return {"mpeg4", ""};
        case VideoCodec::Wmv2: return {"wmv2", ""};
        case VideoCodec::Flv1: return {"flv", ""};
    }
    return {};
}

TEST(SelectEncoder, EveryCodecAndFormatWithAndWithoutHardware) {
    for (auto codec : ALL_VIDEO_CODECS) {
        for (auto format : ALL_OUTPUT_FORMATS) {
            SCOPED_TRACE(std::string(member_name(codec)) + " in " + std::string(member_name(format)));
            const auto job = job_for(codec, format);
            const auto expected = expected_for(codec, format);
            const EncoderChoice software{expected.software, false};

            // Software is reached in two separate ways: hardware is disallowed although it is all
            // present, or it is allowed although none is present.
            EXPECT_EQ(select_encoder(job, all_available(), false), software);
            EXPECT_EQ(select_encoder(job, HardwareEncoders{}, true), software);
            // An empty best_hardware means that the software encoder must win even with all flags
            // set and hardware allowed.
            const auto best = expected.best_hardware.empty() ? software : EncoderChoice{expected.best_hardware, true};
            EXPECT_EQ(select_encoder(job, all_available(), true), best);
        }
    }
}

TEST(SelectEncoder, EightKAlwaysTakesSoftwareHevc) {
    for (auto codec : ALL_VIDEO_CODECS) {
        for (auto format : ALL_OUTPUT_FORMATS) {
            SCOPED_TRACE(std::string(member_name(codec)) + " in " + std::string(member_name(format)));
            const auto job = job_for(codec, format, ResolutionPreset::P4320);
            // P4320 overrides the codec, the container and the hardware flags together. The two
            // calls take opposite extremes of availability and permission and must agree.
            EXPECT_EQ(select_encoder(job, all_available(), true), (EncoderChoice{"libx265", false}));
            EXPECT_EQ(select_encoder(job, HardwareEncoders{}, false), (EncoderChoice{"libx265", false}));
        }
    }
    // Other presets keep the codec's own encoder.
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Av1, OutputFormat::Mkv, ResolutionPreset::P2160), {}, false).name,
              "libsvtav1");
}

TEST(SelectEncoder, PrefersNvencThenAmfThenQsv) {
    struct Case {
        VideoCodec codec;
        HardwareEncoders flags;
        std::string expected;
    };
    using H = HardwareEncoders;
    // The order of preference applies within the codec's own encoders. The rows for HEVC, AV1 and
    // VP9 also carry an H.264 flag, sometimes from another vendor, which must not influence the
    // pick: h264_qsv with av1_nvenc still gives av1_nvenc. Auto follows the H.264 list, and VP9
    // has QSV as its only candidate here.
    const Case cases[] = {
        {VideoCodec::H264, only({&H::h264_nvenc, &H::h264_amf, &H::h264_qsv}), "h264_nvenc"},
        {VideoCodec::H264, only({&H::h264_amf, &H::h264_qsv}), "h264_amf"},
        {VideoCodec::Auto, only({&H::h264_qsv}), "h264_qsv"},
        {VideoCodec::Hevc, only({&H::h264_qsv, &H::hevc_amf, &H::hevc_qsv}), "hevc_amf"},
        {VideoCodec::Hevc, only({&H::h264_qsv, &H::hevc_qsv}), "hevc_qsv"},
        {VideoCodec::Av1, only({&H::h264_qsv, &H::av1_nvenc, &H::av1_qsv}), "av1_nvenc"},
        {VideoCodec::Av1, only({&H::h264_amf, &H::av1_amf, &H::av1_qsv}), "av1_amf"},
        {VideoCodec::Av1, only({&H::h264_amf, &H::av1_qsv}), "av1_qsv"},
        {VideoCodec::Vp9, only({&H::h264_qsv, &H::vp9_qsv}), "vp9_qsv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(select_encoder(job_for(c.codec, OutputFormat::Mkv), c.flags, true), (EncoderChoice{c.expected, true}));
    }
}

TEST(SelectEncoder, CodecWithoutItsOwnHardwareFallsBackToSoftware) {
    using H = HardwareEncoders;
    // H.264 hardware alone makes hardware usable but gives HEVC, AV1 and VP9 nothing to take.
    const auto flags = only({&H::h264_nvenc});
    // Permission is passed as true directly, which matches what hardware_usable gives for these
    // flags. An allowed but missing encoder leads to the codec's own software encoder, not to
    // H.264 hardware.
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Hevc, OutputFormat::Mp4), flags, true),
              (EncoderChoice{"libx265", false}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Av1, OutputFormat::Mkv), flags, true),
              (EncoderChoice{"libsvtav1", false}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Vp9, OutputFormat::WebM), flags, true),
              (EncoderChoice{"libvpx-vp9", false}));
}

TEST(SelectEncoder, AmfForH264AndNvencForHevcOnAMixedBuild) {
    using H = HardwareEncoders;
    // The vendor is chosen per codec and not once for the machine, so a single set of flags can
    // give AMF for one job and NVENC for the next.
    const auto flags = only({&H::h264_amf, &H::hevc_nvenc});
    const bool usable = hardware_usable(true, flags);
    // Without this, the checks below could fail because hardware was refused and not because the
    // wrong vendor was picked.
    ASSERT_TRUE(usable);
    EXPECT_EQ(select_encoder(job_for(VideoCodec::H264, OutputFormat::Mp4), flags, usable),
              (EncoderChoice{"h264_amf", true}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Auto, OutputFormat::Mov), flags, usable),
              (EncoderChoice{"h264_amf", true}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Hevc, OutputFormat::Mp4), flags, usable),
              (EncoderChoice{"hevc_nvenc", true}));
}

TEST(SelectEncoder, HevcHardwareWithoutH264HardwareIsUnusable) {
    using H = HardwareEncoders;
    // Five encoders are flagged, but none is for H.264, so hardware_usable refuses them all and
    // HEVC and VP9 fall back to software although their own encoders are listed.
    const auto flags = only({&H::hevc_nvenc, &H::hevc_amf, &H::hevc_qsv, &H::av1_nvenc, &H::vp9_qsv});
    const bool usable = hardware_usable(true, flags);
    EXPECT_FALSE(usable);
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Hevc, OutputFormat::Mp4), flags, usable),
              (EncoderChoice{"libx265", false}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Vp9, OutputFormat::WebM), flags, usable),
              (EncoderChoice{"libvpx-vp9", false}));
}

TEST(SelectEncoder, UserSwitchedOffHardwareGetsSoftwareEverywhere) {
    // The flags are passed on unchanged, so only the refused permission keeps the selection on
    // software.
    const bool usable = hardware_usable(false, all_available());
    EXPECT_FALSE(usable);
    for (auto codec : ALL_VIDEO_CODECS) {
        SCOPED_TRACE(std::string(member_name(codec)));
        EXPECT_FALSE(select_encoder(job_for(codec, OutputFormat::Mkv), all_available(), usable).is_hardware);
    }
}

TEST(SelectEncoder, H264InContainersThatCannotHoldItNeverUsesHardware) {
    // Hardware is fully available and allowed, so software can only come from the container rule.
    // Auto is tested with OGV to cover the shared path.
    const auto flags = all_available();
    EXPECT_EQ(select_encoder(job_for(VideoCodec::H264, OutputFormat::WebM), flags, true),
              (EncoderChoice{"libvpx-vp9", false}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::H264, OutputFormat::Wmv), flags, true),
              (EncoderChoice{"wmv2", false}));
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Auto, OutputFormat::Ogv), flags, true),
              (EncoderChoice{"libvpx", false}));
}

TEST(SelectEncoder, EightKWithAv1TakesLibx265) {
    // av1_nvenc is available here and would win at a lower resolution, so this shows that the 8K
    // rule comes before the hardware lookup.
    EXPECT_EQ(select_encoder(job_for(VideoCodec::Av1, OutputFormat::Mkv, ResolutionPreset::P4320), all_available(),
                             true),
              (EncoderChoice{"libx265", false}));
}

TEST(HardwareUsable, OnlyTheH264FlagsGateHardware) {
    // Switches on one table entry at a time, so an H.264 flag is shown to be enough by itself and
    // any other flag is shown not to be. The expected value comes from the name prefix, which ties
    // the names in the table to the members they point to.
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) {
        SCOPED_TRACE(std::string(entry.name));
        HardwareEncoders flags;
        flags.*entry.flag = true;
        const bool is_h264 = entry.name.starts_with("h264_");
        EXPECT_EQ(hardware_usable(true, flags), is_h264);
        EXPECT_FALSE(hardware_usable(false, flags));
    }
    EXPECT_FALSE(hardware_usable(true, HardwareEncoders{}));
}

TEST(HardwareAccelerationLabel, NamesTheFirstH264VendorElseCpuOnly) {
    using H = HardwareEncoders;
    struct Case {
        HardwareEncoders flags;
        std::string expected;
    };
    // The label follows the H.264 flags only, in the order NVENC, AMF, QSV. Row two has three
    // encoders for other codecs and still says CPU Only, in line with hardware_usable. In the AMF
    // row hevc_nvenc is present too, but it does not move the label to NVENC.
    const Case cases[] = {
        {{}, "CPU Only"},
        {only({&H::hevc_nvenc, &H::av1_amf, &H::vp9_qsv}), "CPU Only"},
        {all_available(), "Hardware Acceleration (NVIDIA NVENC)"},
        {only({&H::h264_nvenc}), "Hardware Acceleration (NVIDIA NVENC)"},
        {only({&H::h264_amf, &H::h264_qsv, &H::hevc_nvenc}), "Hardware Acceleration (AMD AMF)"},
        {only({&H::h264_qsv}), "Hardware Acceleration (Intel QSV)"},
    };
    for (const auto& c : cases) EXPECT_EQ(hardware_acceleration_label(c.flags), c.expected);
}

}  // namespace
}  // namespace vantrel
