#include "ui/main_window.h"

#include "app/main_app.h"

namespace vantrel {

// The views are drawn here; until they exist the central frame stays empty.
void draw_main_window(MainApp&) {}

}  // namespace vantrel
