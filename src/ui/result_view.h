// The work column after a finished job: the sizes before and after with the
// saving, the companion audio file, the output playing in the preview, and
// the buttons to show the file or start over.
#pragma once

namespace vantrel {

struct MainApp;

void draw_result_view(MainApp& app);

}  // namespace vantrel
