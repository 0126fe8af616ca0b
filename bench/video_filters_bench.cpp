// Building the "-vf" chain runs once per encoding pass; this keeps it cheap
// next to the encode it starts.
#include <benchmark/benchmark.h>

#include "ffmpeg/commands/video_filters.h"

namespace vantrel {
namespace {

// The three cuts ascend, don't overlap and begin after the start of 5.0, so they form an ordinary
// cut list.
CompressionJob job_using_every_step() {
    CompressionJob job;
    job.start = 5.0;
    job.cuts = {{1, 10.0, 12.0}, {2, 30.0, 31.0}, {3, 40.0, 42.5}};
    job.speed = 1.5;
    job.crop = {0.1f, 0.05f, 0.8f, 0.9f};
    job.rotation = 45.0f;
    job.flip_horizontal = true;
    job.flip_vertical = true;
    job.resolution = ResolutionPreset::Scale;
    job.scale = ScaleFactors{0.5f, 0.5f};
    job.hue = 20.0f;
    job.saturation = 400.0f;
    job.brightness = 30.0f;
    job.contrast = 120.0f;
    job.gamma = 90.0f;
    return job;
}

void BM_VideoFiltersDefaultJob(benchmark::State& state) {
    // The job is built once outside the loop, so only the building of the chain is timed;
    // DoNotOptimize keeps the unused result from being dropped.
    const CompressionJob job;
    for (auto _ : state) benchmark::DoNotOptimize(build_video_filters(job, false, 0, false, 0, false));
}
BENCHMARK(BM_VideoFiltersDefaultJob);

void BM_VideoFiltersEveryStep(benchmark::State& state) {
    const auto job = job_using_every_step();
    // Differs from the default benchmark in the job and in the four middle arguments; the last one
    // is false in both.
    for (auto _ : state) benchmark::DoNotOptimize(build_video_filters(job, true, 720, true, 30, false));
}
BENCHMARK(BM_VideoFiltersEveryStep);

}  // namespace
}  // namespace vantrel
