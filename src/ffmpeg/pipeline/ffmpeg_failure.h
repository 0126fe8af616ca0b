// Why an FFmpeg run failed, in words a user can act on. FFmpeg says what
// went wrong once, often long before its closing statistics, so every line
// of its standard error is read for the signs of a known cause.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The causes a user can act on, weightiest first: a full disk explains a
// later failure to close the file, not the other way round.
enum class FailureCause { DiskFull, ReadOnlyDisk, NoPermission, InputVanished, MissingEncoder, Undecodable };

struct FailureSign {
    FailureCause cause;
    std::string line;  // FFmpeg's line that showed it

    bool operator==(const FailureSign&) const = default;
};

// Collects the weightiest sign among the lines it is given.
class FailureSigns {
public:
    void add(std::string_view line);
    const std::optional<FailureSign>& weightiest() const { return weightiest_; }

private:
    std::optional<FailureSign> weightiest_;
};

// The first line of the error text for `sign` in a run of FFmpeg with
// `args`, naming the folder or the encoder concerned. For a full disk the
// folder is the written folder (the output's, or the two-pass log's) with
// the least free space.
std::string failure_reason(const FailureSign& sign, const std::vector<std::string>& args);

}  // namespace vantrel
