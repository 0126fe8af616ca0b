#include "ffmpeg/pipeline/reserved_output.h"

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
constexpr int MAX_WRITING_FILES = 1000;

std::string creation_error(const fs::path& file, const std::string& reason) {
    return fmt::format("Cannot create the output file {}: {}", path_to_utf8(file), reason);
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
    ReservedOutput output;
    const std::string cleaned = clean_output_base(base);
    for (int number = 0; number <= LAST_NUMBERED_CANDIDATE + 1 && output.final_path_.empty(); ++number) {
        const fs::path candidate = folder / path_from_utf8(candidate_name(cleaned, extension, number));
        const auto made = create_new_file(candidate);
        if (!made && !made.error().exists) return std::unexpected(creation_error(candidate, made.error().text));
        if (!made) continue;
        output.final_path_ = candidate;
        output.reservation_ = *made;
        temp.note_output_file(OutputFileKind::Reservation, candidate, *made);
    }
    if (output.final_path_.empty())
        return std::unexpected(fmt::format("No free name for {}.{} in {}", cleaned, extension, path_to_utf8(folder)));

    for (int number = 1; number <= MAX_WRITING_FILES; ++number) {
        const fs::path candidate =
            folder / fmt::format(".vantrel-{}-{}.part.{}", current_process_id(), number, extension);
        const auto made = create_new_file(candidate);
        if (!made && !made.error().exists) return std::unexpected(creation_error(candidate, made.error().text));
        if (!made) continue;
        output.writing_path_ = candidate;
        output.writing_ = *made;
        temp.note_output_file(OutputFileKind::Partial, candidate, *made);
        return output;
    }
    return std::unexpected(creation_error(folder, "too many unfinished outputs"));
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
