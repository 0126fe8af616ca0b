// The fonts compiled into the program. Their bytes are generated into the
// build at compile time from the system's font packages.
#pragma once

#include <span>

namespace vantrel {

// DejaVu Sans, regular and bold: the text of every view.
std::span<const unsigned char> embedded_text_font();
std::span<const unsigned char> embedded_bold_text_font();
// Symbola: the symbols and pictographs DejaVu Sans lacks.
std::span<const unsigned char> embedded_symbol_font();

}  // namespace vantrel
