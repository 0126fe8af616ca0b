/*
 * Creates queue items and picks the icon for their state.
 */
#include "job_control/batch_item.h"

#include "ffmpeg/probing/media_kind.h"

namespace vantrel {

BatchItem make_batch_item(const std::filesystem::path& path) {
    return BatchItem{.path = path, .name = media_file_name(path), .status = {}};
}

std::string_view batch_state_glyph(BatchState state) {
    switch (state) {
        case BatchState::Pending: return "○";
        case BatchState::Processing: return "⟳";
        case BatchState::Done: return "✓";
        case BatchState::Failed: return "✕";
    }
    // Reached only by a value outside the enumeration, which is then shown like Pending.
    return "○";
}

}  // namespace vantrel
