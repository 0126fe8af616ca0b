// Where a job writes a result: a name any file system accepts, in the output
// folder, that never replaces a file already there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// `base` as a file name without extension: control characters (U+0000..U+001F,
// U+007F..U+009F) dropped; " * / : < > ? \ | each replaced by "_"; white space
// and dots trimmed from both ends; at most 160 characters; "compressed" when
// nothing (or only "." or "..") is left; "_" put before a name whose part
// before the first dot is a reserved device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, any case). Bytes that are not UTF-8 count as U+FFFD.
std::string clean_output_base(std::string_view base);

// "{base}.{extension}" in `folder` with the base cleaned; when something by
// that name exists, "{base} (n).{extension}" with the first free n of
// 1..9999; when all are taken, "{base}_out.{extension}" unchecked. Creates
// nothing.
std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view base,
                                  std::string_view extension);

// The companion MP3 of a video named `base`: "{base} (audio).mp3", numbered
// like any output.
std::filesystem::path companion_audio_path(const std::filesystem::path& folder, std::string_view base);

}  // namespace vantrel
