/*
 * Turns an audio bitrate choice into its text: 128 gives "128k".
 */
#include "settings/compression_settings.h"

#include <fmt/format.h>

namespace vantrel {

std::string audio_bitrate_label(std::optional<std::uint32_t> kbps) {
    return kbps ? fmt::format("{}k", *kbps) : std::string("Original");
}

}  // namespace vantrel
