// Where updates come from: the update server's base address, a build
// constant that VANTREL_UPDATE_URL replaces (a mirror, a test server).
#pragma once

#include <string>

namespace vantrel {

// Without a trailing slash; the manifest and the installer lie directly below.
std::string update_base_url();

// The server's host name, as the "Checking" status names it.
std::string update_server_host();

}  // namespace vantrel
