// The window's calls into Windows, made as the program makes them, on the
// X server under wine: the open dialog, the OLE drop target, the OpenGL
// function lookup, the taskbar button, and what the shell starts (the
// browser, explorer /select, the downloaded installer).
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_window.h"
#include "app/file_dialog.h"
#include "app/file_drag_watch.h"
#include "app/gl_proc_address.h"
#include "app/taskbar_progress.h"
#include "platform/desktop_open.h"
#include "platform/windows_text.h"
#include "platform/update_installer.h"
#include "support/helper_program.h"
#include "support/temp_dir.h"
#include "text_file.h"
#include "utf8_text.h"
#include "window_test.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The text in `file` once it is there; none after `timeout`.
std::optional<std::string> wait_for_file(const fs::path& file, std::chrono::milliseconds timeout) {
    // The deadline is on the steady clock, so a change of the system time can't shorten or stretch
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // An empty file counts as not there yet, because the program that writes it may have
        // created it but not filled it.
        if (auto text = read_text_file(file); text && !text->empty()) return *text;
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

// --- The open dialog ---------------------------------------------------------

class WindowsFileDialog : public testing::Test {
protected:
    // Enters `text` in the open dialog's file name box and presses Open.
    static void enter_and_open(HWND dialog, const std::wstring& text) {
        // The loop doesn't stop at a match, so the last visible Edit in enumeration order is used;
        // hidden ones are passed over.
        HWND name_box = nullptr;
        for (HWND child : test::child_windows(dialog))
            if (test::class_name(child) == L"Edit" && IsWindowVisible(child)) name_box = child;
        // A failed ASSERT leaves only this function, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to end the test too.
        ASSERT_TRUE(name_box) << "no file name box among:\n" << test::describe_controls(dialog);
        // Sending waits until the text is in the box. The button press is then posted, so it
        // arrives after the text is set, and the test doesn't block while the dialog changes
        // folder or closes.
        SendMessageW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    // The dialog's choice once it has closed, polled as the frame loop does.
    std::optional<std::vector<fs::path>> wait_for_choice() {
        // An empty result means either that the dialog closed without a choice or that 30 seconds
        // passed. The choice is asked for only while is_open() holds, so the dialog must count as
        // open until its choice has been taken.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (dialog_.is_open() && std::chrono::steady_clock::now() < deadline) {
            if (auto chosen = dialog_.take_choice()) return chosen;
            std::this_thread::sleep_for(50ms);
        }
        return std::nullopt;
    }

    test::TempDir dir_;
    FileDialog dialog_;
    // Atomic because the wake callback may run on another thread than the one that reads the
    // count.
    std::atomic<int> wakes_{0};
    const std::wstring title_ = L"Open Video or Image in Vantrel";
};

TEST_F(WindowsFileDialog, ShowsTitleAndFilterAndHandsBackTheChosenFiles) {
    // The names hold umlauts, Japanese characters and a space, so a lossy conversion anywhere on
    // the way to the dialog and back shows up in the final comparison.
    const fs::path folder = dir_ / path_from_utf8("Ördner 日本");
    const fs::path clip = folder / path_from_utf8("Ünïcödé clip.mp4");
    const fs::path still = folder / "still.png";
    test::write_file(clip, "not really a video");
    test::write_file(still, "not really a picture");

    ASSERT_TRUE(dialog_.open([this] { ++wakes_; }));
    ASSERT_TRUE(dialog_.open([this] { ++wakes_; })) << "a second click while it is open changes nothing";
    // The search is limited to this process, so a window of the same title in another program
    // can't be taken for the dialog.
    HWND dialog = test::wait_for_window(title_, 30s, GetCurrentProcessId());
    ASSERT_TRUE(dialog) << "no dialog titled " << FILE_DIALOG_TITLE;
    // This counts every visible top-level window of the process, not just dialogs, so no other
    // window may be showing here.
    EXPECT_EQ(test::top_level_windows(GetCurrentProcessId()).size(), 1u) << "one dialog";

    // One filter, named and listing the 18 extensions in order.
    std::vector<std::wstring> filters;
    // Every combo box of the dialog is read, whatever it lists; the text's beginning picks out the
    // filter entry.
    for (HWND child : test::child_windows(dialog)) {
        if (test::class_name(child) != L"ComboBox") continue;
        const auto count = SendMessageW(child, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            // CB_GETLBTEXTLEN leaves out the terminator, which CB_GETLBTEXT does write, hence the
            // extra place. The second call returns the length without it, so the resize trims it:
            // 15 characters get 16 places and end as 15.
            std::wstring item(static_cast<std::size_t>(SendMessageW(child, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            item.resize(static_cast<std::size_t>(SendMessageW(child, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
            if (item.starts_with(L"Videos & Images")) filters.push_back(item);
        }
    }
    ASSERT_EQ(filters.size(), 1u) << test::describe_controls(dialog);

    // Into the folder by its path, then two of its files at once.
    ASSERT_NO_FATAL_FAILURE(enter_and_open(dialog, folder.wstring()));
    // The press was only posted, so the dialog needs time to enter the folder; otherwise the bare
    // file names below could be looked up in the previous one.
    std::this_thread::sleep_for(500ms);
    // Several files are entered as quoted names with spaces between them. The quotes are needed
    // because the clip's own name contains a space.
    ASSERT_NO_FATAL_FAILURE(enter_and_open(dialog, L"\"" + clip.filename().wstring() + L"\" \"still.png\""));
    const auto chosen = wait_for_choice();
    ASSERT_TRUE(chosen) << "the dialog gave no choice";
    EXPECT_EQ(*chosen, (std::vector<fs::path>{clip, still}));
    EXPECT_EQ(wakes_, 1) << "the window is woken once, when the dialog closes";
    EXPECT_FALSE(dialog_.is_open());
}

TEST_F(WindowsFileDialog, CancellingChoosesNothing) {
    ASSERT_TRUE(dialog_.open([this] { ++wakes_; }));
    HWND dialog = test::wait_for_window(title_, 30s, GetCurrentProcessId());
    ASSERT_TRUE(dialog);
    // Posted like the Open press, with the control's id in the low word and the notification in
    // the high word.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (dialog_.is_open() && std::chrono::steady_clock::now() < deadline) {
        // Each poll must come back empty: a cancelled dialog may not hand over even an empty list
        // as a choice.
        EXPECT_FALSE(dialog_.take_choice());
        std::this_thread::sleep_for(50ms);
    }
    // Tells the two ways out of the loop apart: the dialog closed, or the deadline passed.
    EXPECT_FALSE(dialog_.is_open()) << "the dialog never closed";
    EXPECT_EQ(wakes_, 1);
}

// --- The drop target -----------------------------------------------------------

// A drag source as Explorer's: the files' shell data object, dragged with
// the pointer over the window. It asks the watch at each step whether the
// window shows the drag, and ends the drag as told after a few steps.
class ScriptedDrag final : public IDropSource {
public:
    // Only a reference to the watch is kept, so the watch must outlive the drag. `ending` is the
    // result that finishes it, a drop or a cancel.
    ScriptedDrag(const FileDragWatch& watch, HRESULT ending) : watch_(watch), ending_(ending) {}

    // COM wants the out pointer nulled when an interface isn't supported. No reference is counted
    // on success, since the counts below are fixed.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the test's stack and must never delete itself, so the counts are
    // constants that never reach zero.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // OLE's drag loop calls this repeatedly. One sighting of the drag is enough, and it is kept.
    // The first seven calls return S_OK and the eighth returns the ending. Mouse buttons and the
    // Escape key are ignored, so no real button has to be held.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        shown_during_drag = shown_during_drag || watch_.files_over();
        return ++steps_ < 8 ? S_OK : ending_;
    }
    // The effect is the drop target's latest answer, kept for the test to check; the return value
    // leaves the cursor to OLE.
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        last_effect = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    bool shown_during_drag = false;
    DWORD last_effect = DROPEFFECT_NONE;

private:
    const FileDragWatch& watch_;
    HRESULT ending_;
    int steps_ = 0;
};

class WindowsFileDrop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window_.get()) << "no window";
        glfwSetWindowPos(window_.get(), 40, 40);
        // GLFW takes a plain function pointer, so the callback can't capture the fixture; it
        // reaches the list through the window's user pointer instead.
        glfwSetWindowUserPointer(window_.get(), &dropped_);
        glfwSetDropCallback(window_.get(), [](GLFWwindow* window, int count, const char** paths) {
            auto& dropped = *static_cast<std::vector<fs::path>*>(glfwGetWindowUserPointer(window));
            // GLFW's paths are UTF-8 and last only as long as the callback, so they are converted
            // and copied here.
            for (int i = 0; i < count; ++i) dropped.push_back(path_from_utf8(paths[i]));
        });
        // The pointer over the window, where the drag goes.
        for (int i = 0; i < 20; ++i) glfwPollEvents();
        // The window's content area is 320 by 240 with its corner at (40, 40), so (200, 160) is
        // its centre. The events are handled first, so that the window is in place before the
        // pointer goes there.
        SetCursorPos(40 + 160, 40 + 120);
    }

    // The shell's data object for `files`, which lie in one folder.
    static IDataObject* shell_data_object(const std::vector<fs::path>& files) {
        std::vector<PIDLIST_ABSOLUTE> absolute;
        std::vector<PCUITEMID_CHILD> children;
        IShellFolder* folder = nullptr;
        for (const auto& file : files) {
            PIDLIST_ABSOLUTE item = nullptr;
            if (FAILED(SHParseDisplayName(file.c_str(), nullptr, &item, 0, nullptr))) return nullptr;
            absolute.push_back(item);
            PCUITEMID_CHILD child = nullptr;
            // Each SHBindToParent hands out a new folder reference, so the previous file's is
            // given back first.
            if (folder) folder->Release();
            // `child` points into `item` and isn't an allocation of its own, so the absolute lists
            // may be freed only after GetUIObjectOf has used the children.
            if (FAILED(SHBindToParent(item, IID_PPV_ARGS(&folder), &child))) return nullptr;
            children.push_back(child);
        }
        IDataObject* data = nullptr;
        folder->GetUIObjectOf(nullptr, static_cast<UINT>(children.size()), children.data(), IID_IDataObject,
                              nullptr, reinterpret_cast<void**>(&data));
        folder->Release();
        for (auto item : absolute) CoTaskMemFree(item);
        return data;
    }

    // Visible, because OLE finds the drop target by the window under the pointer.
    test::GlfwWindow window_{true};
    std::vector<fs::path> dropped_;
    test::TempDir dir_;
};

TEST_F(WindowsFileDrop, ADragOfFilesShowsUntilItIsDroppedAndTheToolkitGetsThem) {
    const FileDragWatch watch(window_.get());
    EXPECT_FALSE(watch.files_over());
    const std::vector<fs::path> files{dir_ / path_from_utf8("Ünï clip.mp4"), dir_ / "second.mkv"};
    for (const auto& file : files) test::write_file(file, "media");
    IDataObject* data = shell_data_object(files);
    ASSERT_TRUE(data) << "no shell data object";

    ScriptedDrag drop(watch, DRAGDROP_S_DROP);
    DWORD effect = DROPEFFECT_NONE;
    // DoDragDrop runs its own message loop and returns only when the drag has ended, so what
    // `drop` recorded is complete below.
    EXPECT_EQ(DoDragDrop(data, &drop, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect), DRAGDROP_S_DROP);
    EXPECT_TRUE(drop.shown_during_drag) << "the window never showed the drag";
    // Masked, because the effect can carry further bits such as DROPEFFECT_SCROLL.
    EXPECT_EQ(drop.last_effect & DROPEFFECT_COPY, static_cast<DWORD>(DROPEFFECT_COPY)) << "offered as a copy";
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_FALSE(watch.files_over()) << "the drop ends the look";
    EXPECT_EQ(dropped_, files) << "the toolkit's drop callback has the files";

    ScriptedDrag cancel(watch, DRAGDROP_S_CANCEL);
    // Emptied after the real drop, so that anything found later must come from the cancelled drag.
    dropped_.clear();
    EXPECT_EQ(DoDragDrop(data, &cancel, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_TRUE(cancel.shown_during_drag);
    EXPECT_FALSE(watch.files_over()) << "a drag that leaves ends the look";
    // Gives a late drop event the chance to reach the callback before the list is checked.
    glfwPollEvents();
    EXPECT_TRUE(dropped_.empty());
    data->Release();
}

// --- The window, OpenGL, the taskbar -----------------------------------------------

// Wine answers WM_GETICON only within the program, so the window is made here.
TEST(WindowsWindow, TheTitleBarAndTheTaskbarButtonShowTheProgramsIcon) {
    auto window = AppWindow::open();
    ASSERT_TRUE(window) << window.error();
    HWND handle = glfwGetWin32Window((*window)->handle());
    EXPECT_EQ(test::window_text(handle), L"Vantrel");
    for (const WPARAM kind : {ICON_BIG, ICON_SMALL}) {
        auto icon = reinterpret_cast<HICON>(SendMessageW(handle, WM_GETICON, kind, 0));
        ASSERT_TRUE(icon) << "no icon of kind " << kind;
        ICONINFO info{};
        // GetIconInfo creates copies of the colour and mask bitmaps, which belong to the caller;
        // hence the two DeleteObject calls.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, 256) << "the embedded 256-pixel icon, which the system scales";
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST(WindowsOpenGl, FunctionsComeFromWglAndOpengl32sExports) {
    // Never shown, but its context is made current, which wglGetProcAddress needs to find
    // anything.
    const test::GlfwWindow window(false);
    ASSERT_TRUE(window.get()) << "no OpenGL 3.3 context";
    HMODULE opengl = GetModuleHandleA("opengl32.dll");
    ASSERT_TRUE(opengl);
    // OpenGL 1.1 lies in opengl32.dll itself; WGL knows only what came later.
    for (const char* name : {"glGetIntegerv", "glBindTexture", "glTexImage2D"}) {
        EXPECT_NE(gl_proc_address(name), nullptr) << name;
        // The function pointer types differ, so both sides are cast to void* to compare the bare
        // addresses.
        EXPECT_EQ(reinterpret_cast<void*>(gl_proc_address(name)), reinterpret_cast<void*>(GetProcAddress(opengl, name)))
            << name;
    }
    const auto blit = gl_proc_address("glBlitFramebuffer");
    EXPECT_NE(blit, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(blit), reinterpret_cast<void*>(wglGetProcAddress("glBlitFramebuffer")));
    // An unknown name must give null, so that a missing function can be told from a usable one.
    EXPECT_EQ(gl_proc_address("glNoSuchFunctionAnywhere"), nullptr);
    const auto preview = resolve_gl_functions(gl_proc_address);
    EXPECT_TRUE(preview) << (preview ? "" : preview.error());
}

TEST(WindowsTaskbar, ARunningJobsShareOfTheWork) {
    JobState job;
    EXPECT_EQ(taskbar_progress(job), std::nullopt) << "nothing while no job runs";
    job.compressing = true;
    job.progress = 0.25f;
    // With an empty queue the job's own progress is the whole share.
    EXPECT_EQ(taskbar_progress(job), 0.25f);
    job.progress = 1.5f;
    // Progress beyond the end is capped, 1.5 becoming 1.0.
    EXPECT_EQ(taskbar_progress(job), 1.0f);
    // The third of four items, half done.
    job.queue.resize(4);
    // Positions count from zero, so two items are finished and the third adds its half: (2 + 0.5)
    // / 4 = 0.625.
    job.batch_position = 2;
    job.progress = 0.5f;
    EXPECT_EQ(taskbar_progress(job), 2.5f / 4.0f);
}

TEST(WindowsTaskbar, TheButtonTakesProgressAndItsEnd) {
    const test::GlfwWindow window(true);
    ASSERT_TRUE(window.get());
    TaskbarProgress taskbar(window.get());
    // Lets the window's first events be handled before the taskbar button is asked to show
    // progress.
    for (int i = 0; i < 20; ++i) glfwPollEvents();
    EXPECT_TRUE(taskbar.show(0.0f));
    EXPECT_TRUE(taskbar.show(0.5f));
    // Repeating the same value must still report success.
    EXPECT_TRUE(taskbar.show(0.5f));
    EXPECT_TRUE(taskbar.show(std::nullopt));
}

// --- What the shell starts ---------------------------------------------------------

// Wine's shell hands web addresses to winebrowser, which starts the Linux
// program its settings name: here a script that writes down what it got.
TEST(WindowsDesktop, AWebPageGoesToTheDefaultBrowser) {
    const fs::path record = L"C:\\opened_url.txt";
    std::error_code ignored;
    // A record left by an earlier run would satisfy the wait below at once, without any browser
    // having started.
    fs::remove(record, ignored);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring browser = utf8_to_wide(VANTREL_TEST_DATA_DIR "/../windows/record_url.sh");
    // The registry counts bytes and expects the terminator of a REG_SZ to be included: with
    // two-byte characters, a path of 10 characters takes (10 + 1) * 2 = 22 bytes.
    RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(browser.c_str()),
                   static_cast<DWORD>((browser.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    const std::string page = "https://vantrel.example/privacy";
    ASSERT_TRUE(open_with_desktop(page));
    EXPECT_EQ(wait_for_file(record, 60s).value_or("(nothing opened)"), page + "\n");
}

TEST(WindowsDesktop, ShowFileOpensItsFolderInExplorer) {
    const test::TempDir dir;
    const fs::path folder = dir / path_from_utf8("Vantrel Ausgabe ü");
    const fs::path output = folder / "red clip (1).mp4";
    test::write_file(output, "video");
    ASSERT_TRUE(show_in_file_manager(output));
    // Explorer names its window after the folder it shows.
    HWND explorer = test::wait_for_window(folder.filename().wstring(), 60s);
    ASSERT_TRUE(explorer) << "explorer showed no window for the folder";
    DWORD process = 0;
    GetWindowThreadProcessId(explorer, &process);
    EXPECT_NE(process, GetCurrentProcessId());
    // Closes the folder's window so it doesn't linger on the shared display; being posted, the
    // message doesn't wait for explorer.
    PostMessageW(explorer, WM_CLOSE, 0, 0);
}

TEST(WindowsDesktop, TheInstallerStartsWithoutArguments) {
    const test::TempDir dir;
    const fs::path installer = dir / "Vantrel-Setup-9.9.9.exe";
    fs::copy_file(test::helper_program("recording_installer"), installer);
    ASSERT_TRUE(hand_over_installer(installer));
    // += appends to the file name itself, where / would add a component, giving
    // "Vantrel-Setup-9.9.9.exe.started" beside the copied installer. The copy in its own temporary
    // folder also means no old record can be found.
    fs::path record = installer;
    record += ".started";
    EXPECT_EQ(wait_for_file(record, 60s).value_or("(never started)"), "0\n");
}

}  // namespace
}  // namespace vantrel
