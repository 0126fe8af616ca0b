// What tells whether a file is still the one that was described: its size
// and the time it was last written, as the file system reports them.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vantrel {

struct FileStamp {
    std::uint64_t size_bytes = 0;
    std::filesystem::file_time_type modified{};
    bool known = false;  // the file system answered for both

    bool operator==(const FileStamp&) const = default;
};

// The stamp of `path` now; not known when the file cannot be asked.
FileStamp read_file_stamp(const std::filesystem::path& path);

// Whether the file at `path` no longer carries a known `stamp`: it was
// written, replaced or cannot be asked any more. An unknown stamp says
// nothing, so nothing counts as changed.
bool file_changed_since(const std::filesystem::path& path, const FileStamp& stamp);

}  // namespace vantrel
