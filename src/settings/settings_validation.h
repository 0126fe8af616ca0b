// What is wrong with the current settings for the loaded input: blocking
// errors, remarks, and a note on how a size target will be spent. The window
// asks every frame, so the answer is kept until one of its inputs changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ffmpeg/probing/media_info.h"
#include "settings/compression_settings.h"
#include "settings/ui_settings.h"

namespace vantrel {

struct ValidationResult {
    std::vector<std::string> errors;    // block the start, in rule order
    std::vector<std::string> warnings;  // in rule order
    std::optional<std::string> planner_note;  // only with a size target and an input

    bool operator==(const ValidationResult&) const = default;
};

// Checks the settings against `media`, the loaded input. Without an input
// there is nothing to check: no messages and no note. An input whose probe
// found no media stream gives only the error that says so. An empty output
// name is fine: it stands for the derived name.
ValidationResult compute_validation(const CompressionSettings& settings, const VisibleSettings& visible,
                                    const std::optional<MediaInfo>& media);

// The last validation as the window keeps it.
struct ValidationState {
    std::vector<std::string> validation_errors;
    std::vector<std::string> validation_warnings;
    std::optional<std::string> planner_note;
    std::uint64_t validation_fingerprint = 0;  // of the inputs last checked; 0 = never
};

// A fingerprint of every value the checks read; never 0.
std::uint64_t validation_fingerprint(const CompressionSettings& settings, const VisibleSettings& visible,
                                     const std::optional<MediaInfo>& media);

// Brings `state` up to date. When nothing the checks read has changed since the
// last call, this only hashes the inputs: no check runs and nothing is allocated.
void validate_settings(ValidationState& state, const CompressionSettings& settings, const VisibleSettings& visible,
                       const std::optional<MediaInfo>& media);

}  // namespace vantrel
