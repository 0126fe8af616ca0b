#include "ffmpeg/commands/encoder_threads.h"

#include <algorithm>

#include "platform/processor_count.h"

namespace vantrel {

namespace {

constexpr unsigned MAX_LIBVPX_THREADS = 16;

}  // namespace

unsigned encoder_thread_count() { return std::clamp(usable_processor_count(), 1u, MAX_LIBVPX_THREADS); }

std::vector<std::string> encoder_thread_args(std::string_view encoder, unsigned threads) {
    const std::string count = std::to_string(threads);
    if (encoder == "libvpx-vp9") return {"-row-mt", "1", "-threads", count};
    if (encoder == "libvpx") return {"-threads", count};
    return {};
}

}  // namespace vantrel
