// The choices a job carries as they are: container, codecs, resolution
// preset, audio layout and volume mode, and how the tracks are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel {

enum class OutputFormat { Mp4, WebM, Mkv, Gif, Mov, Avi, Flv, Wmv, M4v, ThreeGp, Ts, Ogv };

enum class VideoCodec { Auto, H264, Hevc, Av1, Vp9, Vp8, Mpeg4, Wmv2, Flv1 };

// Presets name the length of the frame's short side.
enum class ResolutionPreset { Unchanged, P4320, P2160, P1440, P1080, P720, P480, P360, P240, P144, Custom, Scale };

enum class AudioCodec { Auto, Aac, Mp3, Opus, Vorbis, Flac };

// Stereo keeps the source layout; Mono downmixes.
enum class AudioChannels { Stereo, Mono };

// Percent: 100 = unchanged. Decibel: 0 = unchanged.
enum class VolumeMode { Percent, Decibel };

enum class ExportMode {
    Together,   // one output with video and audio
    Separated,  // a silent video plus a companion MP3
    Both,       // a video with audio plus a companion MP3
    AudioOnly,  // only the MP3
};

// File extension, which is also the container: "mp4", "webm", ..., "3gp", "ogv".
std::string_view extension(OutputFormat format);

// Target short side of presets P4320..P144; none for Unchanged, Custom, Scale.
std::optional<std::uint32_t> short_side(ResolutionPreset preset);

}  // namespace vantrel
