// Finding out once, at start-up, which hardware video encoders the installed
// FFmpeg can really use. A name in FFmpeg's encoder list only says the build
// knows the encoder; a machine without the adapter lists it too. So each
// listed hardware encoder must also pass a one-frame test encode.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cancel_flag.h"
#include "channel.h"
#include "ffmpeg/encoders/hardware_encoders.h"

namespace vantrel {

// How long any one FFmpeg run of the detection may take before it is stopped.
inline constexpr std::chrono::milliseconds HARDWARE_DETECTION_RUN_LIMIT{10'000};

// The name check: a flag is set when its encoder name occurs anywhere in the
// output of "ffmpeg -hide_banner -encoders" (read as UTF-8, invalid sequences
// replaced).
HardwareEncoders listed_hardware_encoders(std::string_view encoder_list);

// Arguments that encode one small black frame from a lavfi source with
// `encoder` into the null muxer. 256 x 256 is a size every hardware encoder
// accepts.
std::vector<std::string> test_encode_args(std::string_view encoder);

// Whether the test encode with `encoder` ends with status 0 within `limit`
// (and before `cancel_flag` is raised).
bool test_encode_succeeds(const std::filesystem::path& ffmpeg, std::string_view encoder,
                          std::chrono::milliseconds limit, const CancelFlag& cancel_flag = nullptr);

// The name check followed by a test encode of each listed hardware encoder;
// only encoders that pass both are flagged. All false when FFmpeg cannot be
// started. Raising `cancel_flag` stops the running FFmpeg, and the encoders
// not yet tested count as unavailable. Blocks for the FFmpeg runs: call it off
// the interface thread.
HardwareEncoders detect_hardware_encoders(const std::filesystem::path& ffmpeg,
                                          std::chrono::milliseconds run_limit = HARDWARE_DETECTION_RUN_LIMIT,
                                          const CancelFlag& cancel_flag = nullptr);

// Runs detect_hardware_encoders on a detached thread of its own, which sends
// exactly one HardwareEncoders, then asks the FFmpeg for its dialect (which
// every job needs, and which is kept for the program's run) and ends.
// Dropping the receiver makes the answer unwanted; the thread then skips the
// work it has not begun.
Receiver<HardwareEncoders> start_hardware_detection(std::filesystem::path ffmpeg);

}  // namespace vantrel
