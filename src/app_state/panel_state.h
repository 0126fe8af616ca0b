// What the settings panels keep beside the settings themselves from one
// frame to the next.
#pragma once

#include <optional>
#include <string>

#include "app_state/colour_settings.h"
#include "app_state/crop_editing.h"

namespace vantrel {

struct PanelState {
    bool show_extra_formats = false;  // the format list also offers the eight extra containers
    float hue_zoom = 1.0f;            // the hue strip's magnification, one of HUE_ZOOMS
    std::optional<HueStripRange> hue_drag_range;  // what the strip spans while it is dragged
    std::string rotation_text = "0";  // the angle box, as typed
    CropEditor crop;
};

}  // namespace vantrel
