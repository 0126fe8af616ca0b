// The file name that discards whatever is written to it, for FFmpeg runs
// whose output is only analysed.
#pragma once

namespace vantrel {

#ifdef _WIN32
inline constexpr const char* NULL_DEVICE = "NUL";
#else
inline constexpr const char* NULL_DEVICE = "/dev/null";
#endif

}  // namespace vantrel
