/*
 * Checks the FFmpeg options that set bitrate or quality for an encoder. An encoder choice and a
 * rate request go into rate_control_args, where the type of the request (TargetPlanRate,
 * ManualBitrateRate or QualityRate) picks the rule and the encoder name picks the extra options.
 * Two-pass encoding uses two other functions, which take the encoder name and, for the analysis
 * run, the bitrate. Results are compared as whole argument vectors, so a changed order fails just
 * like a changed value.
 */
#include "ffmpeg/commands/rate_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using Args = std::vector<std::string>;

// The second member of EncoderChoice is the hardware flag. The name is taken by value so that it
// can be moved into the result.
EncoderChoice software(std::string name) { return {std::move(name), false}; }
EncoderChoice hardware(std::string name) { return {std::move(name), true}; }

TEST(RateControlArgs, TargetPlanBitrateCapsAndBuffer) {
    struct Case {
        std::uint32_t video_kbps;
        Args expected;
    };
    // The cap is 1.25 V rounded up and the buffer is max(2 V, 200), in kbit/s. V = 1 gives 1.25,
    // so 2, and a buffer of 200 instead of 2. V = 101 gives 126.25, so 127, and a buffer of 202.
    // At 4294967295 both results need more than 32 bits, so they must be computed in a wider type.
    const Case cases[] = {
        // 1.25 x 850 = 1062.5 rounds up.
        {850, {"-b:v", "850k", "-maxrate", "1063k", "-bufsize", "1700k"}},
        // An exact product is not rounded further.
        {800, {"-b:v", "800k", "-maxrate", "1000k", "-bufsize", "1600k"}},
        {1, {"-b:v", "1k", "-maxrate", "2k", "-bufsize", "200k"}},
        // The buffer never drops below 200k, and 2 V takes over just above 100.
        {80, {"-b:v", "80k", "-maxrate", "100k", "-bufsize", "200k"}},
        {100, {"-b:v", "100k", "-maxrate", "125k", "-bufsize", "200k"}},
        {101, {"-b:v", "101k", "-maxrate", "127k", "-bufsize", "202k"}},
        // The largest plan must not wrap around.
        {4294967295u, {"-b:v", "4294967295k", "-maxrate", "5368709119k", "-bufsize", "8589934590k"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video_kbps);
        EXPECT_EQ(rate_control_args(software("mpeg4"), TargetPlanRate{c.video_kbps}), c.expected);
    }
}

TEST(RateControlArgs, TargetPlanPresetsPerEncoderClass) {
    const Args base{"-b:v", "1000k", "-maxrate", "1250k", "-bufsize", "2000k"};
    // Works on a copy of base, so no row inherits options from another. The extra options are
    // expected after the three rate pairs.
    auto with = [&](Args extra) {
        auto args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    struct Case {
        EncoderChoice choice;
        Args expected;
    };
    const Case cases[] = {
        {software("libx264"), with({"-preset", "medium"})},
        {software("libx265"), with({"-preset", "medium"})},
        {hardware("h264_nvenc"), with({"-preset", "p4", "-rc", "vbr"})},
        {hardware("hevc_nvenc"), with({"-preset", "p4", "-rc", "vbr"})},
        {hardware("av1_nvenc"), with({"-preset", "p4", "-rc", "vbr"})},
        {hardware("h264_amf"), base},
        {hardware("hevc_qsv"), base},
        {hardware("vp9_qsv"), base},
        {software("libvpx-vp9"), base},
        {software("libsvtav1"), base},
        {software("libvpx"), base},
        {software("mpeg4"), base},
        {software("wmv2"), base},
        {software("flv"), base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.name);
        EXPECT_EQ(rate_control_args(c.choice, TargetPlanRate{1000}), c.expected);
    }
}

TEST(RateControlArgs, ManualBitrateIsTheBitrateAlone) {
    // The list mixes encoders that get a preset under a target plan, such as libx264 and
    // h264_nvenc, with others that do not. With a manual bitrate, none of them may get a preset,
    // -maxrate or -bufsize.
    for (const auto& choice : {software("libx264"), software("libx265"), hardware("h264_nvenc"), hardware("av1_amf"),
                               hardware("h264_qsv"), software("libvpx-vp9"), software("libsvtav1"), software("flv")}) {
        SCOPED_TRACE(choice.name);
        EXPECT_EQ(rate_control_args(choice, ManualBitrateRate{2500}), (Args{"-b:v", "2500k"}));
    }
}

TEST(RateControlArgs, QualityModePerEncoderClass) {
    struct Case {
        EncoderChoice choice;
        Args expected;
    };
    // The quality level follows from the encoder name alone. libvpx-vp9 needs -b:v 0 next to -crf,
    // because a non-zero bitrate would switch it to constrained quality. An empty list means that
    // the AMF and QSV encoders get no options at all in this mode.
    const Case cases[] = {
        {software("libx264"), {"-crf", "19", "-preset", "medium"}},
        {software("libx265"), {"-crf", "22", "-preset", "medium"}},
        {software("libvpx-vp9"), {"-crf", "28", "-b:v", "0"}},
        {software("libsvtav1"), {"-crf", "30", "-preset", "6"}},
        {hardware("h264_nvenc"), {"-rc", "vbr", "-cq", "22", "-preset", "p4"}},
        {hardware("hevc_nvenc"), {"-rc", "vbr", "-cq", "22", "-preset", "p4"}},
        {hardware("av1_nvenc"), {"-rc", "vbr", "-cq", "22", "-preset", "p4"}},
        {software("libvpx"), {"-q:v", "4"}},
        {software("mpeg4"), {"-q:v", "4"}},
        {software("wmv2"), {"-q:v", "4"}},
        {software("flv"), {"-q:v", "4"}},
        {hardware("h264_amf"), {}},
        {hardware("hevc_amf"), {}},
        {hardware("av1_amf"), {}},
        {hardware("h264_qsv"), {}},
        {hardware("hevc_qsv"), {}},
        {hardware("av1_qsv"), {}},
        {hardware("vp9_qsv"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.name);
        EXPECT_EQ(rate_control_args(c.choice, QualityRate{}), c.expected);
    }
}

TEST(TwoPassArgs, AnalysisRateAndSharedOptionsPerEncoder) {
    // The analysis run gets the bitrate without -maxrate or -bufsize, plus the preset for the two
    // x26x encoders. An empty both_runs means there is nothing to add to either run.
    const struct {
        const char* encoder;
        Args analysis;
        Args both_runs;
    } cases[] = {
        {"libx264", {"-b:v", "900k", "-preset", "medium"}, {}},
        {"libx265", {"-b:v", "900k", "-preset", "medium"}, {}},
        {"libvpx-vp9", {"-b:v", "900k"}, {"-cpu-used", "2"}},
        {"libvpx", {"-b:v", "900k"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(analysis_rate_args(c.encoder, 900), c.analysis) << c.encoder;
        EXPECT_EQ(two_pass_encoder_args(c.encoder), c.both_runs) << c.encoder;
    }
}

}  // namespace
}  // namespace vantrel
