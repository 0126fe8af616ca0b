// Taking in what the background threads posted: the probe's description, the
// hardware detection's answer and the running job's messages. Polled once per
// frame without waiting.
#pragma once

namespace vantrel {

struct MainApp;

// In this order, each only while its receiver exists:
// - probe: at most one result; the channel is dropped on it. A result for
//   the current input sets the trim range on an untrimmed file, the mute
//   default and the description, puts in the banner that a file without
//   media streams could not be read, and starts an auto-start compression
//   (whose job then fails at once for such a file).
// - hardware: the flags, and hardware acceleration on exactly when an H.264
//   hardware encoder is available; the channel is dropped.
// - job: progress and the job's ending; a batch advance opens the next file
//   with auto-start, a shown result resets the player and loads the output.
void receive_worker_events(MainApp& app);

}  // namespace vantrel
