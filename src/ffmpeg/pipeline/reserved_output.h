// A file a job writes in the output folder. Its name is reserved in one step
// when the job chooses it, as an empty file (a further name of a new file
// named after the process, where the file system allows), so that no other
// job, window or program can end up with the same name; FFmpeg writes into a private file
// beside it (".vantrel-{pid}-{n}.part.{extension}", made the same way), which
// takes the reserved name once finished. FFmpeg therefore only ever
// overwrites files this job made. Unless finished, both files are removed
// again, and only while they are still the very files this job made (the
// reservation only while empty): nothing that was there before the job, or
// that another program put there since, is touched.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "ffmpeg/tools/private_temp_folder.h"
#include "platform/owned_files.h"

namespace vantrel {

class ReservedOutput {
public:
    // Reserves the first free candidate of output_path.h for `base` and
    // `extension` in `folder`, the "_out" one included, and makes the file to
    // write into; both are listed in `temp`, so that a later start can remove
    // them when the program is killed. Fails before anything is encoded:
    // "Cannot create the output file {}: {}" with the system's words, or
    // "No free name for {} in {}".
    static std::expected<ReservedOutput, std::string> reserve(const std::filesystem::path& folder,
                                                              std::string_view base, std::string_view extension,
                                                              const PrivateTempFolder& temp);

    ReservedOutput(ReservedOutput&& other) noexcept;
    ReservedOutput& operator=(ReservedOutput&&) = delete;
    ReservedOutput(const ReservedOutput&) = delete;
    ReservedOutput& operator=(const ReservedOutput&) = delete;
    ~ReservedOutput();

    // The name the finished file gets.
    const std::filesystem::path& final_path() const { return final_path_; }
    // Where FFmpeg writes until then.
    const std::filesystem::path& writing_path() const { return writing_path_; }

    // The written file takes the reserved name and stays. Fails, leaving the
    // clean-up to the destructor, when the reservation is no longer this
    // job's file: "Cannot put the output in place: {}".
    std::expected<void, std::string> finish();

private:
    ReservedOutput() = default;

    std::filesystem::path final_path_;
    FileIdentity reservation_;
    std::filesystem::path writing_path_;
    FileIdentity writing_;
    bool finished_ = false;
};

// The file's size in bytes, 0 when it cannot be read.
std::uint64_t output_size_bytes(const std::filesystem::path& path);

}  // namespace vantrel
