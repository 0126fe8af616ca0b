#include "app/file_dialog.h"

#include <windows.h>

#include <shobjidl.h>

#include <string>
#include <thread>
#include <utility>

#include "platform/windows_text.h"

namespace vantrel {

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
struct ComRef {
    Interface* pointer = nullptr;
    ~ComRef() {
        if (pointer) pointer->Release();
    }
    Interface* operator->() const { return pointer; }
};

// "*.mp4;*.mkv;…" in the filter's order.
std::wstring extension_patterns() {
    std::wstring patterns;
    for (const auto extension : FILE_FILTER_EXTENSIONS) {
        if (!patterns.empty()) patterns += L';';
        patterns += L"*." + utf8_to_wide(extension);
    }
    return patterns;
}

// Runs the dialog to its end on the calling thread, which has COM set up
// for it. The chosen files; none when it was cancelled or could not be shown.
std::vector<std::filesystem::path> run_dialog(HWND owner) {
    ComRef<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog.pointer))))
        return {};
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST |
                       FOS_PATHMUSTEXIST);
    const std::wstring title = utf8_to_wide(FILE_DIALOG_TITLE);
    const std::wstring filter_name = utf8_to_wide(FILE_FILTER_NAME);
    const std::wstring patterns = extension_patterns();
    const COMDLG_FILTERSPEC filter{filter_name.c_str(), patterns.c_str()};
    dialog->SetTitle(title.c_str());
    dialog->SetFileTypes(1, &filter);

    ComRef<IShellItemArray> items;
    if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResults(&items.pointer))) return {};
    DWORD count = 0;
    items->GetCount(&count);
    std::vector<std::filesystem::path> chosen;
    for (DWORD i = 0; i < count; ++i) {
        ComRef<IShellItem> item;
        if (FAILED(items->GetItemAt(i, &item.pointer))) continue;
        wchar_t* name = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) && name) {
            chosen.emplace_back(name);
            CoTaskMemFree(name);
        }
    }
    return chosen;
}

}  // namespace

// The dialog belongs to its own thread, which the program's end takes with it.
FileDialog::~FileDialog() = default;

std::expected<void, std::string> FileDialog::open(Wake wake) {
    if (is_open()) return {};
    // The window the click came from: the dialog keeps it disabled while open.
    HWND owner = GetActiveWindow();
    auto [outcome_tx, outcome_rx] = make_channel<Outcome>();
    outcome_rx_ = std::move(outcome_rx);
    std::thread([owner, outcome_tx = std::move(outcome_tx), wake = std::move(wake)]() mutable {
        // A dialog that could not be shown counts as cancelled: the window
        // stays as it was.
        Outcome chosen;
        if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
            chosen = run_dialog(owner);
            CoUninitialize();
        }
        const bool delivered = outcome_tx.send(std::move(chosen));
        if (delivered && wake) wake();
    }).detach();
    return {};
}

}  // namespace vantrel
