/*
 * Compares the whole encoder name; an empty list leaves the caller's arguments unchanged.
 */
#include "ffmpeg/commands/encoder_threads.h"

namespace vantrel {

std::vector<std::string> encoder_thread_args(std::string_view encoder) {
    if (encoder == "libvpx-vp9") return {"-row-mt", "1"};
    return {};
}

}  // namespace vantrel
