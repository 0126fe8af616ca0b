// The red message box of the main window: preview warnings and job errors.
#pragma once

#include <string_view>

namespace vantrel {

// A box of `width` points at the cursor: a faint red fill, a red outline,
// corners of 10 and the text in red at size 12, wrapped to the box.
void red_banner(std::string_view text, float width);

}  // namespace vantrel
