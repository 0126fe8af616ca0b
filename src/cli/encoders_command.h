// vantrel-cli encoders: which hardware video encoders this machine can use.
#pragma once

namespace vantrel {

// Prints the ten flags as a JSON object keyed by encoder name, all false when
// FFmpeg is missing (which also makes the exit status 1).
int run_encoders();

}  // namespace vantrel
