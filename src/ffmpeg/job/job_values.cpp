/*
 * A crop offset by up to 0.002 and at least 0.996 long per side counts as whole.
 */
#include "ffmpeg/job/job_values.h"

namespace vantrel {

bool is_whole_frame(const CropRect& crop) {
    return crop.x <= 0.002f && crop.y <= 0.002f && crop.w >= 0.996f && crop.h >= 0.996f;
}

}  // namespace vantrel
