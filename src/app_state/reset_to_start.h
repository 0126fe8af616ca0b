// Leaving a file or a result behind: back to the empty drop zone.
#pragma once

namespace vantrel {

struct MainApp;

// Stops the preview; forgets the input and any probe still describing it;
// clears the result, the validation messages (so they are checked afresh),
// the planner note and the banner; crop editing off and both the crop and the
// edited rectangle back to the whole frame; no cuts, no trim range and the timeline
// showing the whole file; an empty queue and no batch run.
void reset_to_start(MainApp& app);

}  // namespace vantrel
