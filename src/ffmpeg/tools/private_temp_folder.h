// A temporary folder of the program's own for one job or one probe, in the
// system's temporary folder and named after the process: "vantrel-{pid}-"
// and six random characters, open to this user only. Everything in it goes
// with it. It also lists the output folders a job writes in and the files it
// made there, so that after the program was killed outright the next start
// removes what the killed run left unfinished.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "platform/owned_files.h"
#include "platform/system_queries.h"

namespace vantrel {

// The system's temporary folder, or the current folder when it has none.
std::filesystem::path system_temp_folder();

// ".vantrel-{pid}-": how the names of the files a run makes in an output
// folder for itself begin; no other program makes such names.
std::string own_file_prefix(ProcessId process);

// What a job made in its output folder, as the list keeps it.
enum class OutputFileKind {
    Reservation,  // the empty file that holds the output's name; removed only while empty
    Partial,      // the file FFmpeg writes into; removed as it is
};

class PrivateTempFolder {
public:
    // "Cannot create a temporary folder: {}" when it cannot be made.
    static std::expected<PrivateTempFolder, std::string> create();

    PrivateTempFolder(PrivateTempFolder&& other) noexcept;
    PrivateTempFolder& operator=(PrivateTempFolder&&) = delete;
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
    ~PrivateTempFolder();

    const std::filesystem::path& path() const { return path_; }

    // Adds `folder` to the list, before the job makes anything in it: a run
    // killed before it could list a file it made there leaves it under a
    // name of its own (own_file_prefix), or as a further name of such a file.
    void note_output_folder(const std::filesystem::path& folder) const;

    // Adds a file the job has just made to the list. Once it is finished and
    // has its own name no identity on the list matches it any more.
    void note_output_file(OutputFileKind kind, const std::filesystem::path& file,
                          const FileIdentity& identity) const;

private:
    explicit PrivateTempFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

// Removes the private folders left by runs whose process is gone, with the
// listed output files that are still the very files that run made (a
// reservation only while it is empty), and, in the listed output folders,
// the files named after that run and their empty further names. Folders of
// running programs stay.
void remove_abandoned_temp_folders();

}  // namespace vantrel
