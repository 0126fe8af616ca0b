// The setup program as a user runs it, silently with /S: it installs for
// this user alone, the installed programs work from where it put them, and
// its uninstaller takes back exactly what it put there and nothing else.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "cli/json_output.h"
#include "platform/child_process.h"
#include "platform/known_folders.h"
#include "platform/pipe_reader.h"
#include "platform/windows_text.h"
#include "support/media_generator.h"
#include "support/temp_dir.h"
#include "utf8_text.h"
#include "window_test.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::wstring CLASSES = L"Software\\Classes\\";
const std::wstring UNINSTALL = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vantrel";
const std::wstring APP_PATHS = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\vantrel.exe";
const std::wstring APPLICATION = CLASSES + L"Applications\\vantrel.exe";
const std::wstring PROG_ID = CLASSES + L"Vantrel.Media";

std::optional<std::wstring> registry_text(const std::wstring& key, const std::wstring& name = L"") {
    wchar_t value[2048];
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool registry_key_exists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void set_registry_text(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.empty() ? nullptr : name.c_str(), REG_SZ,
                              value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

fs::path known_folder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) return {};
    fs::path folder(path);
    CoTaskMemFree(path);
    return folder;
}

// Runs `program` to its end, at most `timeout`: its exit code and output,
// or what went wrong.
struct ProgramRun {
    std::optional<int> exit_code;
    std::string out;
    std::string error;
};
ProgramRun run(const fs::path& program, const std::vector<std::string>& args, std::chrono::seconds timeout = 120s) {
    auto child = spawn_child(program, args, {ChildInput::Null, ChildOutput::Pipe, ChildOutput::Null});
    if (!child) return {std::nullopt, "", child.error()};
    const ProcessId id = child->id();
    auto ended = std::async(std::launch::async, [child = std::move(*child)]() mutable {
        auto out = read_to_end(child.stdout_pipe());
        auto code = child.wait();
        return ProgramRun{code ? std::optional<int>(*code) : std::nullopt, out.value_or(""),
                          code ? "" : code.error()};
    });
    if (ended.wait_for(timeout) != std::future_status::ready) {
        kill_child(id);
        auto late = ended.get();
        late.error = "still running after " + std::to_string(timeout.count()) + " s";
        return late;
    }
    return ended.get();
}

bool gone_within(const fs::path& path, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

// vantrel.exe as Explorer and the taskbar see it: a GUI program (no console
// window opens with it), its icon at the sizes the shell draws, the version.
TEST(WindowsProgramFile, IsAGuiProgramWithItsIconAndVersion) {
    const fs::path program = fs::path(VANTREL_BINARY_DIR) / "vantrel.exe";
    HMODULE file = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(file) << "cannot read " << program;
    // The module handle of a data file points one byte into the image.
    const auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(file) & ~ULONG_PTR{3});
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

    // GLFW gives its window class the icon named GLFW_ICON.
    HRSRC group = FindResourceW(file, L"GLFW_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_TRUE(group) << "no GLFW_ICON icon";
    struct IconDirectory {
        WORD reserved, type, count;
    };
    const auto* icons = static_cast<const IconDirectory*>(LockResource(LoadResource(file, group)));
    ASSERT_TRUE(icons);
    EXPECT_GE(icons->count, 6) << "the small, large and 256-pixel icons";
    HICON large = static_cast<HICON>(LoadImageW(file, L"GLFW_ICON", IMAGE_ICON, 256, 256, 0));
    EXPECT_TRUE(large);
    if (large) DestroyIcon(large);

    // The version details' fixed part begins with its signature.
    HRSRC details = FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));  // RT_VERSION
    ASSERT_TRUE(details);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(file, details)));
    const DWORD size = SizeofResource(file, details);
    const VS_FIXEDFILEINFO* fixed = nullptr;
    for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size && !fixed; at += 4)
        if (reinterpret_cast<const VS_FIXEDFILEINFO*>(bytes + at)->dwSignature == 0xFEEF04BD)
            fixed = reinterpret_cast<const VS_FIXEDFILEINFO*>(bytes + at);
    ASSERT_TRUE(fixed) << "no version details";
    const std::string version = std::to_string(HIWORD(fixed->dwProductVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwProductVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwProductVersionLS));
    EXPECT_EQ(version, VANTREL_VERSION);
    FreeLibrary(file);
}

TEST(WindowsSetupProgram, InstallsSilentlyTheProgramsWorkAndTheUninstallerTakesBackOnlyItsOwn) {
    const fs::path setup = fs::path(VANTREL_BINARY_DIR) / ("Vantrel-Setup-" VANTREL_VERSION ".exe");
    ASSERT_TRUE(fs::exists(setup)) << setup << " is not built";
    const fs::path folder = local_app_data_folder().value() / "Programs" / "Vantrel";
    const fs::path shortcut = known_folder(FOLDERID_Programs) / "Vantrel.lnk";
    ASSERT_FALSE(fs::exists(folder)) << "installed before the test";

    // What is not the program's: another program's "Open with" entry and its
    // default for .mkv, the user's settings and a result.
    set_registry_text(CLASSES + L".mkv", L"", L"OtherPlayer.mkv");
    set_registry_text(CLASSES + L".mkv\\OpenWithProgids", L"Other.Player", L"");
    const fs::path settings = roaming_app_data_folder().value() / "vantreldesktop" / "ui_settings.json";
    const fs::path result = downloads_folder().value() / "Vantrel" / "kept result.mp4";
    if (!fs::exists(settings)) test::write_file(settings, "{}");
    test::write_file(result, "a result");

    const ProgramRun installed = run(setup, {"/S"});
    ASSERT_EQ(installed.exit_code, 0) << installed.error;
    for (const char* file : {"vantrel.exe", "vantrel-cli.exe", "libs/ffmpeg.exe", "libs/ffprobe.exe", "uninstall.exe"})
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    EXPECT_EQ(fs::file_size(folder / "vantrel.exe"), fs::file_size(fs::path(VANTREL_BINARY_DIR) / "vantrel.exe"));
    EXPECT_TRUE(fs::is_regular_file(shortcut)) << "no Start-menu entry";

    // Listed among the installed programs, found by name, offered for the
    // 18 extensions without taking any default.
    EXPECT_EQ(registry_text(UNINSTALL, L"DisplayName"), L"Vantrel");
    EXPECT_EQ(registry_text(UNINSTALL, L"DisplayVersion"), utf8_to_wide(VANTREL_VERSION));
    EXPECT_EQ(registry_text(UNINSTALL, L"UninstallString"), L"\"" + (folder / "uninstall.exe").wstring() + L"\"");
    EXPECT_EQ(registry_text(APP_PATHS), (folder / "vantrel.exe").wstring());
    const std::wstring open_command = L"\"" + (folder / "vantrel.exe").wstring() + L"\" \"%1\"";
    EXPECT_EQ(registry_text(APPLICATION + L"\\shell\\open\\command"), open_command);
    EXPECT_EQ(registry_text(PROG_ID + L"\\shell\\open\\command"), open_command);
    for (const auto extension : FILE_FILTER_EXTENSIONS) {
        const std::wstring dotted = L"." + utf8_to_wide(extension);
        EXPECT_EQ(registry_text(CLASSES + dotted + L"\\OpenWithProgids", L"Vantrel.Media"), L"") << extension;
        EXPECT_EQ(registry_text(APPLICATION + L"\\SupportedTypes", dotted), L"") << extension;
    }
    EXPECT_EQ(registry_text(CLASSES + L".mkv"), L"OtherPlayer.mkv");

    // The installed programs, with the FFmpeg in their libs folder.
    const test::TempDir media;
    const fs::path clip = test::make_mp4_with_audio(media.path(), "Clip für Setup.mp4");
    const ProgramRun probe = run(folder / "vantrel-cli.exe", {"probe", path_to_utf8(clip)});
    ASSERT_EQ(probe.exit_code, 0) << probe.error;
    EXPECT_EQ(Json::parse(probe.out)["width"], 160);
    auto window_program = spawn_child(folder / "vantrel.exe", {path_to_utf8(clip)},
                                      {ChildInput::Null, ChildOutput::Null, ChildOutput::Null});
    ASSERT_TRUE(window_program) << window_program.error();
    HWND window = test::wait_for_window(L"Vantrel", 60s, static_cast<DWORD>(window_program->id()));
    ASSERT_TRUE(window) << "the installed vantrel.exe opened no window";
    // Installing again while it runs, as "Restart & Install" does: the setup
    // program replaces it only once it has ended (a running program's file
    // cannot be written), and then succeeds.
    auto reinstalled = std::async(std::launch::async, [&] { return run(setup, {"/S"}); });
    const bool waited = reinstalled.wait_for(5s) == std::future_status::timeout;
    PostMessageW(window, WM_CLOSE, 0, 0);
    auto closed = std::async(std::launch::async, [&] { return window_program->wait(); });
    if (closed.wait_for(60s) != std::future_status::ready) kill_child(window_program->id());
    EXPECT_EQ(closed.get().value_or(-1), 0) << "a closed window ends the program with status 0";
    EXPECT_TRUE(waited) << "the setup program did not wait for the running program";
    const ProgramRun again = reinstalled.get();
    EXPECT_EQ(again.exit_code, 0) << again.error;

    // Something of the user's own in the program's folder keeps it.
    test::write_file(folder / "my notes.txt", "mine");
    const ProgramRun uninstalled = run(folder / "uninstall.exe", {"/S"});
    EXPECT_EQ(uninstalled.exit_code, 0) << uninstalled.error;
    // The uninstaller works on from a copy of itself and removes itself last.
    ASSERT_TRUE(gone_within(folder / "uninstall.exe", 60s)) << "the uninstaller did not finish";
    for (const char* file : {"vantrel.exe", "vantrel-cli.exe", "libs"}) EXPECT_FALSE(fs::exists(folder / file)) << file;
    EXPECT_TRUE(fs::exists(folder / "my notes.txt"));
    EXPECT_FALSE(fs::exists(shortcut));
    for (const auto& key : {UNINSTALL, APP_PATHS, APPLICATION, PROG_ID, CLASSES + L".mp4"})
        EXPECT_FALSE(registry_key_exists(key)) << wide_to_utf8(key);
    EXPECT_EQ(registry_text(CLASSES + L".mkv"), L"OtherPlayer.mkv");
    EXPECT_EQ(registry_text(CLASSES + L".mkv\\OpenWithProgids", L"Other.Player"), L"");
    EXPECT_FALSE(registry_text(CLASSES + L".mkv\\OpenWithProgids", L"Vantrel.Media"));
    EXPECT_TRUE(fs::exists(settings));
    EXPECT_TRUE(fs::exists(result));

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::remove(result, ignored);
    RegDeleteTreeW(HKEY_CURRENT_USER, (CLASSES + L".mkv").c_str());
}

}  // namespace
}  // namespace vantrel
