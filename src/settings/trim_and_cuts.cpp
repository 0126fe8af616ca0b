/*
 * Edits the trim range and cut list held in CompressionSettings, and leaves the arithmetic of
 * overlapping with the range to range_less_cuts.
 */
#include "settings/trim_and_cuts.h"

#include <algorithm>
#include <cmath>

#include "ffmpeg/planning/job_lengths.h"

namespace vantrel {

namespace {

constexpr double EDGE_GAP = 0.1;           // kept free inside the trim range
constexpr double LENGTH_SHARE = 0.12;      // of the trim range
constexpr double MIN_CUT_LENGTH = 0.5;
constexpr double MAX_CUT_LENGTH = 5.0;

}  // namespace

void clear_trim_range(CompressionSettings& settings) {
    settings.trim_in = 0.0;
    settings.trim_out = 0.0;
    settings.cuts.clear();
}

bool add_cut(CompressionSettings& settings, double playhead, double duration) {
    // An unset trim_out of 0, as clear_trim_range leaves it, falls back to the full duration.
    const double out =
        settings.trim_out > EDGE_GAP && settings.trim_out < duration ? settings.trim_out : duration;
    const double lowest_start = settings.trim_in + EDGE_GAP;
    // On a short range out - 0.4 can fall below lowest_start; fmax keeps the bounds in the order
    // std::clamp requires.
    const double highest_start = std::fmax(out - 0.4, lowest_start);
    const double length = std::clamp((out - settings.trim_in) * LENGTH_SHARE, MIN_CUT_LENGTH, MAX_CUT_LENGTH);

    // Centred on the playhead where possible: at 30 s of an untrimmed 60 s input the length is 5
    // s, giving 27.5 to 32.5.
    const double start = std::clamp(playhead - length / 2.0, lowest_start, highest_start);
    const double end = std::fmin(std::fmax(out - EDGE_GAP, start + 0.2), start + length);
    if (!(end > start + EDGE_GAP)) return false;

    settings.cuts.push_back({settings.next_cut_id, start, end});
    ++settings.next_cut_id;
    return true;
}

void remove_cut(CompressionSettings& settings, std::uint64_t cut_id) {
    std::erase_if(settings.cuts, [&](const CutSegment& cut) { return cut.id == cut_id; });
}

double kept_length(const CompressionSettings& settings) {
    return range_less_cuts(settings.trim_in, settings.trim_out, settings.cuts);
}

}  // namespace vantrel
