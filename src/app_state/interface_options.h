// The settings window's interface choices: the interface size, the export
// mode and which control groups the settings column shows. Every change takes
// effect at once and is saved to ui_settings.json (a failed save is ignored).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/ui_settings.h"

namespace vantrel {

struct MainApp;

struct InterfaceSettings;

struct ScalePreset {
    std::string_view label;
    float scale;
};

inline constexpr std::array<ScalePreset, 5> SCALE_PRESETS = {{
    {"Small (90%)", 0.9f},
    {"Default (100%)", 1.0f},
    {"Medium (115%)", 1.15f},
    {"Large (130%)", 1.3f},
    {"XL (145%)", 1.45f},
}};

// A preset counts as chosen while the scale is within 0.02 of it.
bool scale_preset_selected(float ui_scale, float preset);

// A preset's scale: the scale and the shown value both take it; saved.
void choose_scale(InterfaceSettings& settings, float scale);

// "-5%" and "+5%": the scale moved by 0.05 (direction -1 or +1), kept within
// 0.85..1.5 and rounded to a multiple of 0.05; saved.
void step_scale(InterfaceSettings& settings, int direction);

// The number field in percent, while it is dragged or typed into: only the
// shown value changes (within 0.85..1.5), not the layout.
void set_pending_scale_percent(InterfaceSettings& settings, float percent);

// The number field was let go: the shown value becomes the scale; saved.
void apply_pending_scale(InterfaceSettings& settings);

// The size card's readout: "{}% (release)" with the shown value while it
// differs from the scale by more than 0.005, otherwise "{}%" with the scale;
// whole percents.
struct ScaleReadout {
    std::string text;
    bool pending = false;
};
ScaleReadout scale_readout(const InterfaceSettings& settings);

// Saves only when `mode` differs from the current one.
void choose_export_mode(InterfaceSettings& settings, ExportMode mode);

struct VisibilityPreset {
    std::string_view label;
    VisibleSettings flags;
};

// "Everything", "Standard" and "Simple".
const std::array<VisibilityPreset, 3>& visibility_presets();

// Sets all 21 flags to the preset's; saved. The preview shows what the job
// now takes of the settings.
void choose_visibility_preset(MainApp& app, const VisibleSettings& flags);

// A check box of the visibility cards: one control group shown or hidden;
// saved, and followed by the preview as choose_visibility_preset is.
void show_control_group(MainApp& app, bool VisibleSettings::*group, bool shown);

// Writes the three stored values as they are now.
void save_interface_settings(const InterfaceSettings& settings);

}  // namespace vantrel
