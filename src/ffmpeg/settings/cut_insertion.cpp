/*
 * Places a new cut centred on the playhead, then clamps its start and end against the effective
 * trim range before appending it under the next id.
 */
#include "ffmpeg/settings/cut_insertion.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double EDGE_GAP = 0.1;           // kept free inside the trim range
constexpr double LENGTH_SHARE = 0.12;      // of the trim range
constexpr double MIN_CUT_LENGTH = 0.5;
constexpr double MAX_CUT_LENGTH = 5.0;

}  // namespace

bool add_cut(CompressionSettings& settings, double playhead, double duration) {
    // An end that is unset, or not below the duration, means the end of the input.
    const double out =
        settings.trim_out > EDGE_GAP && settings.trim_out < duration ? settings.trim_out : duration;
    const double lowest_start = settings.trim_in + EDGE_GAP;
    // fmax keeps the upper bound from dropping below the lower one, which std::clamp requires.
    const double highest_start = std::fmax(out - 0.4, lowest_start);
    // A 60 s range gives 7.2 s, capped to 5 s; with the playhead at 30 the cut runs from 27.5 to
    // 32.5.
    const double length = std::clamp((out - settings.trim_in) * LENGTH_SHARE, MIN_CUT_LENGTH, MAX_CUT_LENGTH);

    const double start = std::clamp(playhead - length / 2.0, lowest_start, highest_start);
    const double end = std::fmin(std::fmax(out - EDGE_GAP, start + 0.2), start + length);
    if (!(end > start + EDGE_GAP)) return false;

    settings.cuts.push_back({settings.next_cut_id, start, end});
    ++settings.next_cut_id;
    return true;
}

}  // namespace vantrel
