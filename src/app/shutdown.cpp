/*
 * Winds the application down at window close, asking the job to stop before the player gives up
 * its OpenGL objects.
 */
#include "app/shutdown.h"

#include "app/main_app.h"
#include "job_control/start_compression.h"

namespace vantrel {

void shut_down(MainApp& app) {
    request_cancel(app.job);
    // Only the OpenGL objects go here; app.player itself stays set.
    if (app.player) app.player->release_gl_objects();
}

}  // namespace vantrel
