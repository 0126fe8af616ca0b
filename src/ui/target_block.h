// The size target at the top of the settings column's action area: the unit
// switch (MB or %), the four presets of the unit and the custom value.
#pragma once

namespace vantrel {

struct MainApp;

void draw_target_block(MainApp& app);

}  // namespace vantrel
