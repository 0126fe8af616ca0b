// Whether files are being dragged over the window right now, for the drop
// zone's drag-over look. The window toolkit reports only the drop itself.
#pragma once

struct GLFWwindow;

namespace vantrel {

// Watches one window while it lives. On X11 it looks at the drag-and-drop
// messages that reach the window (XdndEnter and XdndPosition while a drag is
// over it, XdndLeave and XdndDrop when it ends) without taking them from the
// toolkit, which still answers them and delivers the drop. On Windows, whose
// WM_DROPFILES comes only with the drop, it is the window's OLE drop target
// and hands the drop on to the toolkit. Where the window system announces
// nothing before a drop, it never reports a drag.
class FileDragWatch {
public:
    explicit FileDragWatch(GLFWwindow* window);
    ~FileDragWatch();
    FileDragWatch(const FileDragWatch&) = delete;
    FileDragWatch& operator=(const FileDragWatch&) = delete;

    bool files_over() const;

private:
    bool watching_ = false;  // one window at a time is watched
};

}  // namespace vantrel
