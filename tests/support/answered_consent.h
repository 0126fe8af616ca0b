// For tests of the window that are not about the first-run window: the
// privacy file as a first start leaves it once "Save & Continue" was pressed
// with both reports off, so the first-run window does not cover the main
// window.
#pragma once

namespace vantrel::test {

// Writes privacy_prefs.json into the application data folder (under the
// current HOME); call after a TempHome exists.
void write_answered_consent();

}  // namespace vantrel::test
