/*
 * Pairs each write with a flush, so that a lost reader shows at this call, not a later one.
 */
#include "cli/guarded_output.h"

#include "cli/interrupt_signal.h"

namespace vantrel {

void write_out(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
    if (!written) note_output_lost();
}

}  // namespace vantrel
