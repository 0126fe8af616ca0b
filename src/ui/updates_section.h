// The settings window's "App Updates" card: the running version, the one
// button the update state calls for ("Restart & Install", "Check for
// Updates" or "Download v{}"), the newer version's release date, the
// download's progress and the status line.
#pragma once

#include "app_state/updates.h"

namespace vantrel {

// The card's contents, `width` points wide. Returns what a clicked button
// asks for; the frame loop carries it out.
SettingsAction draw_updates_section(const UpdateState& updates, float width);

}  // namespace vantrel
