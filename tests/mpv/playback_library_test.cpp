/*
 * Checks how libmpv is found and loaded: the order of the candidate paths, which candidate is
 * used, and the error text when none loads or one lacks an entry point. The loading tests let a
 * temporary folder play the program's folder, put a link to the system's libmpv, a damaged file or
 * a freshly compiled library in it, and pass its two paths to the loader. Tests that load the real
 * library end with keep_loaded. The machine needs libmpv installed and a C compiler at
 * /usr/bin/cc.
 */
#include "mpv/playback_library.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ffmpeg/tools/tool_processes.h"
#include "platform/system_queries.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "system_library_leaks.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// The system's own libmpv, which the program finds when nothing sits beside it.
fs::path system_libmpv() {
    // The folders are tried in their search order, so the first match is the copy a search of the
    // system folders would reach first; an empty path means none, which SetUp turns into a
    // failure.
    for (const auto& dir : system_library_dirs())
        if (fs::exists(dir / "libmpv.so.2")) return dir / "libmpv.so.2";
    return {};
}

// A loadable library named like libmpv that exports every entry point but
// `left_out`, compiled here since no such broken build can be installed.
void compile_incomplete_libmpv(const fs::path& output, std::string_view left_out) {
    // This list must hold every entry point the loader looks up: with another one absent, the
    // error could name that one and not left_out.
    static constexpr const char* names[] = {
        "mpv_create",        "mpv_initialize",       "mpv_terminate_destroy",
        "mpv_set_option_string", "mpv_set_property", "mpv_set_property_async",
        "mpv_set_property_string", "mpv_observe_property", "mpv_get_property",
        "mpv_command",       "mpv_command_async",    "mpv_wait_event",
        "mpv_free",          "mpv_error_string",     "mpv_render_context_create",
        "mpv_render_context_set_update_callback", "mpv_render_context_update",
        "mpv_render_context_render", "mpv_render_context_free"};
    std::string source;
    // left_out is a string_view, so != compares the text and not the pointers. The empty functions
    // do not have the real signatures, which does not matter as long as they are only looked up
    // and not called.
    for (const char* name : names)
        if (name != left_out) source += std::string("void ") + name + "(void) {}\n";
    const fs::path source_file = output.parent_path() / "incomplete_libmpv.c";
    test::write_file(source_file, source);
    // Two failures are told apart below: the compiler could not be run, or it ran and reported an
    // error.
    auto result = run_hidden("/usr/bin/cc", {"-shared", "-fPIC", "-o", output.string(), source_file.string()});
    ASSERT_TRUE(result.has_value()) << result.error();
    ASSERT_EQ(result->exit_code, 0) << result->stderr_bytes;
}

TEST(PlaybackLibraryCandidates, ProgramFoldersComeFirstThenTheSystemFolders) {
    const std::vector<fs::path> system{"/usr/local/lib", "/usr/lib"};
    EXPECT_EQ(playback_library_candidates(fs::path("/opt/vantrel/vantrel"), system),
              (std::vector<fs::path>{"/opt/vantrel/libmpv.so.2", "/opt/vantrel/libs/libmpv.so.2",
                                     "/usr/local/lib/libmpv.so.2", "/usr/lib/libmpv.so.2"}));
    // Development layout: project/target/<profile>/program, "target" in any case.
    EXPECT_EQ(playback_library_candidates(fs::path("/src/proj/TaRgEt/release/vantrel"), {}),
              (std::vector<fs::path>{"/src/proj/TaRgEt/release/libmpv.so.2", "/src/proj/TaRgEt/release/libs/libmpv.so.2",
                                     "/src/proj/libs/libmpv.so.2"}));
    // The folder name must match "target" as a whole: "targets" leaves just the two program
    // folders, without /src/libs.
    EXPECT_EQ(playback_library_candidates(fs::path("/src/targets/release/vantrel"), {}).size(), 2u);
    EXPECT_EQ(playback_library_candidates(std::nullopt, system),
              (std::vector<fs::path>{"/usr/local/lib/libmpv.so.2", "/usr/lib/libmpv.so.2"}));
}

TEST(PlaybackLibraryCandidates, SystemFoldersAreAbsoluteAndIncludeTheMultiarchFolder) {
    const auto dirs = system_library_dirs();
    ASSERT_FALSE(dirs.empty());
    EXPECT_TRUE(std::all_of(dirs.begin(), dirs.end(), [](const fs::path& dir) { return dir.is_absolute(); }));
    EXPECT_EQ(dirs.front(), "/usr/local/lib");
    EXPECT_EQ(dirs.back(), "/usr/lib");
#if defined(__x86_64__)
    EXPECT_NE(std::find(dirs.begin(), dirs.end(), "/usr/lib/x86_64-linux-gnu"), dirs.end());
#endif
}

class PlaybackLibraryLoading : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs with an empty good_.
        good_ = system_libmpv();
        ASSERT_FALSE(good_.empty()) << "libmpv2 is not installed";
        fs::create_directories(libs());
    }

    fs::path beside() const { return dir_ / "libmpv.so.2"; }
    fs::path libs() const { return dir_ / "libs"; }
    fs::path in_libs() const { return libs() / "libmpv.so.2"; }
    std::vector<fs::path> candidates() const { return {beside(), in_libs()}; }
    // A link, not a copy: both places lead to the same library, and loaded->path tells which of
    // them was used. create_symlink throws if the name is already taken.
    void place_good_copy(const fs::path& where) const { fs::create_symlink(good_, where); }
    // Closing libmpv again would unload its dependencies too, whose start-up
    // allocations the sanitizer build then reports without names.
    static void keep_loaded(std::expected<LoadedPlaybackLibrary, std::string>& loaded) {
        if (loaded) keep_loaded_until_exit(loaded->api);
    }

    test::TempDir dir_;
    fs::path good_;
};

TEST_F(PlaybackLibraryLoading, TheSystemLibraryLoadsWithEveryEntryPoint) {
    auto loaded = load_playback_library();
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // The test program's folder holds no libmpv, so a system folder served.
    EXPECT_EQ(loaded->path, good_);
    const MpvApi& api = loaded->api;
    EXPECT_EQ(mpv_error_text(api, MPV_ERROR_PROPERTY_NOT_FOUND), "property not found");

    mpv_handle* handle = api.create();
    ASSERT_NE(handle, nullptr);
    // mpv reports errors as negative numbers, so zero or more is success.
    EXPECT_GE(api.initialize(handle), 0);
    api.terminate_destroy(handle);
    keep_loaded(loaded);
}

TEST_F(PlaybackLibraryLoading, AnErrorWithoutTextIsNamedByItsCode) {
    auto loaded = load_playback_library_from({good_});
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    // Replaces the entry in this loaded table only; a lambda without captures converts to the
    // plain function pointer.
    loaded->api.error_string = [](int) -> const char* { return nullptr; };
    EXPECT_EQ(mpv_error_text(loaded->api, -7), "mpv error -7");
    keep_loaded(loaded);
}

TEST_F(PlaybackLibraryLoading, TheCopyBesideTheProgramWins) {
    place_good_copy(beside());
    place_good_copy(in_libs());
    auto loaded = load_playback_library_from(candidates());
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    EXPECT_EQ(loaded->path, beside());
    keep_loaded(loaded);
}

TEST_F(PlaybackLibraryLoading, ADamagedCopyIsPassedOverForTheNextCandidate) {
    // The file exists but does not load, which sends the search on to the next path; a missing
    // entry point, by contrast, ends it.
    test::write_file(beside(), "not a shared library");
    place_good_copy(in_libs());
    auto loaded = load_playback_library_from(candidates());
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    EXPECT_EQ(loaded->path, in_libs());
    keep_loaded(loaded);
}

TEST_F(PlaybackLibraryLoading, NothingFoundCountsTheCandidatesWithAnEmptyLastError) {
    // Nothing was put in either place. Missing files count as checked but leave no load error,
    // hence 2 locations and nothing after "last error: ".
    auto loaded = load_playback_library_from(candidates());
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(),
              "Could not load libmpv.so.2 from trusted application paths (checked 2 locations; last error: )");
}

TEST_F(PlaybackLibraryLoading, ALastLoadFailureIsReportedWithItsPath) {
    test::write_file(in_libs(), "not a shared library");
    auto loaded = load_playback_library_from(candidates());
    ASSERT_FALSE(loaded.has_value());
    const std::string prefix = "Could not load libmpv.so.2 from trusted application paths (checked 2 locations; "
                               "last error: " + in_libs().string() + ": ";
    EXPECT_EQ(loaded.error().substr(0, prefix.size()), prefix) << loaded.error();
    // The loader's own reason follows.
    EXPECT_NE(loaded.error().find("file too short)"), std::string::npos) << loaded.error();
}

TEST_F(PlaybackLibraryLoading, LibrariesOnTheLoadersSearchPathOrTheCurrentFolderAreNotUsed) {
    test::TempDir elsewhere;
    place_good_copy(elsewhere / "libmpv.so.2");
    test::ScopedEnvVar library_path("LD_LIBRARY_PATH", elsewhere.path().string());
    test::ScopedEnvVar path("PATH", elsewhere.path().string());
    test::ScopedCurrentDir current(elsewhere.path());

    auto loaded = load_playback_library_from(candidates());
    ASSERT_FALSE(loaded.has_value());
    // The count stays at 2 and the last error empty: the good library in the other folder did not
    // become a candidate.
    EXPECT_NE(loaded.error().find("(checked 2 locations; last error: )"), std::string::npos) << loaded.error();
}

TEST_F(PlaybackLibraryLoading, AMissingEntryPointIsNamedAndNoLaterCandidateIsTried) {
    struct Case {
        const char* left_out;
    };
    for (const Case c : {Case{"mpv_render_context_free"}, Case{"mpv_create"}, Case{"mpv_wait_event"}}) {
        SCOPED_TRACE(c.left_out);
        // The previous round's files are still there, and creating the link over an existing one
        // would throw. In the first round remove() finds nothing, which is not an error.
        fs::remove(beside());
        fs::remove(in_libs());
        compile_incomplete_libmpv(beside(), c.left_out);
        // A working library waits in second place, so the failure shows that the search stops at
        // the incomplete one.
        place_good_copy(in_libs());

        auto loaded = load_playback_library_from(candidates());
        ASSERT_FALSE(loaded.has_value());
        const std::string prefix = std::string("Missing libmpv symbol ") + c.left_out + ": ";
        EXPECT_EQ(loaded.error().substr(0, prefix.size()), prefix) << loaded.error();
        EXPECT_NE(loaded.error().find("undefined symbol: " + std::string(c.left_out)), std::string::npos)
            << loaded.error();
    }
}

TEST_F(PlaybackLibraryLoading, AnUnrelatedLibraryLacksTheFirstEntryPoint) {
    // A real library that loads but lacks the mpv names. It must lie in the same folder as libmpv,
    // or copy_file throws.
    fs::copy_file(good_.parent_path() / "libz.so.1", beside());
    auto loaded = load_playback_library_from(candidates());
    ASSERT_FALSE(loaded.has_value());
    // rfind with position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(loaded.error().rfind("Missing libmpv symbol mpv_create: ", 0), 0u) << loaded.error();
}

}  // namespace
}  // namespace vantrel
