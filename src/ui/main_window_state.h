// What the main window's views keep from one frame to the next.
#pragma once

#include <imgui_internal.h>

#include "ffmpeg/validation/settings_validation.h"
#include "ui/file_dialog.h"

namespace vantrel {

struct MainWindowState {
    // The checks of the current settings, refreshed every frame by the
    // settings column and read by the message lines and the compress button.
    ValidationState validation;
    // The chooser opened by a click on the drop zone, while it is open.
    FileDialog file_dialog;
    // The settings window is shown; set by "⚙ Settings".
    bool settings_open = false;
    // Where this frame's video picture goes, in points; read by the paint
    // callback when the frame is rendered. One picture shows at a time.
    ImRect video_picture;
};

}  // namespace vantrel
