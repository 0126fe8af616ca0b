// The form as the panels and the command line leave it, turned into the job
// the engine takes: presets resolved, hidden groups neutral, the trim range
// and the cuts as edited with the form's own rules, and the output name.
#include "settings/build_job.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "settings/trim_and_cuts.h"

namespace vantrel {
namespace {

// The one input file the cases use, with figures that keep the sums short: 80 MB makes a 50
// percent target 40 MB, and 60 seconds is where an untrimmed job ends.
MediaInfo clip() {
    MediaInfo media;
    media.path = "/videos/Beach Day.mov";
    media.file_name = "Beach Day.mov";
    media.size_bytes = 80 * 1048576ull;
    media.duration_secs = 60.0;
    media.fps = 25.0;
    media.width = 1280;
    media.height = 720;
    media.has_audio = true;
    return media;
}

// What the default form makes of the clip: the 25 MB preset, the whole
// clip, the derived name, everything else neutral.
CompressionJob default_job() {
    CompressionJob job;
    job.target_mb = 25.0;
    job.media = clip();
    // The derived name drops the extension from "Beach Day.mov" and adds " (1)".
    job.output_base_name = "Beach Day (1)";
    // The form's `trim_out` is 0 by default, which counts as unset, so the job ends at the clip's
    // duration.
    job.end = 60.0;
    return job;
}

// One row of the table below. Both functions start from defaults, one from the form and the other
// from the job, so a case spells out only what differs.
struct FormCase {
    using Fill = std::function<void(CompressionSettings&, VisibleSettings&)>;
    using Expect = std::function<void(CompressionJob&)>;

    // The last two parameters have defaults, so a row names an export mode or a preview duration
    // only when it matters to that case.
    FormCase(const char* name, Fill fill, Expect expect, ExportMode export_mode = ExportMode::Together,
             std::optional<double> preview_duration = std::nullopt)
        : name(name), fill(std::move(fill)), expect(std::move(expect)), export_mode(export_mode),
          preview_duration(preview_duration) {}

    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits only, as GoogleTest requires.
    const char* name;
    Fill fill;  // edits the default form and visibility
    Expect expect;  // edits the default job into the expected one
    ExportMode export_mode;
    // Left empty, the clip's own 60 seconds apply. The one case that sets it passes 61.5, and the
    // longer of the two becomes the end.
    std::optional<double> preview_duration;
};

// A row whose second function is empty is a real check: it says that the edits to the form must
// leave no trace in the job.
const FormCase FORM_CASES[] = {
    {"DefaultForm", [](CompressionSettings&, VisibleSettings&) {}, [](CompressionJob&) {}},
    // Presets.
    {"PercentTargetOfTheInput",
     [](CompressionSettings& s, VisibleSettings&) {
         s.target_relative = true;
         // With `target_relative` set this is a percentage of the input size: 50 percent of 80 MB
         // is 40 MB.
         s.target_size = 50;
     },
     [](CompressionJob& j) { j.target_mb = 40.0; }},
    {"CustomTargetWithACommaNeverBelowAQuarterMegabyte",
     [](CompressionSettings& s, VisibleSettings&) {
         s.target_relative = true;
         s.target_size = CUSTOM_SIZE_TARGET;
         // The spaces are ignored and the comma is a decimal point, giving 0.1. As a percentage of
         // 80 MB that is 0.08 MB, which is raised to the 0.25 MB minimum.
         s.custom_target_text = " 0,1 ";
     },
     [](CompressionJob& j) { j.target_mb = 0.25; }},
    {"JustConvert", [](CompressionSettings& s, VisibleSettings&) { s.target_size = NO_SIZE_TARGET; },
     [](CompressionJob& j) { j.target_mb.reset(); }},
    {"ResolutionFrameRateAndSpeedPresets",
     [](CompressionSettings& s, VisibleSettings&) {
         s.resolution = ResolutionPreset::P480;
         s.fps = FpsPreset::Fps24;
         s.speed = SpeedPreset::X0_75;
     },
     [](CompressionJob& j) {
         // The resolution travels as the preset itself, while the frame rate and the speed arrive
         // as plain numbers.
         j.resolution = ResolutionPreset::P480;
         j.fps = 24;
         j.speed = 0.75;
     }},
    {"CustomSizeScaleAndRatesFallBackOrClamp",
     [](CompressionSettings& s, VisibleSettings&) {
         s.resolution = ResolutionPreset::Scale;
         s.scale_x_text = "1,5";
         // While locked, the horizontal factor serves for both axes, so the default "0.5" in
         // `scale_y_text` is not used and the job gets 1.5 twice.
         s.scale_locked = true;
         s.custom_width_text = "640";  // not the preset: not in the job
         s.fps = FpsPreset::Custom;
         // Too high a rate is brought down to 240, whereas the speed text below is not a number at
         // all and falls back to 1.0.
         s.custom_fps_text = "500";
         s.speed = SpeedPreset::Custom;
         s.custom_speed_text = "fast";
         s.manual_bitrate_text = "+900";
     },
     [](CompressionJob& j) {
         j.resolution = ResolutionPreset::Scale;
         j.scale = ScaleFactors{1.5f, 1.5f};
         j.fps = 240;
         j.speed = 1.0;
         j.manual_bitrate_kbps = 900;
     }},
    {"FormatCodecAndAudioChoices",
     [](CompressionSettings& s, VisibleSettings&) {
         s.output_format = OutputFormat::WebM;
         s.video_codec = VideoCodec::Vp9;
         s.audio_codec = AudioCodec::Opus;
         s.audio_bitrate_kbps = 64;
         s.audio_channels = AudioChannels::Mono;
         s.volume_mode = VolumeMode::Decibel;
         s.volume_db = -3.0f;
         s.pitch_semitones = -2;
     },
     [](CompressionJob& j) {
         j.output_format = OutputFormat::WebM;
         j.video_codec = VideoCodec::Vp9;
         j.audio_codec = AudioCodec::Opus;
         j.audio_bitrate_kbps = 64;
         j.audio_channels = AudioChannels::Mono;
         j.volume_mode = VolumeMode::Decibel;
         j.volume_db = -3.0f;
         j.pitch_semitones = -2;
     },
     ExportMode::Both},
    // Hidden groups send their neutral values, whatever the form holds.
    {"HiddenVideoGroups",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.output_format = OutputFormat::Mkv;
         s.video_codec = VideoCodec::Hevc;
         s.resolution = ResolutionPreset::Custom;
         s.fps = FpsPreset::Fps60;
         s.speed = SpeedPreset::X2;
         s.manual_bitrate_text = "500";
         // No flag here is named after the resolution, yet with these six off it also returns to
         // its default.
         v.format = v.video_codec = v.quality = v.fps = v.speed = v.manual_bitrate = false;
     },
     [](CompressionJob&) {}},
    {"HiddenPictureGroups",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.hue = 20.0f;
         s.saturation = 150.0f;
         s.gamma = 80.0f;
         s.crop = {0.25f, 0.0f, 0.5f, 1.0f};
         s.rotation = 90.0f;
         s.flip_vertical = true;
         v.hue = v.saturation = v.gamma = v.crop_tool = v.transform_tools = false;
         // Shows that hiding works group by group: contrast still reaches the job while its
         // neighbours are reset.
         s.contrast = 130.0f;  // its group stays shown
     },
     [](CompressionJob& j) { j.contrast = 130.0f; }},
    {"HiddenAudioGroups",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.mute_audio = true;
         s.auto_mute_silence = false;
         s.audio_codec = AudioCodec::Flac;
         s.audio_bitrate_kbps = 320;
         s.volume_percent = 250.0f;
         s.pitch_semitones = 12;
         v.mute_audio = v.audio_codec = v.audio_bitrate = v.audio_volume = v.audio_pitch = false;
     },
     [](CompressionJob&) {}},
    {"HiddenNameGivesTheDerivedName",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.output_name_text = "holiday cut";
         v.output_filename = false;
     },
     [](CompressionJob&) {}},
    {"ShownNameIsTrimmed", [](CompressionSettings& s, VisibleSettings&) { s.output_name_text = "  holiday cut "; },
     [](CompressionJob& j) { j.output_base_name = "holiday cut"; }},
    // The trim range and the cuts.
    {"TrimRange",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 5.0;
         s.trim_out = 20.0;
     },
     [](CompressionJob& j) {
         j.start = 5.0;
         j.end = 20.0;
     }},
    {"ATrimEndTooCloseMeansUpToTheEnd",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 5.0;
         // Only 0.05 s after the start, so the end is treated as unset and becomes 60, while the
         // start stays at 5.
         s.trim_out = 5.05;
     },
     [](CompressionJob& j) { j.start = 5.0; }},
    {"TheLongerPreviewDurationEndsAnUnsetRange", [](CompressionSettings&, VisibleSettings&) {},
     [](CompressionJob& j) { j.end = 61.5; }, ExportMode::Together, 61.5},
    {"CutsAddedAndRemovedWithTheFormsRules",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 0.0;
         s.trim_out = 40.0;
         // A failed assertion leaves only this function, which must return void for it to compile;
         // the test then goes on to compare the job.
         ASSERT_TRUE(add_cut(s, 10.0, 60.0));  // 4.8 s around the playhead
         ASSERT_TRUE(add_cut(s, 30.0, 60.0));
         ASSERT_TRUE(add_cut(s, 20.0, 60.0));
         // Removes the cut around 30 s, which was added second and so has id 2. The others keep
         // ids 1 and 3, as ids are not renumbered.
         remove_cut(s, 2);
     },
     [](CompressionJob& j) {
         j.end = 40.0;
         // Each cut reaches 2.4 s to either side of its playhead: 10 gives 7.6 to 12.4, and 20
         // gives 17.6 to 22.4.
         j.cuts = {{1, 7.6, 12.4}, {3, 17.6, 22.4}};
     }},
    {"HiddenTimelineKeepsTheWholeClipAndNoCuts",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.trim_in = 5.0;
         s.trim_out = 20.0;
         s.cuts = {{1, 8.0, 10.0}};
         v.trim_timeline = false;
     },
     [](CompressionJob&) {}},
    {"AClearedRangeIsTheWholeClip",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 5.0;
         s.trim_out = 20.0;
         s.cuts = {{1, 8.0, 10.0}};
         // Clears the cuts along with the two trim points, since the expected job has no cuts
         // either.
         clear_trim_range(s);
     },
     [](CompressionJob&) {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// `FormCase`. Without it, a failure would print the raw bytes of the case.
void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class FormToJob : public testing::TestWithParam<FormCase> {};

TEST_P(FormToJob, BuildsThePlainJob) {
    const FormCase& c = GetParam();
    CompressionSettings settings;
    VisibleSettings visible;
    c.fill(settings, visible);
    CompressionJob expected = default_job();
    // Set before the case's own edits, so that those have the last word on the expected job.
    expected.export_mode = c.export_mode;
    c.expect(expected);

    const CompressionJob job = build_job_for_input(settings, visible, c.export_mode, clip(), c.preview_duration);
    EXPECT_EQ(job.cuts.size(), expected.cuts.size());
    // The size check above does not stop the test, so the loop runs only as far as the shorter
    // list.
    for (std::size_t i = 0; i < std::min(job.cuts.size(), expected.cuts.size()); ++i) {
        EXPECT_EQ(job.cuts[i].id, expected.cuts[i].id);
        EXPECT_NEAR(job.cuts[i].start, expected.cuts[i].start, 1e-9);
        EXPECT_NEAR(job.cuts[i].end, expected.cuts[i].end, 1e-9);
    }
    // Exact equality could fail on times worked out in floating point, such as 7.6. Copying them
    // over lets the next line compare the whole job at once, so a stray change in another compared
    // field still shows up.
    expected.cuts = job.cuts;  // compared above, within rounding
    EXPECT_EQ(job, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormToJob, testing::ValuesIn(FORM_CASES),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
