// libmpv-2.dll as the Windows program looks for it: beside the executable
// and in its libs folder, never on PATH or in the current folder, through
// LoadLibraryExW with the absolute path. No Windows build of libmpv exists
// here, so stand-in DLLs of its name and entry points take its place.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "mpv/playback_library.h"
#include "platform/system_queries.h"
#include "support/helper_program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "utf8_text.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

TEST(WindowsPlaybackLibrary, CandidatesLieBesideTheProgramAndInItsLibsFolder) {
    EXPECT_TRUE(system_library_dirs().empty()) << "no system folder is searched on Windows";
    EXPECT_EQ(playback_library_candidates(fs::path(L"C:\\Users\\Zoë\\Programs\\Vantrel\\vantrel.exe"), {}),
              (std::vector<fs::path>{L"C:\\Users\\Zoë\\Programs\\Vantrel\\libmpv-2.dll",
                                     L"C:\\Users\\Zoë\\Programs\\Vantrel\\libs\\libmpv-2.dll"}));
    // A development build: project\target\<profile>\vantrel.exe.
    EXPECT_EQ(playback_library_candidates(fs::path(L"D:\\work\\vantrel\\Target\\release\\vantrel.exe"), {}).back(),
              fs::path(L"D:\\work\\vantrel\\libs\\libmpv-2.dll"));
}

class WindowsPlaybackLibraryLoading : public testing::Test {
protected:
    // Puts a copy of `library` (a built stand-in, or text that is no DLL)
    // at `place`.
    void place(const std::string& library, const fs::path& place) {
        fs::create_directories(place.parent_path());
        if (library == "damaged")
            test::write_file(place, "MZ, and nothing a loader could map");
        else
            fs::copy_file(stand_in(library), place, fs::copy_options::overwrite_existing);
    }

    static fs::path stand_in(const std::string& name) {
        return test::helper_program(name).replace_extension(".dll");
    }

    std::expected<LoadedPlaybackLibrary, std::string> load() {
        return load_playback_library_from(playback_library_candidates(program_, system_library_dirs()));
    }

    test::TempDir dir_;
    const fs::path folder_ = dir_ / path_from_utf8("Programme ü");
    const fs::path program_ = folder_ / "vantrel.exe";
    const fs::path beside_ = folder_ / "libmpv-2.dll";
    const fs::path in_libs_ = folder_ / "libs" / "libmpv-2.dll";
};

TEST_F(WindowsPlaybackLibraryLoading, WithoutTheLibraryTheWarningNamesItAndTheTwoPlaces) {
    const std::string expected =
        "Could not load libmpv-2.dll from trusted application paths (checked 2 locations; last error: )";
    const auto loaded = load();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), expected);
    // The program's own search, from the test program's folder, finds none either.
    const auto own = load_playback_library();
    ASSERT_FALSE(own);
    EXPECT_EQ(own.error(), expected);
}

TEST_F(WindowsPlaybackLibraryLoading, TheCopyBesideTheProgramComesFirst) {
    place("libmpv_stand_in", beside_);
    place("libmpv_stand_in", in_libs_);
    const auto loaded = load();
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded->path, beside_);
    EXPECT_NE(loaded->api.render_context_free, nullptr);
}

TEST_F(WindowsPlaybackLibraryLoading, ADamagedCopyIsPassedOverAndNamedWhenNothingLoads) {
    place("damaged", beside_);
    place("libmpv_stand_in", in_libs_);
    {
        const auto loaded = load();
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(loaded->path, in_libs_);
    }  // unloaded, so that it can go

    fs::remove(in_libs_);
    const auto failed = load();
    ASSERT_FALSE(failed);
    // The path the Windows way, then the system's text.
    const std::string prefix = "Could not load libmpv-2.dll from trusted application paths (checked 2 locations; "
                               "last error: " + path_to_utf8(beside_) + ": ";
    EXPECT_TRUE(failed.error().starts_with(prefix)) << failed.error();
    EXPECT_GT(failed.error().size(), prefix.size() + 2) << "no system text: " << failed.error();
    EXPECT_NE(failed.error().find("\\Programme ü\\libmpv-2.dll"), std::string::npos) << failed.error();
}

TEST_F(WindowsPlaybackLibraryLoading, AMissingEntryPointIsNamedAndNoLaterCopyTried) {
    place("libmpv_without_render_context_free", beside_);
    place("libmpv_stand_in", in_libs_);
    const auto loaded = load();
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().starts_with("Missing libmpv symbol mpv_render_context_free: ")) << loaded.error();
}

TEST_F(WindowsPlaybackLibraryLoading, ACopyOnPathOrInTheCurrentFolderIsNotUsed) {
    const fs::path elsewhere = dir_ / "elsewhere";
    place("libmpv_stand_in", elsewhere / "libmpv-2.dll");
    const test::ScopedEnvVar path("PATH", path_to_utf8(elsewhere));
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);
    const auto loaded = load();
    fs::current_path(before);
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(loaded.error().starts_with("Could not load libmpv-2.dll")) << loaded.error();
}

}  // namespace
}  // namespace vantrel
