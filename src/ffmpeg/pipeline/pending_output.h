// A file a job is about to write. Unless the job keeps it, what was written
// there is removed again, so a failed or cancelled job leaves no broken file;
// a file that was there before the job is never touched.
#pragma once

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

}  // namespace vantrel
