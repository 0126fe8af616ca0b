#include "app/file_drag_watch.h"

#include <atomic>
#include <cstring>

#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3native.h>

namespace vantrel {

namespace {

FORMATETC file_list_format() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool holds_files(IDataObject* data) {
    FORMATETC format = file_list_format();
    return data && data->QueryGetData(&format) == S_OK;
}

// A copy of the dropped file list that the window can own: GLFW frees what
// WM_DROPFILES brings, while the list from the drag's source stays its own.
// It carries the drop point in the window's client coordinates, as
// WM_DROPFILES does.
HGLOBAL own_file_list(IDataObject* data, HWND window, POINTL point) {
    FORMATETC format = file_list_format();
    STGMEDIUM medium{};
    if (data->GetData(&format, &medium) != S_OK) return nullptr;
    HGLOBAL copy = nullptr;
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const void* source = GlobalLock(medium.hGlobal);
    if (source && size >= sizeof(DROPFILES)) copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy) {
        auto* list = static_cast<DROPFILES*>(GlobalLock(copy));
        std::memcpy(list, source, size);
        POINT client{point.x, point.y};
        ScreenToClient(window, &client);
        list->pt = client;
        list->fNC = FALSE;
        GlobalUnlock(copy);
    }
    if (source) GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return copy;
}

// The window's OLE drop target: it sees a drag of files arrive, move and
// leave, and hands the drop itself to GLFW as the WM_DROPFILES it takes, so
// dropped files reach the program the one usual way.
class FileDropTarget final : public IDropTarget {
public:
    explicit FileDropTarget(HWND window) : window_(window) {}

    std::atomic<bool> files_over{false};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object) return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long left = --references_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        accepting_ = holds_files(data);
        files_over = accepting_;
        return answer(effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return answer(effect); }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        files_over = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
        files_over = false;
        HGLOBAL list = accepting_ ? own_file_list(data, window_, point) : nullptr;
        if (list) SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(list), 0);
        if (effect) *effect = list ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

private:
    HRESULT answer(DWORD* effect) const {
        if (effect) *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

    HWND window_;
    bool accepting_ = false;
    std::atomic<long> references_{1};
};

// One window at a time is watched, as on X11.
struct WatchedWindow {
    HWND window = nullptr;
    FileDropTarget* target = nullptr;
};

WatchedWindow watched;

}  // namespace

FileDragWatch::FileDragWatch(GLFWwindow* window) {
    HWND handle = glfwGetWin32Window(window);
    if (!handle || watched.window) return;
    // OLE on the window's thread, which also answers the drag.
    if (FAILED(OleInitialize(nullptr))) return;
    auto* target = new FileDropTarget(handle);
    if (RegisterDragDrop(handle, target) != S_OK) {
        target->Release();
        OleUninitialize();
        return;
    }
    watched = {handle, target};
    watching_ = true;
}

FileDragWatch::~FileDragWatch() {
    if (!watching_) return;
    RevokeDragDrop(watched.window);
    watched.target->Release();
    watched = {};
    OleUninitialize();
}

bool FileDragWatch::files_over() const {
    return watching_ && watched.target->files_over.load(std::memory_order_relaxed);
}

}  // namespace vantrel
