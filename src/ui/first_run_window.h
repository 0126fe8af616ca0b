// The first-run window: until the user has answered the consent question it
// lies over the main window, on a dark backdrop that keeps the main window
// from being used, and asks which anonymous reports may be sent.
#pragma once

namespace vantrel {

struct MainApp;
struct ViewRequests;

// Draws the backdrop and the window while the question is unanswered; call
// after the main window. "Save & Continue" stores the choices; a clicked
// link's page goes to `requests`.
void draw_first_run_window(MainApp& app, ViewRequests& requests);

}  // namespace vantrel
