/*
 * Runs the chooser as a child process and turns its standard output into paths. Opening hands the
 * child to a detached thread, which sends one outcome over a channel for take_choice to collect.
 * The receiver doubles as the "open" flag. The thread owns all it uses and touches no member, so
 * it does not depend on the dialog's lifetime.
 */
#include "app/file_dialog.h"

#include <system_error>
#include <thread>
#include <utility>

#include "platform/pipe_reader.h"
#include "platform/system_queries.h"

namespace vantrel {

namespace {

bool is_file(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Joins the patterns with single spaces, the form both choosers take: "*.mp4 *.mkv *.mov" and so
// on.
std::string extension_patterns() {
    std::string patterns;
    for (const auto extension : FILE_FILTER_EXTENSIONS) {
        if (!patterns.empty()) patterns += ' ';
        patterns += "*.";
        patterns += extension;
    }
    return patterns;
}

}  // namespace

std::optional<DialogProgram> find_dialog_program(const std::vector<std::filesystem::path>& dirs) {
    // Program order outranks folder order: zenity in the last folder wins over kdialog in the
    // first.
    for (const auto& [kind, name] : {std::pair{DialogProgramKind::Zenity, "zenity"},
                                     std::pair{DialogProgramKind::Kdialog, "kdialog"}}) {
        for (const auto& dir : dirs) {
            if (is_file(dir / name)) return DialogProgram{kind, dir / name};
        }
    }
    return std::nullopt;
}

std::vector<std::string> dialog_arguments(DialogProgramKind kind) {
    const std::string title(FILE_DIALOG_TITLE);
    const std::string name(FILE_FILTER_NAME);
    switch (kind) {
        case DialogProgramKind::Zenity:
            // The separator is a real newline, matching parse_dialog_output. The filter puts the
            // name before the patterns; kdialog wants them the other way round.
            return {"--file-selection", "--multiple", "--separator=\n", "--title=" + title,
                    "--file-filter=" + name + " | " + extension_patterns()};
        case DialogProgramKind::Kdialog:
            // The empty start folder leaves the choice of folder to the chooser.
            return {"--title", title, "--multiple", "--separate-output", "--getopenfilename", "",
                    extension_patterns() + "|" + name};
    }
    return {};
}

std::vector<std::filesystem::path> parse_dialog_output(std::string_view output) {
    std::vector<std::filesystem::path> paths;
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::string_view line = output.substr(0, end);
        if (!line.empty()) paths.emplace_back(line);
        // A last line without a newline is kept, then the loop must end here: npos + 1 wraps to 0,
        // so nothing would be removed and the loop would never finish.
        if (end == std::string_view::npos) break;
        output.remove_prefix(end + 1);
    }
    return paths;
}

FileDialog::~FileDialog() {
    if (is_open()) kill_child(child_id_);
}

std::expected<void, std::string> FileDialog::open(Wake wake) {
    return open(find_dialog_program(system_program_dirs()), std::move(wake));
}

std::expected<void, std::string> FileDialog::open(const std::optional<DialogProgram>& program, Wake wake) {
    if (is_open()) return {};
    if (!program) return std::unexpected(std::string(NO_FILE_DIALOG_MESSAGE));
    // Only the chosen paths are read; the chooser's complaints are not ours to show.
    auto child = spawn_child(program->path, dialog_arguments(program->kind),
                             {.input = ChildInput::Null, .output = ChildOutput::Pipe, .error = ChildOutput::Null});
    if (!child) return std::unexpected("File dialog failed: " + child.error());
    child_id_ = child->id();
    auto [outcome_tx, outcome_rx] = make_channel<Outcome>();
    outcome_rx_ = std::move(outcome_rx);
    std::thread([child = std::move(*child), outcome_tx = std::move(outcome_tx), wake = std::move(wake)]() mutable {
        // Reads before waiting, since a child blocked on a full pipe would never exit.
        auto output = read_to_end(child.stdout_pipe());
        const auto exit_code = child.wait();
        // Cancelling gives a non-zero exit code. An empty outcome is sent even then, so that
        // take_choice can drop the receiver and the chooser can be opened again.
        const bool chosen = output && exit_code && *exit_code == 0;
        const bool delivered = outcome_tx.send(chosen ? parse_dialog_output(*output) : Outcome{});
        if (delivered && wake) wake();
    }).detach();
    return {};
}

}  // namespace vantrel
