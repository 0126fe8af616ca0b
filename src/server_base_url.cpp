/*
 * Chooses between an environment value and the built-in address, stripping every slash at the end
 * of either.
 */
#include "server_base_url.h"

#include "platform/system_environment.h"

namespace vantrel {

std::string server_base_url(const char* variable, std::string_view built_in) {
    std::string url = environment_variable(variable).value_or(std::string(built_in));
    while (url.ends_with('/')) url.pop_back();
    return url;
}

}  // namespace vantrel
