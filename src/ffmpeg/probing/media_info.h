// What is known about the current input file. Everything downstream (planning,
// filters, preview aspect, views) reads this and nothing else about the input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "ffmpeg/probing/file_stamp.h"

namespace vantrel {

// The frame rates the program works with, probed or chosen.
inline constexpr std::uint32_t MIN_FRAME_RATE = 1;
inline constexpr std::uint32_t MAX_FRAME_RATE = 240;

struct MediaInfo {
    std::filesystem::path path;   // the input as the user gave it
    std::string file_name;        // last component, invalid UTF-8 replaced by U+FFFD
    std::string video_codec;      // codec_name of the chosen video stream
    std::string audio_codec;      // codec_name of the first audio stream that has one
    std::uint64_t size_bytes = 0;
    double duration_secs = 0.0;   // 0 when unknown
    double fps = 30.0;            // 1..240 once probed
    double bitrate_kbps = 0.0;    // overall, 1 kbit = 1000 bits; 0 when unknown
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool has_audio = false;
    bool is_image = false;        // png, jpg, jpeg, bmp, webp
    bool is_gif = false;
    // ffprobe read the file and found no video, image or audio stream in it
    // (not set when ffprobe is missing, timed out or failed).
    bool unreadable = false;
    // The file as it was when described; a job compares it with the file it
    // is about to read, so it never plans with a description of older content.
    FileStamp stamp;

    bool operator==(const MediaInfo&) const = default;
};

}  // namespace vantrel
