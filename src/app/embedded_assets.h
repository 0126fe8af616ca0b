// Files compiled into the program: the window icon, the logo and the fonts.
// Their bytes are generated into the build at compile time from assets/ and
// from the system's font packages.
#pragma once

#include <span>

namespace vantrel {

// 256 x 256 PNG, 8-bit RGB: the window icon, and the logo when the JPEG fails.
std::span<const unsigned char> embedded_icon_png();
// 1024 x 1024 baseline JPEG: the header logo, and the icon when the PNG fails.
std::span<const unsigned char> embedded_logo_jpg();
// DejaVu Sans, regular and bold: the text of every view.
std::span<const unsigned char> embedded_text_font();
std::span<const unsigned char> embedded_bold_text_font();
// Symbola: the symbols and pictographs DejaVu Sans lacks.
std::span<const unsigned char> embedded_symbol_font();

}  // namespace vantrel
