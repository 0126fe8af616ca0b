/*
 * Answers questions about a job's audio from its settings and probed media alone, without touching
 * a file. The silence check builds on the first function, so a track that is dropped anyway is not
 * measured.
 */
#include "ffmpeg/planning/audio_routing.h"

namespace vantrel {

bool audio_suppressed_regardless_of_silence(const CompressionJob& job) {
    return job.export_mode == ExportMode::Separated || job.mute_audio || job.media.is_image || !job.media.has_audio ||
           job.output_format == OutputFormat::Gif;
}

bool wants_silence_check(const CompressionJob& job) {
    return job.auto_mute_silence && !audio_suppressed_regardless_of_silence(job);
}

bool exports_companion_audio(const CompressionJob& job) {
    const bool separate_mp3 = job.export_mode == ExportMode::Separated || job.export_mode == ExportMode::Both;
    // mute_audio plays no part: a muted video exported as Both still gets its MP3.
    return separate_mp3 && job.output_format != OutputFormat::Gif && job.media.has_audio && !job.media.is_image;
}

}  // namespace vantrel
