// Validation runs on every frame of the interface thread. The common frame,
// where nothing changed, must cost only the fingerprint; a change costs a job
// build, the bitrate plan and the checks.
#include <benchmark/benchmark.h>

#include <optional>

#include "settings/settings_validation.h"

namespace vantrel {
namespace {

// A two-minute 1080p clip with a few cuts, a custom name, a size target and a
// chosen audio bitrate: every check and the planner note have work to do.
struct Inputs {
    CompressionSettings settings;
    VisibleSettings visible;
    std::optional<MediaInfo> media;

    Inputs() {
        MediaInfo clip;
        clip.path = "/home/someone/Videos/Holiday in the mountains, day 3.mp4";
        clip.file_name = "Holiday in the mountains, day 3.mp4";
        clip.size_bytes = 300ULL * 1048576;
        clip.duration_secs = 120.0;
        clip.fps = 29.97;
        clip.bitrate_kbps = 20000.0;
        clip.width = 1920;
        clip.height = 1080;
        clip.has_audio = true;
        media = clip;

        settings.trim_in = 2.0;
        settings.trim_out = 118.0;
        settings.cuts = {{1, 10.0, 12.0}, {2, 30.0, 31.5}, {3, 60.0, 64.0}};
        settings.output_name_text = "holiday day 3 small";
        settings.resolution = ResolutionPreset::P720;
        settings.fps = FpsPreset::Custom;
        settings.custom_fps_text = "48";
        settings.manual_bitrate_text = "";
        settings.audio_bitrate_kbps = 128;
        settings.rotation = 90.0f;
    }
};

void BM_ValidateUnchanged(benchmark::State& state) {
    const Inputs inputs;
    ValidationState validation;
    validate_settings(validation, inputs.settings, inputs.visible, inputs.media);
    for (auto _ : state) {
        validate_settings(validation, inputs.settings, inputs.visible, inputs.media);
        benchmark::DoNotOptimize(validation.validation_fingerprint);
    }
}
BENCHMARK(BM_ValidateUnchanged);

// A cut moves every frame, as while dragging its edge on the timeline.
void BM_ValidateAfterChange(benchmark::State& state) {
    Inputs inputs;
    ValidationState validation;
    double edge = 64.0;
    for (auto _ : state) {
        edge = edge < 70.0 ? edge + 0.01 : 64.0;
        inputs.settings.cuts.back().end = edge;
        validate_settings(validation, inputs.settings, inputs.visible, inputs.media);
        benchmark::DoNotOptimize(validation.planner_note);
    }
}
BENCHMARK(BM_ValidateAfterChange);

void BM_ComputeValidation(benchmark::State& state) {
    const Inputs inputs;
    for (auto _ : state) {
        ValidationResult result = compute_validation(inputs.settings, inputs.visible, inputs.media);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ComputeValidation);

}  // namespace
}  // namespace vantrel
