// The JSON the program prints: records by field name, enumerations by member
// name, and the job event lines.
#include "cli/json_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Returns the keys in the order the object iterates them, so a comparison with a list checks the
// order of the fields as well as their names. The expected lists are not alphabetical, so Json has
// to keep insertion order.
std::vector<std::string> keys_of(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The flags is_image, is_gif and unreadable are left at their defaults. Two tests share this
// record: one checks it by itself, the other as the media nested in a job.
MediaInfo sample_media() {
    MediaInfo media;
    media.path = "/videos/holiday.mov";
    media.file_name = "holiday.mov";
    media.video_codec = "hevc";
    media.audio_codec = "aac";
    media.size_bytes = 123456789;
    media.duration_secs = 61.5;
    media.fps = 29.97;
    media.bitrate_kbps = 16058.5;
    media.width = 1920;
    media.height = 1080;
    media.has_audio = true;
    return media;
}

TEST(CliJsonOutput, MediaInfoByFieldName) {
    const Json json = media_info_json(sample_media());
    // All the keys are expected, including those for flags sample_media does not set: a field at
    // its default is printed, not left out.
    EXPECT_EQ(keys_of(json), (std::vector<std::string>{"path", "file_name", "video_codec", "audio_codec",
                                                       "size_bytes", "duration_secs", "fps", "bitrate_kbps", "width",
                                                       "height", "has_audio", "is_image", "is_gif", "unreadable"}));
    EXPECT_EQ(json["path"], "/videos/holiday.mov");
    EXPECT_EQ(json["size_bytes"], 123456789u);
    EXPECT_EQ(json["fps"], 29.97);
    EXPECT_EQ(json["width"], 1920);
    EXPECT_EQ(json["has_audio"], true);
    EXPECT_EQ(json["is_gif"], false);
}

TEST(CliJsonOutput, CompressionJobByFieldNameWithMemberNames) {
    CompressionJob job;
    job.target_mb = 9.5;
    job.media = sample_media();
    job.output_base_name = "holiday (1)";
    // The members are id, start and end, in that order, as the check on the printed cuts shows.
    job.cuts = {{3, 1.0, 2.5}};
    job.fps = 30;
    job.custom_size = FrameSize{640, 360};
    // 0.3f has no exact binary form and widens to about 0.30000001192 as a double, so this value
    // shows whether the output is shortened to what was typed. 0.5f is exact and would pass either
    // way.
    job.scale = ScaleFactors{0.3f, 0.5f};
    job.crop = CropRect{0.1f, 0.0f, 0.8f, 1.0f};
    job.volume_mode = VolumeMode::Decibel;
    job.audio_channels = AudioChannels::Mono;
    job.export_mode = ExportMode::AudioOnly;
    job.audio_codec = AudioCodec::Opus;
    job.video_codec = VideoCodec::Av1;
    job.output_format = OutputFormat::ThreeGp;
    job.resolution = ResolutionPreset::P720;
    job.hue = -12.3f;

    const Json json = compression_job_json(job);
    // The list is compared as a whole, so a field that is added, dropped, renamed or moved in the
    // output fails here and the list must be changed with it.
    EXPECT_EQ(keys_of(json),
              (std::vector<std::string>{"target_mb", "media", "output_base_name", "cuts", "fps", "manual_bitrate_kbps",
                                        "audio_bitrate_kbps", "loop_seconds", "start", "end", "speed", "crop",
                                        "custom_size", "scale", "volume_percent", "volume_db", "volume_mode",
                                        "pitch_semitones", "rotation", "hue", "saturation", "brightness", "contrast",
                                        "gamma", "audio_channels", "mute_audio", "auto_mute_silence",
                                        "flip_horizontal", "flip_vertical", "hardware_acceleration", "export_mode",
                                        "audio_codec", "video_codec", "output_format", "resolution"}));
    EXPECT_EQ(json["target_mb"], 9.5);
    // The nested media must have the same form as the one probe prints, so a reader needs to know
    // only one layout.
    EXPECT_EQ(json["media"], media_info_json(job.media));
    EXPECT_EQ(json["cuts"], Json::parse(R"([{"id":3,"start":1.0,"end":2.5}])"));
    EXPECT_EQ(json["fps"], 30);
    // An optional without a value is printed as null and keeps its key, so a reader can tell "not
    // set" from a key it misspelled.
    EXPECT_TRUE(json["manual_bitrate_kbps"].is_null());
    EXPECT_TRUE(json["audio_bitrate_kbps"].is_null());
    EXPECT_EQ(json["custom_size"], Json::parse(R"({"width":640,"height":360})"));
    // 32-bit values appear as typed, not as their nearest double.
    EXPECT_EQ(json["scale"], Json::parse(R"({"x":0.3,"y":0.5})"));
    EXPECT_EQ(json["crop"], Json::parse(R"({"x":0.1,"y":0.0,"w":0.8,"h":1.0})"));
    // Compared as text, because the text is what a reader sees: -12.3f widened to a double would
    // print as about -12.3000002.
    EXPECT_EQ(json_text(json["hue"], false), "-12.3");
    EXPECT_EQ(json["volume_mode"], "Decibel");
    EXPECT_EQ(json["audio_channels"], "Mono");
    EXPECT_EQ(json["export_mode"], "AudioOnly");
    EXPECT_EQ(json["audio_codec"], "Opus");
    EXPECT_EQ(json["video_codec"], "Av1");
    EXPECT_EQ(json["output_format"], "ThreeGp");
    EXPECT_EQ(json["resolution"], "P720");

    // The sample job sets these three fields, so a default job is needed to see them as null.
    const Json neutral = compression_job_json(CompressionJob{});
    EXPECT_TRUE(neutral["target_mb"].is_null());
    EXPECT_TRUE(neutral["custom_size"].is_null());
    EXPECT_TRUE(neutral["scale"].is_null());
}

TEST(CliJsonOutput, HardwareEncodersKeyedByName) {
    HardwareEncoders flags;
    flags.hevc_qsv = true;
    const Json json = hardware_encoders_json(flags);
    EXPECT_EQ(keys_of(json), (std::vector<std::string>{"h264_nvenc", "h264_amf", "h264_qsv", "hevc_nvenc", "hevc_amf",
                                                       "hevc_qsv", "av1_nvenc", "av1_amf", "av1_qsv", "vp9_qsv"}));
    // Just one flag is set, so a flag wired to the wrong key fails twice: the wrong key reads true
    // and hevc_qsv reads false.
    for (const auto& item : json.items()) EXPECT_EQ(item.value(), item.key() == "hevc_qsv") << item.key();
}

TEST(CliJsonOutput, JobEventLines) {
    // The whole text is compared, which also fixes the key order and the absence of spaces and
    // line breaks: one event is one line. 0.25f is exact in binary.
    EXPECT_EQ(json_text(job_event_json(JobProgress{0.25f, "Encoding (libx264)..."}), false),
              R"({"event":"progress","fraction":0.25,"status":"Encoding (libx264)..."})");
    EXPECT_EQ(json_text(job_event_json(JobDone{{"/out/a (1).mp4", std::nullopt, 2048, 1024, 1.5f}}), false),
              R"({"event":"done","output":"/out/a (1).mp4","companion":null,"companion_error":null,"input_size":2048,)"
              R"("output_size":1024,"seconds":1.5})");
    // 0.1f must print as 0.1, not as its widened double, just like the 32-bit fields of a job.
    EXPECT_EQ(json_text(job_event_json(JobDone{{"/out/a.mp4", "/out/a (audio).mp3", 5, 4, 0.1f}}), false),
              R"({"event":"done","output":"/out/a.mp4","companion":"/out/a (audio).mp3","companion_error":null,)"
              R"("input_size":5,"output_size":4,"seconds":0.1})");
    // The event is still "done" when only the companion is missing: the main output exists, and
    // the reason stands in companion_error.
    EXPECT_EQ(json_text(job_event_json(JobDone{{"/out/a.mp4", std::nullopt, 5, 4, 0.1f, "No free name"}}), false),
              R"({"event":"done","output":"/out/a.mp4","companion":null,"companion_error":"No free name",)"
              R"("input_size":5,"output_size":4,"seconds":0.1})");
    // The expected text is a raw string, so its \n is a backslash and an n. The line break in the
    // message has to be escaped, or it would split the event over two lines.
    EXPECT_EQ(json_text(job_event_json(JobFailed{"FFmpeg exited with code 1\nbad \"input\""}), false),
              R"({"event":"failed","error":"FFmpeg exited with code 1\nbad \"input\""})");
    EXPECT_EQ(json_text(job_event_json(JobCancelled{}), false), R"({"event":"cancelled"})");
}

TEST(CliJsonOutput, PathsThatAreNotUtf8AreShownWithReplacementCharacters) {
    MediaInfo media;
    // The byte e9 opens a three-byte sequence in UTF-8, but a plain dot follows it, so the path is
    // not valid UTF-8.
    media.path = std::string("/videos/caf\xe9.mp4");
    const std::string text = json_text(media_info_json(media), false);
    // The bytes ef bf bd are U+FFFD, the replacement character. Only the bad byte is replaced; the
    // rest of the path stays readable.
    EXPECT_NE(text.find("/videos/caf\xef\xbf\xbd.mp4"), std::string::npos) << text;
    EXPECT_TRUE(Json::accept(text));
}

TEST(CliJsonOutput, ValidationAndPlan) {
    const ValidationResult validation{{"Bad size"}, {"Slow"}, std::nullopt};
    EXPECT_EQ(json_text(validation_json(validation), false),
              R"({"errors":["Bad size"],"warnings":["Slow"],"planner_note":null})");
    EXPECT_EQ(json_text(encoder_json({"libx264", false}), false), R"({"name":"libx264","is_hardware":false})");
    EXPECT_EQ(json_text(bitrate_plan_json({500.5, 372, 128, false}), false),
              R"({"total_kbps":500.5,"video_kbps":372,"audio_kbps":128,"no_audio":false})");
    // The fps value is printed even though limit_fps is false, so a reader must look at the flag
    // before using the number.
    EXPECT_EQ(json_text(quality_reduction_json({true, 480, false, 0}), false),
              R"({"scale":true,"short_side":480,"limit_fps":false,"fps":0})");
}

}  // namespace
}  // namespace vantrel
