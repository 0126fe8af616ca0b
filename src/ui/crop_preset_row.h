// The aspect presets under the crop buttons while the crop is being edited.
#pragma once

namespace vantrel {

struct MainApp;

// "Aspect Lock:" and a button for each aspect, the current one highlighted.
void draw_crop_preset_row(MainApp& app);

}  // namespace vantrel
