// Lower-casing text for case-blind comparisons of names the user types with
// names of files, in every script, not only ASCII.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

// `utf8` with every code point replaced by its simple lower-case mapping from
// the Unicode character database ("É" -> "é", "Σ" -> "σ", "Ж" -> "ж").
// Mappings that change the length ("İ" -> "i̇") or depend on context (final
// sigma) are not applied. Bytes that are not valid UTF-8 are no letters: Linux
// keeps them, Windows reads them as U+FFFD.
std::string unicode_lower_case(std::string_view utf8);

}  // namespace vantrel
