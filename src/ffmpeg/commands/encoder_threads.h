// Threading options for the encoders that do not spread their work over the
// processors by themselves. libvpx's VP9 encoder splits a frame by tile
// columns only, which leaves most cores idle on narrow or unevenly busy
// pictures, unless it is also allowed to share rows among threads; and an
// FFmpeg before 5.0 gives libvpx one thread unless it is told the count.
// The options change how fast an encode runs, not what it writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Threads libvpx is given: the processors this process may use, at most 16,
// as many as FFmpeg gives libvpx.
unsigned encoder_thread_count();

// "-row-mt" "1" and "-threads" N for libvpx-vp9, "-threads" N for libvpx
// (VP8), nothing for any other encoder. libvpx-vp9 already uses as many tile
// columns as the picture's width allows, so they are not set.
std::vector<std::string> encoder_thread_args(std::string_view encoder, unsigned threads);

}  // namespace vantrel
