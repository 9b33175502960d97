// Helpers shared by the files of the window layer (internal).
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

namespace platform::ui {

// Puts the widget at a window rectangle (child: parent client coordinates; top-level: screen).
void PlaceWidget(WindowRecord& rec, const QRect& windowRect);
// Keeps the scroll bars of a window above its child windows.
void RaiseScrollBars(WindowRecord& rec);
// Shows or hides a window with WS_VISIBLE; activate: a top-level window becomes active.
void SetVisibility(HWND h, bool visible, bool activate);
BOOL DestroyWindowImpl(HWND h, bool sendDestroy);
// Focus, capture, activation and the mouse window leave a window that is being destroyed.
void LoseInputBeforeDestroy(HWND h);
void ForgetInputReferences(HWND h);
void KillTimersOf(HWND h);
// A modal loop opened while a focus change is being delivered (a message box from a focus-loss
// handler) changes the focus at once: it suspends the delivery's deferral until it ends.
int SuspendFocusDelivery();
void ResumeFocusDelivery(int depth);
// A top-level window was shown: Qt is told that it is active (or it is activated, with activate).
void NoteShownTopLevel(HWND top, bool activate);
// Qt activated or deactivated a top-level window.
void NoteQtActivation(HWND top, bool active);
// A mouse press on a top-level window that a modal window disabled: the enabled window it owns is
// activated again, also in Qt (the window system may have activated the clicked one).
void ClickOnDisabledTopLevel(HWND top);
// Keys that the window system gives to such a disabled window belong to the window with the
// focus, when the active top-level window holds it; nullptr for none.
HWND KeyTargetWhileBlocked(HWND h);
// Applies changed style bits that show at once (visibility, enabling, mouse transparency).
void ApplyStyleChange(WindowRecord& rec, DWORD oldStyle, DWORD newStyle);
// Qt's enabled state of the widget from WS_DISABLED (child windows only).
void SyncQtEnabled(WindowRecord& rec);
// The Qt window flags of a top-level window's styles.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle);
// Gives a top-level window's widget the flags of its styles and its owner as transient parent
// (a visible window stays visible).
void ApplyTopLevelFlags(WindowRecord& rec);

}  // namespace platform::ui
