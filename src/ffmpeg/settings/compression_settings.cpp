/*
 * Helpers on the settings' values: a tolerance test for an untouched crop, a bitrate label and the
 * reset of the trim range.
 */
#include "ffmpeg/settings/compression_settings.h"

#include <fmt/format.h>

namespace vantrel {

bool is_whole_frame(const CropRect& crop) {
    return crop.x <= 0.002f && crop.y <= 0.002f && crop.w >= 0.996f && crop.h >= 0.996f;
}

std::string audio_bitrate_label(std::optional<std::uint32_t> kbps) {
    return kbps ? fmt::format("{}k", *kbps) : std::string("Original");
}

// next_cut_id keeps counting, so a later cut does not reuse an id from before the reset.
void clear_trim_range(CompressionSettings& settings) {
    settings.trim_in = 0.0;
    settings.trim_out = 0.0;
    settings.cuts.clear();
}

}  // namespace vantrel
