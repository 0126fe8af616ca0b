// The output file name row under the preview: the custom base name, the
// extension it will get and the input's size.
#pragma once

namespace vantrel {

struct MainApp;

void draw_output_name_row(MainApp& app);

}  // namespace vantrel
