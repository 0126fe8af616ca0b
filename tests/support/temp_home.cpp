/*
 * dir_ is declared first, so the folder exists before HOME names it.
 */
#include "support/temp_home.h"

namespace vantrel::test {

TempHome::TempHome()
    : home_("HOME", dir_.path().string()),
      config_home_("XDG_CONFIG_HOME", std::nullopt),
      data_home_("XDG_DATA_HOME", std::nullopt) {}

}  // namespace vantrel::test
