#include "ffmpeg/pipeline/reserved_output.h"

#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "ffmpeg/pipeline/output_path.h"
#include "platform/system_queries.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Private file names tried before giving up; more jobs than this at once in
// one folder and one process do not happen.
constexpr int MAX_OWN_FILES = 1000;

std::string creation_error(const fs::path& file, const std::string& reason) {
    return fmt::format("Cannot create the output file {}: {}", path_to_utf8(file), reason);
}

struct OwnFile {
    fs::path path;
    FileIdentity identity;
};

// A new empty file in `folder` named ".vantrel-{pid}-{n}.part.{extension}";
// fails with the system's words.
std::expected<OwnFile, std::string> create_own_file(const fs::path& folder, std::string_view extension) {
    const std::string prefix = own_file_prefix(current_process_id());
    for (int number = 1; number <= MAX_OWN_FILES; ++number) {
        const fs::path candidate = folder / fmt::format("{}{}.part.{}", prefix, number, extension);
        const auto made = create_new_file(candidate);
        if (made) return OwnFile{candidate, *made};
        if (!made.error().exists) return std::unexpected(made.error().text);
    }
    return std::unexpected(std::string("too many unfinished outputs"));
}

// Takes `candidate` as a further name of the empty `own` file, or, on a file
// system without further names, as a new empty file.
std::expected<FileIdentity, CreateFileError> take_name(const OwnFile& own, const fs::path& candidate) {
    const auto named = add_new_name(own.path, candidate);
    if (named) return own.identity;
    if (!named.error().unsupported) return std::unexpected(named.error());
    return create_new_file(candidate);
}

// Removes `file` when it is still the one with `identity`, and, with
// `only_empty`, still empty.
void remove_own_file(const fs::path& file, const FileIdentity& identity, bool only_empty) {
    if (file.empty() || file_identity(file) != identity) return;
    std::error_code error;
    if (only_empty && fs::file_size(file, error) != 0) return;
    fs::remove(file, error);
}

}  // namespace

std::expected<ReservedOutput, std::string> ReservedOutput::reserve(const fs::path& folder, std::string_view base,
                                                                   std::string_view extension,
                                                                   const PrivateTempFolder& temp) {
    // Listed first: whenever the run is killed from here on, the next start
    // finds in the folder what it made there.
    temp.note_output_folder(folder);
    // The name is taken as a further name of a new file whose own name holds
    // the process id, so that even unlisted it is known as this run's.
    const std::string cleaned = clean_output_base(base);
    const auto marker = create_own_file(folder, extension);
    if (!marker)
        return std::unexpected(
            creation_error(folder / path_from_utf8(candidate_name(cleaned, extension, 0)), marker.error()));

    ReservedOutput output;
    std::optional<std::string> failure;
    for (int number = 0; number <= LAST_NUMBERED_CANDIDATE + 1 && output.final_path_.empty() && !failure; ++number) {
        const fs::path candidate = folder / path_from_utf8(candidate_name(cleaned, extension, number));
        const auto taken = take_name(*marker, candidate);
        if (!taken && !taken.error().exists) failure = creation_error(candidate, taken.error().text);
        if (!taken) continue;
        output.final_path_ = candidate;
        output.reservation_ = *taken;
        temp.note_output_file(OutputFileKind::Reservation, candidate, *taken);
    }
    std::error_code ignored;
    fs::remove(marker->path, ignored);
    if (failure) return std::unexpected(std::move(*failure));
    if (output.final_path_.empty())
        return std::unexpected(fmt::format("No free name for {}.{} in {}", cleaned, extension, path_to_utf8(folder)));

    const auto writing = create_own_file(folder, extension);
    if (!writing) return std::unexpected(creation_error(output.final_path_, writing.error()));
    output.writing_path_ = writing->path;
    output.writing_ = writing->identity;
    temp.note_output_file(OutputFileKind::Partial, writing->path, writing->identity);
    return output;
}

ReservedOutput::ReservedOutput(ReservedOutput&& other) noexcept
    : final_path_(std::exchange(other.final_path_, {})),
      reservation_(other.reservation_),
      writing_path_(std::exchange(other.writing_path_, {})),
      writing_(other.writing_),
      finished_(other.finished_) {}

ReservedOutput::~ReservedOutput() {
    if (finished_) return;
    remove_own_file(writing_path_, writing_, false);
    remove_own_file(final_path_, reservation_, true);
}

std::expected<void, std::string> ReservedOutput::finish() {
    if (file_identity(final_path_) != reservation_)
        return std::unexpected(
            fmt::format("Cannot put the output in place: {} was replaced meanwhile", path_to_utf8(final_path_)));
    std::error_code error;
    fs::rename(writing_path_, final_path_, error);
    if (error) return std::unexpected(fmt::format("Cannot put the output in place: {}", error.message()));
    finished_ = true;
    return {};
}

std::uint64_t output_size_bytes(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

}  // namespace vantrel
