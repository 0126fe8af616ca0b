// A running job's progress on the window's taskbar button, for a glance from
// another window (Windows: ITaskbarList3; Linux desktops have no common
// counterpart, so nothing is shown there).
#pragma once

#include <memory>
#include <optional>

#include "job_control/job_state.h"

struct GLFWwindow;

namespace vantrel {

// The share of the work done, 0 to 1, while a job runs; none otherwise. In a
// batch run the items before the running one count as done.
std::optional<float> taskbar_progress(const JobState& job);

class TaskbarProgress {
public:
    explicit TaskbarProgress(GLFWwindow* window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // Shows `progress` on the button, or no progress for none; false when
    // the taskbar did not take it (it is offered again next time).
    bool show(std::optional<float> progress);

private:
    struct Button;
    std::unique_ptr<Button> button_;  // none where there is no taskbar to show on
};

}  // namespace vantrel
