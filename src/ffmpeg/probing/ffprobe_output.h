// The part of ffprobe's JSON document (-show_format -show_streams) that the
// media description needs, with ffprobe's own key names.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// A missing key or a JSON null leaves a field empty.
struct FfprobeFormat {
    std::optional<std::string> duration;
    std::optional<std::string> size;
    std::optional<std::string> bit_rate;

    bool operator==(const FfprobeFormat&) const = default;
};

struct FfprobeStream {
    std::optional<std::string> codec_type;
    std::optional<std::string> codec_name;
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    std::optional<std::string> r_frame_rate;
    std::optional<std::string> avg_frame_rate;

    bool operator==(const FfprobeStream&) const = default;
};

struct FfprobeOutput {
    std::optional<std::vector<FfprobeStream>> streams;
    std::optional<FfprobeFormat> format;

    bool operator==(const FfprobeOutput&) const = default;
};

// Reads one document. Keys not listed above are skipped and may come in any
// order. A record may also be an array holding its values in the order of the
// fields above; it may stop early (the rest is empty) but not run longer.
// Unreadable: a value of the wrong JSON type (including a width or height that
// is not an integer from 0 to 4294967295), a key repeated in one object, and
// anything but white space after the document. Bytes that are not UTF-8 (ffprobe
// writes file names and tags raw) are read as U+FFFD.
std::expected<FfprobeOutput, std::string> parse_ffprobe_output(std::string_view document);

}  // namespace vantrel
