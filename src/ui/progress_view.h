// The work column while a job runs: the progress ring with its percentage,
// the job's status, the batch position, the encoder in use and the button
// that cancels the job.
#pragma once

namespace vantrel {

struct MainApp;

void draw_progress_view(MainApp& app);

}  // namespace vantrel
