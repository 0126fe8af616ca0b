// Turning bytes that should be UTF-8 (file names, tool output) into text that
// is valid UTF-8 for display and JSON reading.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

// Copies `bytes`, replacing each maximal ill-formed subsequence with U+FFFD.
// Valid input comes back unchanged.
std::string to_valid_utf8(std::string_view bytes);

// A path as display text; the path itself stays exact elsewhere. Linux
// names are bytes, Windows names UTF-16 units: what is not valid in either
// (stray bytes, unpaired surrogates) shows as U+FFFD.
std::string path_to_utf8(const std::filesystem::path& path);

// A name in UTF-8 as a path, on Windows too (where the narrow constructor of
// std::filesystem::path takes the system's code page, not UTF-8). Ill-formed
// UTF-8 stays byte-exact on Linux and becomes U+FFFD on Windows.
std::filesystem::path path_from_utf8(std::string_view text);

// A path as text that path_from_utf8 turns back into the same path, for
// files the program writes its own paths into: Linux's bytes as they are,
// Windows's UTF-16 as UTF-8 (an unpaired surrogate, which no name in any
// script holds, as U+FFFD). Unlike path::string() it never throws.
std::string path_text(const std::filesystem::path& path);

// UTF-16 text as UTF-8, each unpaired surrogate read as U+FFFD.
std::string utf16_to_utf8(std::u16string_view units);

// UTF-8 text as UTF-16, each ill-formed subsequence read as U+FFFD.
std::u16string utf8_to_utf16(std::string_view bytes);

// Whether `bytes` is well-formed UTF-8 throughout.
bool is_valid_utf8(std::string_view bytes);

// The code points of `bytes`, each ill-formed subsequence read as U+FFFD.
std::u32string utf8_to_code_points(std::string_view bytes);

// The UTF-8 encoding of `code_points`; surrogates and values above U+10FFFF
// are written as U+FFFD.
std::string code_points_to_utf8(std::u32string_view code_points);

// Unicode white space (the White_Space property): tab to carriage return,
// blank, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
bool is_white_space(char32_t code_point);

// `text` without Unicode white space at either end. Ill-formed bytes are no
// white space and are kept.
std::string_view trim_white_space(std::string_view text);

}  // namespace vantrel
