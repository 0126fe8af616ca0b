/*
 * Maps export modes to their stored strings and back; the reverse lookup goes through the forward
 * one, so each string is written once.
 */
#include "export_mode.h"

namespace vantrel {

std::string_view export_mode_name(ExportMode mode) {
    switch (mode) {
        case ExportMode::Together:
            return "together";
        case ExportMode::Separated:
            return "separated";
        case ExportMode::Both:
            return "both";
        case ExportMode::AudioOnly:
            return "audio_only";
    }
    // Reached only for a value outside the enumeration, which then counts as the default mode.
    return "together";
}

std::optional<ExportMode> export_mode_from_name(std::string_view name) {
    for (ExportMode mode : ALL_EXPORT_MODES) {
        if (export_mode_name(mode) == name) return mode;
    }
    return std::nullopt;
}

}  // namespace vantrel
