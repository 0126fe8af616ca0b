/*
 * Gives a job or probe its own temporary folder and clears up after runs that were killed. While a
 * job works, records of what it makes elsewhere are appended to a list inside the folder. The
 * destructor deletes the folder with its list, so a list found later belongs to a run that is
 * still going or never got that far. The clean-up takes the process id from the folder's name and,
 * when that process is gone, works through the list before it deletes the folder.
 */
#include "ffmpeg/tools/private_temp_folder.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view FOLDER_PREFIX = "vantrel-";
// Has to match the number of characters create_private_folder puts after the prefix: owner_of
// passes over a name with any other length, and its folder would then stay for good.
constexpr std::size_t RANDOM_ENDING = 6;
// One record per output folder or file, each ended by a NUL byte, as no path
// holds one: "F" and the folder, or the file's kind letter, device, index and
// path, separated by blanks.
constexpr std::string_view OUTPUT_LIST = "outputs";
constexpr char FOLDER_LETTER = 'F';

// remove_listed compares records with these same letters, so they must stay distinct from each
// other and from FOLDER_LETTER.
char kind_letter(OutputFileKind kind) { return kind == OutputFileKind::Reservation ? 'R' : 'P'; }

void append_record(const fs::path& folder, const std::string& record) {
    // Opened and closed again for each record, so nothing waits in a buffer of this process when
    // it is killed later.
    std::ofstream list(folder / OUTPUT_LIST, std::ios::binary | std::ios::app);
    list << record << '\0';
}

// The process id in a name "vantrel-{pid}-XXXXXX"; none for any other name.
std::optional<ProcessId> owner_of(std::string_view name) {
    if (!name.starts_with(FOLDER_PREFIX)) return std::nullopt;
    name.remove_prefix(FOLDER_PREFIX.size());
    const auto dash = name.find('-');
    // For "vantrel-4711-aB3xYz" the rest is "4711-aB3xYz": the dash is at 4, and 11 - 4 - 1 leaves
    // the 6 characters wanted.
    if (dash == std::string_view::npos || name.size() - dash - 1 != RANDOM_ENDING) return std::nullopt;
    ProcessId id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, id);
    if (error != std::errc() || end != name.data() + dash || id <= 0) return std::nullopt;
    return id;
}

// Takes a number and the one blank after it off the front: "12 345 /out/a" gives 12 and leaves
// "345 /out/a". On failure `text` is left as it was.
std::optional<std::uint64_t> read_number(std::string_view& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ') return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return value;
}

// Removes, in `folder`, the files named after `owner` and the empty further
// names of those files.
void remove_named_files(const fs::path& folder, ProcessId owner) {
    const std::string prefix = own_file_prefix(owner);
    std::vector<fs::path> own;
    std::vector<FileIdentity> made;
    std::vector<fs::path> others;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (!path_text(entry.path().filename()).starts_with(prefix)) {
            others.push_back(entry.path());
        } else {
            own.push_back(entry.path());
            if (const auto identity = file_identity(entry.path())) made.push_back(*identity);
        }
    }
    // A second pass, because a further name may be listed before the file it belongs to. These
    // names go before the run's own files: if this clean-up is itself interrupted, the own files
    // are still there to recognise the rest by.
    for (const fs::path& other : others) {
        const auto identity = file_identity(other);
        // When the size cannot be read, file_size returns its largest value, not 0, so the file
        // stays.
        if (identity && std::ranges::find(made, *identity) != made.end() && fs::file_size(other, error) == 0)
            fs::remove(other, error);
    }
    for (const fs::path& file : own) fs::remove(file, error);
}

// Removes what one record of `owner`'s run stands for, when it is still what
// that run made.
void remove_listed(std::string_view record, ProcessId owner) {
    if (record.size() < 2 || record[1] != ' ') return;
    const char kind = record[0];
    record.remove_prefix(2);
    if (kind == FOLDER_LETTER) {
        remove_named_files(path_from_utf8(record), owner);
        return;
    }
    // The path comes last and takes the whole remainder, so blanks inside it do no harm.
    const auto device = read_number(record);
    const auto index = device ? read_number(record) : std::nullopt;
    if (!index || record.empty()) return;
    const fs::path file = path_from_utf8(record);
    // A path that no longer exists has no identity and compares unequal too, so a missing file and
    // a different file under the old name both end here.
    if (file_identity(file) != FileIdentity{*device, *index}) return;
    std::error_code error;
    if (kind == kind_letter(OutputFileKind::Reservation) && fs::file_size(file, error) != 0) return;
    if (kind == kind_letter(OutputFileKind::Reservation) || kind == kind_letter(OutputFileKind::Partial))
        fs::remove(file, error);
}

void remove_listed_files(const fs::path& folder, ProcessId owner) {
    std::ifstream list(folder / OUTPUT_LIST, std::ios::binary);
    const std::string records{std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>()};
    std::string_view rest = records;
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        if (end == std::string_view::npos) break;  // cut short as the run was killed
        remove_listed(rest.substr(0, end), owner);
        rest.remove_prefix(end + 1);
    }
}

}  // namespace

// The closing dash keeps process 12 from matching the files of process 123.
std::string own_file_prefix(ProcessId process) { return fmt::format(".vantrel-{}-", process); }

fs::path system_temp_folder() {
    std::error_code error;
    auto folder = fs::temp_directory_path(error);
    return error ? fs::path(".") : folder;
}

std::expected<PrivateTempFolder, std::string> PrivateTempFolder::create() {
    auto folder = create_private_folder(system_temp_folder(),
                                        fmt::format("{}{}-", FOLDER_PREFIX, current_process_id()));
    if (!folder) return std::unexpected(fmt::format("Cannot create a temporary folder: {}", folder.error()));
    return PrivateTempFolder(std::move(*folder));
}

PrivateTempFolder::PrivateTempFolder(PrivateTempFolder&& other) noexcept : path_(std::move(other.path_)) {
    // A moved-from path may hold anything; the empty path is what tells the destructor that the
    // folder now belongs to another object.
    other.path_.clear();
}

PrivateTempFolder::~PrivateTempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void PrivateTempFolder::note_output_folder(const fs::path& folder) const {
    append_record(path_, fmt::format("{} ", FOLDER_LETTER) + path_text(folder));
}

void PrivateTempFolder::note_output_file(OutputFileKind kind, const fs::path& file,
                                         const FileIdentity& identity) const {
    append_record(path_, fmt::format("{} {} {} ", kind_letter(kind), identity.device, identity.index) + path_text(file));
}

void remove_abandoned_temp_folders() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(system_temp_folder(), error)) {
        // A folder of another user cannot be read; only this user's own are taken.
        const auto owner = owner_of(path_text(entry.path().filename()));
        if (!owner || *owner == current_process_id() || process_running(*owner) || !is_private_folder(entry.path()))
            continue;
        // Must come before the folder is removed, since the list is inside it.
        remove_listed_files(entry.path(), *owner);
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace vantrel
