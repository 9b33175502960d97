// What the standard dialogs share: the modal state around them and their nested loop.
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <vector>

class QDialog;
class QWidget;

namespace platform::ui {

// Disables the owner (or, with taskModal and no owner, every enabled top-level window) for the
// scope's life; then enables again what it disabled and gives the activation back to the window
// that had it.
class ModalScope
{
public:
    ModalScope(HWND owner, bool taskModal);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    std::vector<HWND> m_disabled;
    HWND m_active = nullptr;
};

// The top-level window that owns a dialog asked for by hWnd: its top-level ancestor; null for
// null or a window that is gone.
HWND DialogOwner(HWND hWnd);
// The owner of the application's own dialogs: the active window's top-level window, else the
// main window.
HWND ApplicationDialogOwner();

// Shows the dialog beside its owner and runs a nested loop until it finishes. It ends unanswered
// (false) when WM_QUIT arrives or the owner is destroyed meanwhile.
bool RunStandardDialog(QDialog& dialog, HWND owner);

}  // namespace platform::ui
