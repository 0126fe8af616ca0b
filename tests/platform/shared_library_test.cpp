/*
 * Loads real system libraries at run time, looks up functions in them and calls them, and checks
 * the error texts when loading or lookup fails. The path of the maths library is taken from the
 * running process, so no folder of a particular system is written down here. That path also leads
 * to a second library in the same folder.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// The absolute path of the system's maths library, as the loader reports it
// for a function this program already uses from there.
fs::path libm_path() {
    Dl_info info{};
    // The typed pointer selects the double version among the overloads of cos; without it the
    // address would be ambiguous.
    double (*cosine)(double) = &::cos;
    // On failure the path is empty, which is not absolute, so the first test reports it before
    // trying to load anything.
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

TEST(SharedLibrary, LoadsByAbsolutePathAndCallsAFunction) {
    const auto path = libm_path();
    ASSERT_TRUE(path.is_absolute()) << path;

    auto library = SharedLibrary::open(path);
    ASSERT_TRUE(library.has_value()) << library.error();
    // A symbol carries no type, so the signature given here must match the real function; a wrong
    // one would compile and fail only when called.
    auto cosine = library->function<double(double)>("cos");
    ASSERT_TRUE(cosine.has_value()) << cosine.error();
    EXPECT_DOUBLE_EQ((*cosine)(0.0), 1.0);
}

TEST(SharedLibrary, LoadsALibraryThisProgramDoesNotLink) {
    // zlib sits beside libm in the multiarch folder on Debian.
    auto library = SharedLibrary::open(libm_path().parent_path() / "libz.so.1");
    ASSERT_TRUE(library.has_value()) << library.error();
    auto version = library->function<const char*()>("zlibVersion");
    ASSERT_TRUE(version.has_value()) << version.error();
    // Compares just the leading "1.", so any 1.x release of zlib passes.
    EXPECT_EQ(std::string((*version)()).substr(0, 2), "1.");

    // Moving keeps the library loaded under its new owner.
    SharedLibrary moved = std::move(*library);
    EXPECT_TRUE(moved.symbol("zlibVersion").has_value());
}

TEST(SharedLibrary, ErrorsCarryTheLoadersText) {
    test::TempDir dir;
    // Exists but holds plain text, so loading fails on its content and not on a missing file.
    test::write_file(dir / "not_a_library.so", "plain text");

    auto missing = SharedLibrary::open(dir / "missing.so");
    ASSERT_FALSE(missing.has_value());
    EXPECT_NE(missing.error().find("missing.so"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("No such file or directory"), std::string::npos) << missing.error();

    auto not_elf = SharedLibrary::open(dir / "not_a_library.so");
    ASSERT_FALSE(not_elf.has_value());
    EXPECT_NE(not_elf.error().find("not_a_library.so"), std::string::npos) << not_elf.error();

    auto library = SharedLibrary::open(libm_path());
    ASSERT_TRUE(library.has_value()) << library.error();
    auto symbol = library->symbol("vantrel_no_such_symbol");
    ASSERT_FALSE(symbol.has_value());
    EXPECT_NE(symbol.error().find("undefined symbol: vantrel_no_such_symbol"), std::string::npos) << symbol.error();
}

// The loader would look up a name without a slash in its search folders, so what gets loaded would
// depend on the environment. The refusal has a fixed text and not the loader's.
TEST(SharedLibrary, RefusesABareNameForTheLoaderToSearch) {
    auto library = SharedLibrary::open("libm.so.6");
    ASSERT_FALSE(library.has_value());
    EXPECT_EQ(library.error(), "libm.so.6: not an absolute path");
}

}  // namespace
}  // namespace vantrel
