// The "🎨  Color & Visuals" section of the settings column: the hue strip
// with its zoom, hue nudges and slider, saturation, brightness, contrast,
// gamma and "Reset". The preview follows every change.
#pragma once

namespace vantrel {

struct MainApp;

// Draws the section at the cursor when any colour control is visible; true
// when it was drawn.
bool draw_colour_section(MainApp& app);

}  // namespace vantrel
