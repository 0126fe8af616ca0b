/*
 * Hands each edit to the overload for its type, which changes either the settings or the
 * visibility flags, and ends at the first failure. Edits applied before that failure stay in
 * place, so a caller that gets an error may hold partly edited records.
 */
#include "cli/settings_edits.h"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vantrel {

namespace {

// Needs one overload per alternative of SettingsEdit, or std::visit does not compile. It holds
// references, so both records must outlive it.
struct EditApplier {
    CompressionSettings& settings;
    VisibleSettings& visible;

    std::expected<void, std::string> operator()(const SettingAssignment& assignment) const {
        return assign_setting(settings, assignment.name, assignment.value);
    }

    std::expected<void, std::string> operator()(const TimeRange& cut) const {
        append_cut(settings, cut);
        return {};
    }

    std::expected<void, std::string> operator()(const HiddenGroup& group) const {
        bool* flag = visible_flag_by_key(visible, group.key);
        if (!flag) {
            std::vector<std::string_view> keys;
            for (const VisibleFlag& known : VISIBLE_FLAGS) keys.push_back(known.key);
            return std::unexpected(
                fmt::format("unknown control group \"{}\"; the groups are: {}", group.key, fmt::join(keys, ", ")));
        }
        *flag = false;
        return {};
    }
};

}  // namespace

std::expected<void, std::string> apply_settings_edits(CompressionSettings& settings, VisibleSettings& visible,
                                                      std::span<const SettingsEdit> edits) {
    const EditApplier apply{settings, visible};
    for (const SettingsEdit& edit : edits) {
        // Later edits work on what earlier ones left, so of two --set for one field the last value
        // stays.
        if (auto applied = std::visit(apply, edit); !applied) return applied;
    }
    return {};
}

}  // namespace vantrel
