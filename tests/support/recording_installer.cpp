/*
 * Sets up a throwaway home in which xdg-open finds a small shell script as the default handler,
 * then waits for the file that script writes. The constructor must run before the program under
 * test starts, since the environment is inherited at that point.
 */
#include "support/recording_installer.h"

#include <thread>

#include "support/temp_dir.h"
#include "text_file.h"

namespace vantrel::test {

namespace fs = std::filesystem;

RecordingInstaller::RecordingInstaller(const TempHome& home)
    : record_(home / "handed-over.txt"), data_dirs_("XDG_DATA_DIRS", (home / "no-system-applications").string()) {
    const fs::path script = home / "record-installer.sh";
    // The path is written to a ".part" file and then renamed, so the record never exists half
    // written. printf adds no newline, which keeps the text equal to the path.
    write_file(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record_.string() + ".part'\nmv '" + record_.string() +
                           ".part' '" + record_.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    write_file(home / ".local/share/applications/vantrel-test-installer.desktop",
               "[Desktop Entry]\nType=Application\nName=Test package installer\nExec=" + script.string() +
                   " %f\nMimeType=application/vnd.debian.binary-package;application/octet-stream;text/plain;\n");
    // The generic types are registered too, so a dummy package that is not recognised as a Debian
    // archive still reaches the script.
    write_file(home / ".config/mimeapps.list",
               "[Default Applications]\napplication/vnd.debian.binary-package=vantrel-test-installer.desktop\n"
               "application/octet-stream=vantrel-test-installer.desktop\ntext/plain=vantrel-test-installer.desktop\n");
}

std::optional<std::string> RecordingInstaller::wait_for_handed_path(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Existence is tested before the deadline, so even a zero timeout gets one look.
    while (!fs::exists(record_)) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    auto text = read_text_file(record_);
    if (!text) return std::nullopt;
    return std::move(*text);
}

bool recording_installer_usable() { return fs::exists("/usr/bin/xdg-open") && fs::exists("/usr/bin/file"); }

}  // namespace vantrel::test
