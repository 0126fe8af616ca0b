/*
 * Turns what a failed FFmpeg run printed into one sentence for the user. FailureSigns::add takes
 * the output line by line and keeps the weightiest line it recognises; failure_reason then
 * combines that line with the run's own arguments, which tell a failed read from a failed write
 * and supply the folder to name.
 */
#include "ffmpeg/pipeline/ffmpeg_failure.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "platform/system_queries.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

struct Sign {
    FailureCause cause;
    std::string_view text;
};

// FFmpeg's own words (the system's error texts among them), weightiest first.
constexpr std::array SIGNS{
    Sign{FailureCause::DiskFull, "No space left on device"},
    Sign{FailureCause::ReadOnlyDisk, "Read-only file system"},
    Sign{FailureCause::NoPermission, "Permission denied"},
    Sign{FailureCause::InputVanished, "No such file or directory"},
    Sign{FailureCause::MissingEncoder, "Unknown encoder '"},
    Sign{FailureCause::Undecodable, "Invalid data found when processing input"},
    Sign{FailureCause::Undecodable, "Decoder (codec"},
};

// Table order decides, not the position in the line: the first entry found anywhere in it wins.
// The match is case-sensitive.
std::optional<FailureCause> cause_in(std::string_view line) {
    for (const Sign& sign : SIGNS)
        if (line.find(sign.text) != std::string_view::npos) return sign.cause;
    return std::nullopt;
}

// The files a run reads ("-i") and writes (the last argument, and the
// two-pass log beside its prefix).
struct RunFiles {
    // Kept exactly as passed to FFmpeg, because mentions_input searches for this text in its
    // messages.
    std::vector<std::string> inputs;
    // The output's folder comes first when there is one; output_folder_text names the front entry.
    std::vector<std::filesystem::path> written_folders;
};

RunFiles run_files(const std::vector<std::string>& args) {
    RunFiles files;
    // Stopping one short keeps args[i + 1] valid, and an empty list skips the loop.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "-i") files.inputs.push_back(args[i + 1]);
        if (args[i] == "-passlogfile") files.written_folders.push_back(path_from_utf8(args[i + 1]).parent_path());
    }
    // A run that writes to the null device has no output folder, which leaves only that of its
    // two-pass log.
    if (!args.empty() && args.back() != NULL_DEVICE && !args.back().starts_with('-'))
        files.written_folders.insert(files.written_folders.begin(), path_from_utf8(args.back()).parent_path());
    return files;
}

// Needs at least one folder. Those whose free space is unknown are passed over; if that is all of
// them, the first is returned.
std::filesystem::path fullest_folder(const std::vector<std::filesystem::path>& folders) {
    std::filesystem::path fullest = folders.front();
    std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
    for (const auto& folder : folders) {
        const auto free = free_space_bytes(folder);
        if (free && *free < least) {
            least = *free;
            fullest = folder;
        }
    }
    return fullest;
}

bool mentions_input(const FailureSign& sign, const RunFiles& files) {
    return std::ranges::any_of(files.inputs, [&](const std::string& input) {
        return sign.line.find(input) != std::string::npos;
    });
}

std::string output_folder_text(const RunFiles& files) {
    return files.written_folders.empty() ? std::string("the output folder") : path_to_utf8(files.written_folders.front());
}

// The line must contain the start text, as cause_in has ensured through the same words in SIGNS;
// change both together. "Unknown encoder 'libx265'" gives libx265.
std::string missing_encoder_reason(std::string_view line) {
    constexpr std::string_view start = "Unknown encoder '";
    const auto name_start = line.find(start) + start.size();
    const auto name = line.substr(name_start, line.find('\'', name_start) - name_start);
    return fmt::format("This FFmpeg has no {} encoder: choose another codec, or use an FFmpeg built with it.", name);
}

}  // namespace

void FailureSigns::add(std::string_view line) {
    const auto cause = cause_in(line);
    if (!cause) return;
    // A lower enum value weighs more, so the order of FailureCause matters here. On a tie the
    // earlier line stays.
    if (weightiest_ && weightiest_->cause <= *cause) return;
    weightiest_ = FailureSign{*cause, std::string(line)};
}

std::string failure_reason(const FailureSign& sign, const std::vector<std::string>& args) {
    const RunFiles files = run_files(args);
    switch (sign.cause) {
        case FailureCause::DiskFull:
            // fullest_folder must not get an empty list.
            if (files.written_folders.empty()) return "The disk is full.";
            return fmt::format("The disk is full: no space left in {}.", path_to_utf8(fullest_folder(files.written_folders)));
        case FailureCause::ReadOnlyDisk:
            return fmt::format("{} is on a read-only disk: choose another output folder.", output_folder_text(files));
        case FailureCause::NoPermission:
            // The system's words are the same for reading and writing; only the input's path in
            // the line tells them apart.
            if (mentions_input(sign, files)) return "No permission to read the input file.";
            return fmt::format("No permission to write in {}.", output_folder_text(files));
        case FailureCause::InputVanished:
            if (mentions_input(sign, files)) return "The input file is no longer there: it was moved or deleted.";
            return "A file FFmpeg needed is no longer there: it was moved or deleted.";
        case FailureCause::MissingEncoder: return missing_encoder_reason(sign.line);
        case FailureCause::Undecodable:
            return "FFmpeg cannot decode the input: the file is damaged or in a format this FFmpeg does not read.";
    }
    // Reached only by a cause without a case above; the reason is then empty.
    return {};
}

}  // namespace vantrel
