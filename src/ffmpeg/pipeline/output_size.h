// The size of a written output.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vantrel {

inline constexpr double BYTES_PER_MEGABYTE = 1048576.0;

// The file's size in bytes, 0 when it cannot be read.
std::uint64_t output_size_bytes(const std::filesystem::path& path);

}  // namespace vantrel
