/*
 * Nothing is drawn here; show reports success, so a caller has nothing to offer again.
 */
#include "app/taskbar_progress.h"

namespace vantrel {

struct TaskbarProgress::Button {};

TaskbarProgress::TaskbarProgress(GLFWwindow*) {}

TaskbarProgress::~TaskbarProgress() = default;

bool TaskbarProgress::show(std::optional<float>) { return true; }

}  // namespace vantrel
