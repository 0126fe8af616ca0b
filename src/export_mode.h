// How the audio and video tracks of a result are written, and the names under
// which the choice is stored.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

enum class ExportMode {
    Together,   // one output with video and audio
    Separated,  // a silent video plus a companion MP3
    Both,       // a video with audio plus a companion MP3
    AudioOnly,  // only the MP3
};

inline constexpr std::array<ExportMode, 4> ALL_EXPORT_MODES = {
    ExportMode::Together, ExportMode::Separated, ExportMode::Both, ExportMode::AudioOnly};

// The stored string: "together", "separated", "both", "audio_only".
std::string_view export_mode_name(ExportMode mode);

// The mode stored under `name`; names are case-sensitive.
std::optional<ExportMode> export_mode_from_name(std::string_view name);

}  // namespace vantrel
