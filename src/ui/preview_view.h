// The work column while a file is loaded: the preview, sized to leave room
// for the tools below it, with the picture in the output's aspect.
#pragma once

namespace vantrel {

struct MainApp;

void draw_preview_view(MainApp& app);

}  // namespace vantrel
