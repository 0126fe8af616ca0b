// Where a job's audio goes: into the video output, into a separate MP3, or
// nowhere.
#pragma once

#include "ffmpeg/job/compression_job.h"

namespace vantrel {

// The video output gets no audio track whatever the track sounds like:
// separated export, muted, a still image, an input without audio, or GIF
// output.
bool audio_suppressed_regardless_of_silence(const CompressionJob& job);

// Whether the track must be checked for silence before encoding: only when
// silent tracks are to be dropped and nothing else drops it already.
bool wants_silence_check(const CompressionJob& job);

// Separated and Both exports write the audio to a companion MP3 beside a
// video output, when the input has audio and is not a still image. A GIF
// output comes alone.
bool exports_companion_audio(const CompressionJob& job);

}  // namespace vantrel
