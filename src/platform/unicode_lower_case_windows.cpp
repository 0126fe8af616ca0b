/*
 * Converts to UTF-16, lowers the text and converts back. The input is returned unchanged when it
 * is empty or the mapping fails.
 */
#include "platform/unicode_lower_case.h"

#include <windows.h>

#include "platform/windows_text.h"

namespace vantrel {

// The invariant locale: the same mapping whatever the user's language.
std::string unicode_lower_case(std::string_view utf8) {
    std::wstring wide = utf8_to_wide(utf8);
    if (wide.empty()) return std::string(utf8);
    const int length = static_cast<int>(wide.size());
    // This mapping keeps the number of UTF-16 units, so a buffer of the input's length is enough.
    std::wstring lowered(wide.size(), L'\0');
    if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), length, lowered.data(), length, nullptr,
                      nullptr, 0) == 0) {
        return std::string(utf8);
    }
    return wide_to_utf8(lowered);
}

}  // namespace vantrel
