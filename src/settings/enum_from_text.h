// Reading a choice given as text, as on a command line: the member's name
// ("P720"), its position in the list ("5") or its label ("720p"). Names and
// labels are compared ignoring ASCII case.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "settings/compression_enums.h"
#include "settings/settings_text.h"

namespace vantrel {

template <class E>
std::optional<E> enum_from_text(std::string_view text) {
    const auto members = enum_members<E>();
    const std::string_view wanted = trim_white_space(text);
    if (const auto position = read_u32_text(wanted)) {
        if (*position < members.size()) return members[*position];
        return std::nullopt;
    }
    for (const E member : members) {
        if (equal_ignoring_ascii_case(wanted, member_name(member)) || equal_ignoring_ascii_case(wanted, label(member))) {
            return member;
        }
    }
    return std::nullopt;
}

}  // namespace vantrel
