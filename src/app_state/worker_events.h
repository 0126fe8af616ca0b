// Taking in what the background threads posted: the probe's description, the
// hardware detection's answer, the update messages and the running job's
// messages. Polled once per
// frame without waiting.
#pragma once

namespace vantrel {

struct MainApp;

// In this order, each only while its receiver exists:
// - probe: at most one result; the channel is dropped on it. A result for
//   the current input sets the trim range on an untrimmed file (and the
//   timeline back to the whole file), the mute default (which the preview
//   takes) and the description, puts in the banner that a file without media
//   streams could not be read, and starts an auto-start compression (whose
//   job then fails at once for such a file).
// - hardware: the flags, and hardware acceleration on exactly when an H.264
//   hardware encoder is available; the channel is dropped.
// - updates: every message, see receive_update_events.
// - job: progress and the job's ending; a finished job sends the statistics
//   report when the user allowed it; a batch advance opens the next file
//   with auto-start, a shown result resets the player and loads the output.
void receive_worker_events(MainApp& app);

}  // namespace vantrel
