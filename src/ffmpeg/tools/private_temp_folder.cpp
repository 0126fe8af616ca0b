#include "ffmpeg/tools/private_temp_folder.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "platform/system_queries.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view FOLDER_PREFIX = "vantrel-";
constexpr std::size_t RANDOM_ENDING = 6;
// One record per file, each ended by a NUL byte, as no path holds one:
// kind letter, device, index and path, separated by blanks.
constexpr std::string_view OUTPUT_LIST = "outputs";

char kind_letter(OutputFileKind kind) { return kind == OutputFileKind::Reservation ? 'R' : 'P'; }

// The process id in a name "vantrel-{pid}-XXXXXX"; none for any other name.
std::optional<ProcessId> owner_of(std::string_view name) {
    if (!name.starts_with(FOLDER_PREFIX)) return std::nullopt;
    name.remove_prefix(FOLDER_PREFIX.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != RANDOM_ENDING) return std::nullopt;
    ProcessId id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, id);
    if (error != std::errc() || end != name.data() + dash || id <= 0) return std::nullopt;
    return id;
}

std::optional<std::uint64_t> read_number(std::string_view& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != ' ') return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return value;
}

// Removes the file of one record when it is still the one that was made.
void remove_listed_file(std::string_view record) {
    if (record.size() < 2 || record[1] != ' ') return;
    const char kind = record[0];
    record.remove_prefix(2);
    const auto device = read_number(record);
    const auto index = device ? read_number(record) : std::nullopt;
    if (!index || record.empty()) return;
    const fs::path file(std::string{record});
    if (file_identity(file) != FileIdentity{*device, *index}) return;
    std::error_code error;
    if (kind == kind_letter(OutputFileKind::Reservation) && fs::file_size(file, error) != 0) return;
    if (kind == kind_letter(OutputFileKind::Reservation) || kind == kind_letter(OutputFileKind::Partial))
        fs::remove(file, error);
}

void remove_listed_files(const fs::path& folder) {
    std::ifstream list(folder / OUTPUT_LIST, std::ios::binary);
    const std::string records{std::istreambuf_iterator<char>(list), std::istreambuf_iterator<char>()};
    std::string_view rest = records;
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        if (end == std::string_view::npos) break;  // cut short as the run was killed
        remove_listed_file(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
}

// A folder this user made: one of another user, open to nobody else, cannot
// be read, and the folders this program makes are open to their owner only.
bool private_folder(const fs::directory_entry& entry) {
    std::error_code error;
    const fs::file_status status = entry.symlink_status(error);
    if (error || !fs::is_directory(status)) return false;
    return (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

}  // namespace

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
    other.path_.clear();
}

PrivateTempFolder::~PrivateTempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void PrivateTempFolder::note_output_file(OutputFileKind kind, const fs::path& file,
                                         const FileIdentity& identity) const {
    std::ofstream list(path_ / OUTPUT_LIST, std::ios::binary | std::ios::app);
    list << fmt::format("{} {} {} ", kind_letter(kind), identity.device, identity.index) << file.string() << '\0';
}

void remove_abandoned_temp_folders() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(system_temp_folder(), error)) {
        const auto owner = owner_of(entry.path().filename().string());
        if (!owner || *owner == current_process_id() || process_running(*owner) || !private_folder(entry)) continue;
        remove_listed_files(entry.path());
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace vantrel
