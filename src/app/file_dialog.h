// The desktop's own multiple-selection file chooser, opened so that the
// window keeps drawing while it is open: on Linux zenity or kdialog as a
// child process, on Windows the system's open dialog (IFileOpenDialog) on a
// thread of its own, modal to the window. Its answer arrives on a channel
// polled each frame; the chooser wakes the window when it closes.
#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel.h"
#include "platform/child_process.h"

namespace vantrel {

inline constexpr std::string_view FILE_DIALOG_TITLE = "Open Video or Image in Vantrel";
inline constexpr std::string_view FILE_FILTER_NAME = "Videos & Images";
inline constexpr std::array<std::string_view, 18> FILE_FILTER_EXTENSIONS = {
    "mp4", "mkv", "mov", "webm", "avi", "flv", "wmv", "m4v", "ts",
    "mts", "3gp", "ogv", "gif", "png", "jpg", "jpeg", "webp", "bmp"};

// Linux: the text of the error banner when no chooser program is installed.
inline constexpr std::string_view NO_FILE_DIALOG_MESSAGE =
    "No file dialog available: install zenity or kdialog to browse for files.";

// Linux: the chooser programs, found and run.
enum class DialogProgramKind { Zenity, Kdialog };

struct DialogProgram {
    DialogProgramKind kind = DialogProgramKind::Zenity;
    std::filesystem::path path;
};

// zenity, else kdialog, in the first of `dirs` that holds it; never PATH.
std::optional<DialogProgram> find_dialog_program(const std::vector<std::filesystem::path>& dirs);

// The chooser's arguments: title, multiple selection, one path per line, and
// the one filter with the extensions in their order. No starting folder.
std::vector<std::string> dialog_arguments(DialogProgramKind kind);

// The chosen paths from the chooser's standard output, one per line; empty
// lines (the final newline) are skipped. Bytes are kept as they are.
std::vector<std::filesystem::path> parse_dialog_output(std::string_view output);

class FileDialog {
public:
    // Called from the chooser's thread when it closes: the window's repaint request.
    using Wake = std::function<void()>;

    FileDialog() = default;
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;
    // Closes a chooser that is still open.
    ~FileDialog();

    // Opens the desktop's chooser unless one is open already (then nothing
    // happens): on Linux the first of zenity and kdialog in the system's
    // program folders, on Windows the open dialog. The error is the text for
    // the banner.
    std::expected<void, std::string> open(Wake wake);

    // Linux: the same with `program` as the chooser.
    std::expected<void, std::string> open(const std::optional<DialogProgram>& program, Wake wake);

    bool is_open() const { return outcome_rx_.has_value(); }

    // Without waiting: the chosen paths once the chooser has closed with a
    // choice. None while it is open, and when it was cancelled or failed.
    std::optional<std::vector<std::filesystem::path>> take_choice();

private:
    // The chosen paths; none when the chooser was cancelled or failed.
    using Outcome = std::vector<std::filesystem::path>;

    std::optional<Receiver<Outcome>> outcome_rx_;
    ProcessId child_id_ = 0;  // Linux: the chooser program
};

}  // namespace vantrel
