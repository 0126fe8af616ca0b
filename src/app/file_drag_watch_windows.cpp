#include "app/file_drag_watch.h"

namespace vantrel {

// The toolkit takes drops through WM_DROPFILES, which says nothing before the
// drop, so the drop zone keeps its usual look during a drag.
FileDragWatch::FileDragWatch(GLFWwindow*) {}

FileDragWatch::~FileDragWatch() = default;

bool FileDragWatch::files_over() const { return false; }

}  // namespace vantrel
