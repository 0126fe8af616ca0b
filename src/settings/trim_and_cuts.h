// The trim range and the cuts of the settings: emptying them for a new input,
// adding a cut around the playhead, removing one, and what the output keeps.
#pragma once

#include <cstdint>

#include "settings/compression_settings.h"

namespace vantrel {

// No trim range and no cuts: the range is unset until the next input's
// duration is known.
void clear_trim_range(CompressionSettings& settings);

// Appends a segment around `playhead` (seconds) sized to the trim range of an
// input lasting `duration` seconds, with the next cut id. Returns false, and
// changes nothing, when the range leaves no room for a segment.
bool add_cut(CompressionSettings& settings, double playhead, double duration);

// "✕" on a cut row: that cut goes, the others keep their order.
void remove_cut(CompressionSettings& settings, std::uint64_t cut_id);

// What the output keeps: the trim range less every cut, never below 0.
double kept_length(const CompressionSettings& settings);

}  // namespace vantrel
