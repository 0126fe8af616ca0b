// Version texts as update manifests write them ("2.1.0", "v2.1", "2.1.0-beta")
// read as three numbers compared major first.
#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace vantrel {

struct VersionNumber {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;

    auto operator<=>(const VersionNumber&) const = default;
};

// Leading lower-case "v"s are dropped; of the first three parts between dots,
// each gives the number its leading ASCII digits spell. A missing part, a
// part without leading digits or a number beyond 32 bits gives 0:
// "2.1.0-beta" -> 2.1.0, "2.x" -> 2.0.0, "V2.1" -> 0.1.0.
VersionNumber parse_version(std::string_view text);

}  // namespace vantrel
