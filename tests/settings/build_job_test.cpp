/*
 * Checks how the form's settings, the visibility flags and the facts about a clip become a
 * CompressionJob. The tests go through build_job, which is handed the output name, and
 * build_job_for_input, which works the name out itself. Many start from a complete expected job,
 * change just the fields a case should affect and compare whole jobs, so a field that moves by
 * accident fails as well. The first part begins with settings edited away from neutral, so that
 * hiding a control shows; the table further down begins with the default form.
 */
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

MediaInfo sample_media() {
    MediaInfo media;
    media.path = "/videos/holiday.mp4";
    media.file_name = "holiday.mp4";
    // 40 MiB, so that a target of 50 percent comes out as a round 20.
    media.size_bytes = 40 * 1048576ull;
    // This length is also the end of the job when no trim end is set or the timeline is hidden.
    media.duration_secs = 60.0;
    media.width = 1920;
    media.height = 1080;
    media.has_audio = true;
    return media;
}

// Every governed setting away from its neutral value.
CompressionSettings edited_settings() {
    CompressionSettings s;
    s.output_format = OutputFormat::Mkv;
    s.video_codec = VideoCodec::Hevc;
    // The two texts below reach the job only under this preset;
    // CustomSizeAndScaleOnlyForTheirPresets checks that.
    s.resolution = ResolutionPreset::Custom;
    s.custom_width_text = "1920";
    // 1920 x 800 is neither the clip's own size nor the 1280 x 720 used when a text is empty, so a
    // mix-up would show.
    s.custom_height_text = "800";
    s.fps = FpsPreset::Fps30;
    s.speed = SpeedPreset::X2;
    s.target_size = 9;
    s.manual_bitrate_text = "800";
    s.hue = 30.0f;
    s.saturation = 50.0f;
    s.brightness = 0.2f;
    s.contrast = 120.0f;
    s.gamma = 90.0f;
    s.rotation = 90.0f;
    s.flip_horizontal = true;
    s.flip_vertical = true;
    s.crop = {0.1f, 0.2f, 0.5f, 0.6f};
    s.trim_in = 2.0;
    // The range of 6 s is well over the 0.1 s minimum and so is kept, and the cut from 3 to 4 lies
    // inside it.
    s.trim_out = 8.0;
    s.cuts = {{1, 3.0, 4.0}};
    s.next_cut_id = 2;
    s.mute_audio = true;
    // The neutral value is true here, unlike for mute_audio. One flag governs both.
    s.auto_mute_silence = false;
    s.audio_codec = AudioCodec::Opus;
    s.audio_bitrate_kbps = 128;
    s.audio_channels = AudioChannels::Mono;
    s.volume_mode = VolumeMode::Decibel;
    // Both volume numbers are set although the mode is Decibel. The job carries both, so hiding
    // the control has to reset both.
    s.volume_percent = 150.0f;
    s.volume_db = 6.0f;
    s.pitch_semitones = 3;
    s.hardware_acceleration = false;
    // Two minutes, which the job holds as 120 seconds.
    s.image_loop_text = "2";
    s.image_loop_unit = LoopUnit::Minutes;
    // Must not turn up in a job from build_job, which uses the name its caller passes.
    s.output_name_text = "typed name";
    return s;
}

// Written out by hand rather than derived from edited_settings, so that a wrong mapping cannot
// hide by being wrong on both sides. The scale stays unset, because the preset is Custom.
CompressionJob expected_visible_job() {
    CompressionJob job;
    job.target_mb = 9.0;
    job.media = sample_media();
    job.output_base_name = "holiday (1)";
    job.cuts = {{1, 3.0, 4.0}};
    job.fps = 30;
    job.manual_bitrate_kbps = 800;
    job.audio_bitrate_kbps = 128;
    job.loop_seconds = 120.0;
    job.start = 2.0;
    job.end = 8.0;
    job.speed = 2.0;
    job.crop = {0.1f, 0.2f, 0.5f, 0.6f};
    job.custom_size = FrameSize{1920, 800};
    job.volume_percent = 150.0f;
    job.volume_db = 6.0f;
    job.volume_mode = VolumeMode::Decibel;
    job.pitch_semitones = 3;
    job.rotation = 90.0f;
    job.hue = 30.0f;
    job.saturation = 50.0f;
    job.brightness = 0.2f;
    job.contrast = 120.0f;
    job.gamma = 90.0f;
    job.audio_channels = AudioChannels::Mono;
    job.mute_audio = true;
    job.auto_mute_silence = false;
    job.flip_horizontal = true;
    job.flip_vertical = true;
    job.hardware_acceleration = false;
    // Comes from the argument in build_sample_job; the edited settings hold no export mode.
    job.export_mode = ExportMode::Both;
    job.audio_codec = AudioCodec::Opus;
    job.video_codec = VideoCodec::Hevc;
    job.output_format = OutputFormat::Mkv;
    job.resolution = ResolutionPreset::Custom;
    return job;
}

// Keeps everything fixed except the visibility. No preview length is given, so the probed 60 s
// stand.
CompressionJob build_sample_job(const VisibleSettings& visible) {
    return build_job(edited_settings(), visible, ExportMode::Both, sample_media(), "holiday (1)", std::nullopt);
}

TEST(BuildJob, VisibleControlsReachTheJobAsSet) {
    EXPECT_EQ(build_sample_job(VisibleSettings{}), expected_visible_job());
}

// One control to hide. The member pointer lets a single loop clear a different flag for each row;
// the text is there just to name the row when it fails.
struct HiddenCase {
    std::string flag;
    bool VisibleSettings::*member;
    std::function<void(CompressionJob&)> neutral;  // what hiding the flag changes in the job
};

TEST(BuildJob, EachHiddenControlSendsItsNeutralValueOnly) {
    const HiddenCase cases[] = {
        {"format", &VisibleSettings::format, [](auto& j) { j.output_format = OutputFormat::Mp4; }},
        {"videoCodec", &VisibleSettings::video_codec, [](auto& j) { j.video_codec = VideoCodec::Auto; }},
        {"quality", &VisibleSettings::quality,
         [](auto& j) {
             j.resolution = ResolutionPreset::Unchanged;
             // The size goes with its preset: a job that leaves the resolution unchanged must not
             // still carry 1920 x 800.
             j.custom_size.reset();
         }},
        {"fps", &VisibleSettings::fps, [](auto& j) { j.fps.reset(); }},
        {"speed", &VisibleSettings::speed, [](auto& j) { j.speed = 1.0; }},
        {"hue", &VisibleSettings::hue, [](auto& j) { j.hue = 0.0f; }},
        {"saturation", &VisibleSettings::saturation, [](auto& j) { j.saturation = 100.0f; }},
        {"brightness", &VisibleSettings::brightness, [](auto& j) { j.brightness = 0.0f; }},
        {"contrast", &VisibleSettings::contrast, [](auto& j) { j.contrast = 100.0f; }},
        {"gamma", &VisibleSettings::gamma, [](auto& j) { j.gamma = 100.0f; }},
        {"muteAudio", &VisibleSettings::mute_audio,
         [](auto& j) {
             j.mute_audio = false;
             // Hiding turns this on, while mute_audio beside it is turned off.
             j.auto_mute_silence = true;
         }},
        {"audioCodec", &VisibleSettings::audio_codec, [](auto& j) { j.audio_codec = AudioCodec::Auto; }},
        {"audioBitrate", &VisibleSettings::audio_bitrate, [](auto& j) { j.audio_bitrate_kbps.reset(); }},
        {"audioChannels", &VisibleSettings::audio_channels,
         [](auto& j) { j.audio_channels = AudioChannels::Stereo; }},
        {"audioVolume", &VisibleSettings::audio_volume,
         [](auto& j) {
             // One flag resets three fields. Leaving the 6 dB in place would keep a trace of the
             // edit even with the mode back at Percent.
             j.volume_percent = 100.0f;
             j.volume_mode = VolumeMode::Percent;
             j.volume_db = 0.0f;
         }},
        {"audioPitch", &VisibleSettings::audio_pitch, [](auto& j) { j.pitch_semitones = 0; }},
        {"manualBitrate", &VisibleSettings::manual_bitrate, [](auto& j) { j.manual_bitrate_kbps.reset(); }},
        {"trimTimeline", &VisibleSettings::trim_timeline,
         [](auto& j) {
             j.start = 0.0;
             // The neutral end is the length of the clip and not zero.
             j.end = 60.0;
             j.cuts.clear();
         }},
        {"cropTool", &VisibleSettings::crop_tool, [](auto& j) { j.crop = CropRect{}; }},
        {"transformTools", &VisibleSettings::transform_tools,
         [](auto& j) {
             j.rotation = 0.0f;
             j.flip_horizontal = false;
             j.flip_vertical = false;
         }},
        // The base name is the caller's (output_base_name); the job takes it as given.
        {"outputFilename", &VisibleSettings::output_filename, [](auto&) {}},
    };
    // A flag added to VISIBLE_FLAGS without a row here fails at this count, so no control can go
    // untested unnoticed.
    ASSERT_EQ(std::size(cases), VISIBLE_FLAGS.size());
    for (const auto& c : cases) {
        // A fresh set for each row, so that one flag is hidden at a time and the previous row's
        // choice is gone.
        VisibleSettings visible;
        visible.*c.member = false;
        // The row starts from the job with everything shown, so an unrelated field that changes
        // when the flag is hidden fails the comparison.
        CompressionJob expected = expected_visible_job();
        c.neutral(expected);
        EXPECT_EQ(build_sample_job(visible), expected) << "hidden: " << c.flag;
    }
}

TEST(BuildJob, HidingControlsLeavesTheSettingsUntouched) {
    const CompressionSettings settings = edited_settings();
    const CompressionSettings before = settings;
    VisibleSettings hidden;
    // Hides everything at once, where the test above hides one control at a time.
    for (const auto& flag : VISIBLE_FLAGS) hidden.*flag.member = false;
    const CompressionJob job = build_job(settings, hidden, ExportMode::Together, sample_media(), "x", 61.0);
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(job.cuts.empty());
    EXPECT_EQ(job.start, 0.0);
    // The preview's 61.0 is longer than the probed 60.0. A hidden timeline drops the trim end of
    // 8.0, yet the choice between the two lengths still applies.
    EXPECT_EQ(job.end, 61.0);
    // Not governed by any flag.
    EXPECT_EQ(job.target_mb, 9.0);
    EXPECT_FALSE(job.hardware_acceleration);
    EXPECT_EQ(job.loop_seconds, 120.0);
    EXPECT_EQ(job.export_mode, ExportMode::Together);
}

TEST(BuildJob, CustomSizeAndScaleOnlyForTheirPresets) {
    CompressionSettings settings;
    // The empty width falls back to 1280. The height text is left at its default, which gives the
    // 720.
    settings.custom_width_text = "";
    // The comma is read as a decimal point, and this one text gives both factors, 0.25 by 0.25.
    settings.scale_x_text = "0,25";
    const VisibleSettings visible;
    const MediaInfo media = sample_media();

    settings.resolution = ResolutionPreset::Custom;
    CompressionJob job = build_job(settings, visible, ExportMode::Together, media, "x", std::nullopt);
    EXPECT_EQ(job.custom_size, (FrameSize{1280, 720}));
    EXPECT_EQ(job.scale, std::nullopt);

    // The texts stay as they were. Changing the preset alone has to remove the custom size and
    // bring in the scale.
    settings.resolution = ResolutionPreset::Scale;
    job = build_job(settings, visible, ExportMode::Together, media, "x", std::nullopt);
    EXPECT_EQ(job.custom_size, std::nullopt);
    EXPECT_EQ(job.scale, (ScaleFactors{0.25f, 0.25f}));

    settings.resolution = ResolutionPreset::P720;
    job = build_job(settings, visible, ExportMode::Together, media, "x", std::nullopt);
    EXPECT_EQ(job.custom_size, std::nullopt);
    EXPECT_EQ(job.scale, std::nullopt);
}

// The first four numbers are the input and the last two the expected range, all in seconds. A
// missing preview means that no length is known from there.
struct TrimCase {
    double probed;
    std::optional<double> preview;
    double trim_in;
    double trim_out;
    double start;
    double end;
};

TEST(BuildJob, DurationAndTrim) {
    // A set end counts when it lies more than 0.1 s after the start, and it is then not cut to the
    // clip: 70 stays 70 for a clip of 60. Otherwise the range ends at the longer of the two
    // lengths, but not below 0.5. In the last row the probe gives 0 and the preview 3, so the
    // range is 1 to 3.
    const TrimCase cases[] = {
        {60.0, std::nullopt, 0.0, 0.0, 0.0, 60.0},     // trim_out 0: up to the end
        {60.0, std::nullopt, 12.0, 12.05, 12.0, 60.0}, // too short a range: up to the end, start kept
        {60.0, std::nullopt, 12.0, 12.1, 12.0, 60.0},  // exactly 0.1 is still too short
        {60.0, std::nullopt, 12.0, 12.2, 12.0, 12.2},
        {60.0, std::nullopt, 5.0, 70.0, 5.0, 70.0},    // taken as set
        {60.0, 61.5, 0.0, 0.0, 0.0, 61.5},             // the longer of probe and preview
        {60.0, 59.0, 0.0, 0.0, 0.0, 60.0},
        {0.0, std::nullopt, 0.0, 0.0, 0.0, 0.5},       // at least 0.5 s
        {0.0, 0.2, 0.0, 0.0, 0.0, 0.5},
        {0.0, 3.0, 1.0, 0.0, 1.0, 3.0},
    };
    for (const auto& c : cases) {
        MediaInfo media;
        media.duration_secs = c.probed;
        CompressionSettings settings;
        settings.trim_in = c.trim_in;
        settings.trim_out = c.trim_out;
        const auto job = build_job(settings, VisibleSettings{}, ExportMode::Together, media, "x", c.preview);
        // The -1 in the failure text stands for a missing preview, since no real length is
        // negative.
        EXPECT_EQ(job.start, c.start) << c.probed << " " << c.preview.value_or(-1) << " " << c.trim_in << " "
                                      << c.trim_out;
        EXPECT_EQ(job.end, c.end) << c.probed << " " << c.preview.value_or(-1) << " " << c.trim_in << " "
                                  << c.trim_out;
    }
}

TEST(BuildJob, TargetUsesTheProbedInputSize) {
    CompressionSettings settings;
    // Turns the 50 below from megabytes into a percentage of the input.
    settings.target_relative = true;
    settings.target_size = 50;
    const auto job = build_job(settings, VisibleSettings{}, ExportMode::Together, sample_media(), "x", std::nullopt);
    // The clip has 41,943,040 bytes and half of that is 20,971,520, so a megabyte is counted here
    // as 1,048,576 bytes.
    EXPECT_EQ(job.target_mb, 20.0);  // half of 40 MiB
}

TEST(CompressionJob, DefaultJobHoldsTheNeutralValues) {
    VisibleSettings hidden;
    for (const auto& flag : VISIBLE_FLAGS) hidden.*flag.member = false;
    CompressionSettings settings;
    // No flag governs the target, so hiding everything would leave one in the job; it has to be
    // switched off in the settings.
    settings.target_size = NO_SIZE_TARGET;
    MediaInfo media;
    media.duration_secs = 0.0;
    CompressionJob expected;
    // The one difference from a default job: a clip of unknown length still gets the minimum of
    // 0.5 s.
    expected.end = 0.5;
    EXPECT_EQ(build_job(settings, hidden, ExportMode::Together, media, "", std::nullopt), expected);
}

// The form as the panels and the command line leave it, turned into the job
// as "Compress Now" builds it: presets resolved, hidden groups neutral, the
// trim range and the cuts as edited with the form's own rules, and the output
// name.

// What the default form makes of the clip: the 25 MB preset, the whole
// clip, the derived name, everything else neutral.
CompressionJob default_form_job() {
    CompressionJob job;
    job.target_mb = 25.0;
    job.media = sample_media();
    // The name derived from holiday.mp4: the extension is dropped and a number added. Rows that
    // set no name of their own expect it unchanged.
    job.output_base_name = "holiday (1)";
    job.end = 60.0;
    return job;
}

// One row of the form table: a name, an edit to the form and the matching edit to the expected
// job. An empty second edit says that the first must leave no trace in the job.
struct FormCase {
    using Fill = std::function<void(CompressionSettings&, VisibleSettings&)>;
    using Expect = std::function<void(CompressionJob&)>;

    // Has default arguments so that a row can leave out the export mode and the preview length; a
    // row that needs the preview must give the export mode too.
    FormCase(const char* name, Fill fill, Expect expect, ExportMode export_mode = ExportMode::Together,
             std::optional<double> preview_duration = std::nullopt)
        : name(name), fill(std::move(fill)), expect(std::move(expect)), export_mode(export_mode),
          preview_duration(preview_duration) {}

    const char* name;
    Fill fill;  // edits the default form and visibility
    Expect expect;  // edits the default job into the expected one
    ExportMode export_mode;
    std::optional<double> preview_duration;
};

const FormCase FORM_CASES[] = {
    {"DefaultForm", [](CompressionSettings&, VisibleSettings&) {}, [](CompressionJob&) {}},
    // Presets.
    {"PercentTargetOfTheInput",
     [](CompressionSettings& s, VisibleSettings&) {
         // 50 percent of 40 MiB is 20.
         s.target_relative = true;
         s.target_size = 50;
     },
     [](CompressionJob& j) { j.target_mb = 20.0; }},
    {"CustomTargetWithACommaNeverBelowAQuarterMegabyte",
     [](CompressionSettings& s, VisibleSettings&) {
         s.target_relative = true;
         s.target_size = CUSTOM_SIZE_TARGET;
         // The spaces are dropped and the comma is read as a decimal point. The 0.1 that results
         // asks for too small a file, so the job gets the floor of 0.25.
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
         j.resolution = ResolutionPreset::P480;
         j.fps = 24;
         j.speed = 0.75;
     }},
    {"CustomSizeScaleAndRatesFallBackOrClamp",
     [](CompressionSettings& s, VisibleSettings&) {
         s.resolution = ResolutionPreset::Scale;
         s.scale_x_text = "1,5";
         // With the factors locked, the text for x serves for both, so 1.5 is expected twice.
         s.scale_locked = true;
         s.custom_width_text = "640";  // not the preset: not in the job
         s.fps = FpsPreset::Custom;
         // A number that is too high is clamped, here from 500 to 240.
         s.custom_fps_text = "500";
         s.speed = SpeedPreset::Custom;
         // Text that is no number gives normal speed, 1.0; it neither fails nor reaches the job as
         // 0.
         s.custom_speed_text = "fast";
         // A leading plus sign is accepted, so this reads as 900.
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
         // One chained assignment hides six groups. The expected job stays the default one, so
         // none of the values above may get through.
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
         // Set among the hidden controls to show that hiding works group by group: this value must
         // still reach the job.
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
         // The typed name is ignored while its field is hidden, so the job falls back to the
         // derived "holiday (1)".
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
         // The gap of 0.05 s is below the minimum, so the end becomes the clip's 60 s while the
         // start of 5 s is kept.
         s.trim_out = 5.05;
     },
     [](CompressionJob& j) { j.start = 5.0; }},
    {"TheLongerPreviewDurationEndsAnUnsetRange", [](CompressionSettings&, VisibleSettings&) {},
     [](CompressionJob& j) { j.end = 61.5; }, ExportMode::Together, 61.5},
    {"CutsAddedAndRemovedWithTheFormsRules",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 0.0;
         s.trim_out = 40.0;
         ASSERT_TRUE(add_cut(s, 10.0, 60.0));  // 4.8 s around the playhead
         // Gets id 2 and is removed again below. Adding it between the other two shows that ids
         // follow the order of adding and not the position in the clip.
         ASSERT_TRUE(add_cut(s, 30.0, 60.0));
         ASSERT_TRUE(add_cut(s, 20.0, 60.0));
         // Takes an id and not an index. The cut added last keeps its id 3 after the removal.
         remove_cut(s, 2);
     },
     [](CompressionJob& j) {
         j.end = 40.0;
         // Half of 4.8 s on either side: 10 - 2.4 = 7.6 and 10 + 2.4 = 12.4, and likewise 17.6 and
         // 22.4 around 20.
         j.cuts = {{1, 7.6, 12.4}, {3, 17.6, 22.4}};
     }},
    {"HiddenTimelineKeepsTheWholeClipAndNoCuts",
     [](CompressionSettings& s, VisibleSettings& v) {
         s.trim_in = 5.0;
         s.trim_out = 20.0;
         // Still in the form when the job is built; hiding the timeline has to drop the cut
         // together with the range.
         s.cuts = {{1, 8.0, 10.0}};
         v.trim_timeline = false;
     },
     [](CompressionJob&) {}},
    {"AClearedRangeIsTheWholeClip",
     [](CompressionSettings& s, VisibleSettings&) {
         s.trim_in = 5.0;
         s.trim_out = 20.0;
         s.cuts = {{1, 8.0, 10.0}};
         // Clears the cuts as well as both ends of the range. The timeline stays shown here, so
         // hiding cannot be what removes them.
         clear_trim_range(s);
     },
     [](CompressionJob&) {}},
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class FormToJob : public testing::TestWithParam<FormCase> {};

TEST_P(FormToJob, BuildsThePlainJob) {
    const FormCase& c = GetParam();
    CompressionSettings settings;
    VisibleSettings visible;
    c.fill(settings, visible);
    CompressionJob expected = default_form_job();
    // Set from the row before its own edit runs, since the export mode is passed beside the
    // settings and not held in them.
    expected.export_mode = c.export_mode;
    c.expect(expected);

    // No output name is passed, unlike with build_job; the call has to derive it or take it from
    // the form.
    const CompressionJob job = build_job_for_input(settings, visible, c.export_mode, sample_media(), c.preview_duration);
    EXPECT_EQ(job.cuts.size(), expected.cuts.size());
    // Stops at the shorter list, so a wrong number of cuts is reported by the line above and does
    // not lead to a read past the end.
    for (std::size_t i = 0; i < std::min(job.cuts.size(), expected.cuts.size()); ++i) {
        EXPECT_EQ(job.cuts[i].id, expected.cuts[i].id);
        // The ends of a cut are computed, and values such as 7.6 have no exact binary form, so
        // they are compared with a tolerance.
        EXPECT_NEAR(job.cuts[i].start, expected.cuts[i].start, 1e-9);
        EXPECT_NEAR(job.cuts[i].end, expected.cuts[i].end, 1e-9);
    }
    // The comparison below is exact and would fail on a rounding difference in the cuts, so the
    // built ones are copied in.
    expected.cuts = job.cuts;  // compared above, within rounding
    EXPECT_EQ(job, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormToJob, testing::ValuesIn(FORM_CASES),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
