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

// The numbered candidates end at "{base} (9999).{extension}".
inline constexpr int LAST_NUMBERED_CANDIDATE = 9999;

// Candidate `number` for an output named `cleaned_base` (clean_output_base):
// 0 gives "{base}.{extension}", 1 to 9999 "{base} (n).{extension}", beyond
// that "{base}_out.{extension}". The base is cut, on a character boundary,
// so that the whole name fits in 255 bytes; short parts in parentheses that
// end the base, as in "clip (1) (audio)", are kept and the text before them
// is cut.
std::string candidate_name(std::string_view cleaned_base, std::string_view extension, int number);

// The first candidate in `folder` with the base cleaned that nothing is
// named after yet; when all are taken, the "_out" one unchecked. Creates
// nothing: a job reserves its name (reserved_output.h).
std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view base,
                                  std::string_view extension);

// The base of the companion MP3 of a video named `base`: "{base} (audio)".
std::string companion_audio_base(std::string_view base);

// The companion MP3 of a video named `base`: "{base} (audio).mp3", numbered
// like any output.
std::filesystem::path companion_audio_path(const std::filesystem::path& folder, std::string_view base);

}  // namespace vantrel
