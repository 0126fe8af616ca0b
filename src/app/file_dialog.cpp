#include "app/file_dialog.h"

#include <utility>

namespace vantrel {

std::optional<std::vector<std::filesystem::path>> FileDialog::take_choice() {
    if (!outcome_rx_) return std::nullopt;
    auto outcome = outcome_rx_->try_receive();
    if (!outcome) {
        // A chooser thread that ended without an answer counts as cancelled.
        if (outcome_rx_->is_closed()) outcome_rx_.reset();
        return std::nullopt;
    }
    outcome_rx_.reset();
    if (outcome->empty()) return std::nullopt;
    return std::move(*outcome);
}

}  // namespace vantrel
