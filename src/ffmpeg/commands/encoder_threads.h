// How libvpx's VP9 encoder spreads its work over the processors. FFmpeg
// (4.1 and later) already hands libvpx one thread per usable processor, but
// VP9 splits a frame only by tile columns unless it may also share rows
// among its threads: at 720 pixels wide that is two columns, and a picture
// whose work is uneven across them leaves a core idle. The option changes
// how fast an encode runs, not what it writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// "-row-mt" "1" for libvpx-vp9, nothing for any other encoder. libvpx-vp9
// already uses as many tile columns as the picture's width allows, so they
// are not set.
std::vector<std::string> encoder_thread_args(std::string_view encoder);

}  // namespace vantrel
