/*
 * Gives a test its own folder under the system's temporary folder, deleted with all its contents,
 * and a helper to fill it.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/owned_files.h"
#include "utf8_text.h"

namespace vantrel::test {

TempDir::TempDir() {
    auto made = create_private_folder(std::filesystem::temp_directory_path(), "vantrel-test-");
    if (!made) throw std::runtime_error("cannot make a temporary folder: " + made.error());
    path_ = std::move(*made);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& file, std::string_view content) {
    // A bare file name has no parent, and an empty path cannot be created.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line endings as given on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path_to_utf8(file));
}

}  // namespace vantrel::test
