#include "ffmpeg/settings/compression_settings.h"

#include <fmt/format.h>

namespace vantrel {

std::string audio_bitrate_label(std::optional<std::uint32_t> kbps) {
    return kbps ? fmt::format("{}k", *kbps) : std::string("Original");
}

void clear_trim_range(CompressionSettings& settings) {
    settings.trim_in = 0.0;
    settings.trim_out = 0.0;
    settings.cuts.clear();
}

}  // namespace vantrel
