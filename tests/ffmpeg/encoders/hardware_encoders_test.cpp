/*
 * Checks the table that ties each hardware encoder name to its bool in HardwareEncoders, with the
 * name lookup and the codec groups built around it. Flags are written through the table's member
 * pointers and read back through the named fields, so a name tied to the wrong field shows up.
 * Order counts as well, both in the table and inside a group.
 */
#include "ffmpeg/encoders/hardware_encoders.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

// The fields read directly, in declaration order, so the table is checked
// against the struct and not against itself.
std::array<bool, 10> fields_of(const HardwareEncoders& f) {
    return {f.h264_nvenc, f.h264_amf, f.h264_qsv, f.hevc_nvenc, f.hevc_amf,
            f.hevc_qsv,   f.av1_nvenc, f.av1_amf, f.av1_qsv,   f.vp9_qsv};
}

TEST(HardwareEncoderFlags, TableNamesEachFieldInOrder) {
    constexpr std::array<std::string_view, 10> names = {"h264_nvenc", "h264_amf",  "h264_qsv", "hevc_nvenc",
                                                        "hevc_amf",   "hevc_qsv",  "av1_nvenc", "av1_amf",
                                                        "av1_qsv",    "vp9_qsv"};
    // The loop runs to the table's size and indexes names and expected with it, so a new entry
    // needs its place in names, in fields_of and in the array sizes.
    for (std::size_t i = 0; i < HARDWARE_ENCODER_FLAGS.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(HARDWARE_ENCODER_FLAGS[i].name, names[i]);

        HardwareEncoders flags;
        flags.*HARDWARE_ENCODER_FLAGS[i].flag = true;
        // Setting one flag must change one field: for i = 3 that is hevc_nvenc, and the other nine
        // stay false.
        std::array<bool, 10> expected{};
        expected[i] = true;
        EXPECT_EQ(fields_of(flags), expected);
        EXPECT_EQ(hardware_encoder_flag(names[i]), HARDWARE_ENCODER_FLAGS[i].flag);
    }
    EXPECT_EQ(fields_of(HardwareEncoders{}), (std::array<bool, 10>{}));
}

TEST(HardwareEncoderFlags, LookupByNameIsExact) {
    // Near misses: a software encoder, another API, wrong case, a trailing space, nothing at all
    // and a bare vendor. Each must give a null member pointer.
    for (std::string_view name : {"libx264", "h264_vaapi", "H264_NVENC", "h264_nvenc ", "", "nvenc"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hardware_encoder_flag(name), nullptr);
    }
    // Evaluated while compiling, so the build breaks if the lookup stops being constexpr.
    static_assert(hardware_encoder_flag("vp9_qsv") == &HardwareEncoders::vp9_qsv);
}

TEST(HardwareEncoderFlags, CodecGroupsListVendorsByPreference) {
    // Takes the group as auto, so groups of different types or lengths fit, such as three entries
    // for H.264 and one for VP9.
    auto names = [](auto group) {
        std::vector<std::string_view> out;
        for (const auto& entry : group) out.push_back(entry.name);
        return out;
    };
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(names(H264_HARDWARE_ENCODERS), (Names{"h264_nvenc", "h264_amf", "h264_qsv"}));
    EXPECT_EQ(names(HEVC_HARDWARE_ENCODERS), (Names{"hevc_nvenc", "hevc_amf", "hevc_qsv"}));
    EXPECT_EQ(names(AV1_HARDWARE_ENCODERS), (Names{"av1_nvenc", "av1_amf", "av1_qsv"}));
    EXPECT_EQ(names(VP9_HARDWARE_ENCODERS), (Names{"vp9_qsv"}));
}

TEST(HardwareEncoderFlags, OnlyH264FlagsCountAsH264Hardware) {
    for (const auto& entry : HARDWARE_ENCODER_FLAGS) {
        SCOPED_TRACE(entry.name);
        HardwareEncoders flags;
        flags.*entry.flag = true;
        EXPECT_EQ(any_h264_hardware(flags), entry.name.starts_with("h264_"));
    }
    EXPECT_FALSE(any_h264_hardware(HardwareEncoders{}));
}

}  // namespace
}  // namespace vantrel
