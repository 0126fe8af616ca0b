// What an FFmpeg build understands of the command lines the program writes.
// The commands are written for current FFmpeg (5.1 and later); a user may
// drop in an older ffmpeg.exe, whose equivalents are used instead where one
// exists, and which is refused with a clear message before any encode where
// none does.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cancel_flag.h"

namespace vantrel {

struct FfmpegDialect {
    bool fps_mode = true;   // "-fps_mode" (FFmpeg 5.1); before it "-vsync"
    bool vsync = true;      // "-vsync", the older spelling of the same
    bool progress = true;   // "-progress" (FFmpeg 2.0)
    bool asoftclip = true;  // the "asoftclip" filter (FFmpeg 4.2)
    bool aeval = true;      // the "aeval" filter (FFmpeg 2.8), which can clip the same way

    bool operator==(const FfmpegDialect&) const = default;
};

// The dialect from FFmpeg's own listings: `options` is what
// "ffmpeg -hide_banner -h long" prints, `filters` what "-filters" prints.
FfmpegDialect dialect_from_listings(std::string_view options, std::string_view filters);

// Asks the FFmpeg at `ffmpeg` for its listings (two short runs side by side
// with a time limit, ended on cancel) once per path while the program runs;
// a caller that comes while they run waits for their answer, or until its
// own cancel flag is raised. When it cannot tell, the current dialect is
// assumed, and the runs themselves show what is wrong; such an answer is
// not kept, so the next caller asks again.
FfmpegDialect ffmpeg_dialect(const std::filesystem::path& ffmpeg, const CancelFlag& cancel_flag);

// Why this FFmpeg cannot run the program's commands at all, in words for the
// error banner; none when it can.
std::optional<std::string> unsupported_ffmpeg(const FfmpegDialect& dialect);

// `args` in the dialect's words: "-fps_mode" becomes "-vsync", and the hard
// clip "asoftclip=type=hard" in an "-af" chain the same clip through "aeval".
std::vector<std::string> in_dialect(std::vector<std::string> args, const FfmpegDialect& dialect);

}  // namespace vantrel
