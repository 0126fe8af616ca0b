// The files a job writes. Unless the job keeps one, what was written there is
// removed again, so a failed or cancelled job leaves no broken file; a file
// that was there before the job is never touched.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vantrel {

class PendingOutput {
public:
    explicit PendingOutput(std::filesystem::path path);
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    ~PendingOutput();

    const std::filesystem::path& path() const { return path_; }

    // The file is finished and stays.
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    bool existed_before_ = false;
    bool kept_ = false;
};

// The file's size in bytes, 0 when it cannot be read.
std::uint64_t output_size_bytes(const std::filesystem::path& path);

}  // namespace vantrel
