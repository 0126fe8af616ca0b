# Turns one binary file into a C++ source that returns its bytes.
#   cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DFUNCTION=<name> -DHEADER=<its declaration> -P EmbedFile.cmake
# The bytes go into one string literal of escaped characters, 64 per line:
# compilers read that far faster than a list of a few million integers.
file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
string(REPEAT "[0-9a-f]" 128 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
string(REPLACE "\n" "\"\n\"" escaped "${escaped}")
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${input_name}.\n"
"#include \"${HEADER}\"\n"
"\n"
"namespace vantrel {\n"
"namespace {\n"
"const char bytes[] =\n\"${escaped}\";\n"
"}  // namespace\n"
"\n"
"std::span<const unsigned char> ${FUNCTION}() {\n"
"    return {reinterpret_cast<const unsigned char*>(bytes), ${size}};\n"
"}\n"
"\n"
"}  // namespace vantrel\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
