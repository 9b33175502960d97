// The message loop's handling of one message, and its idle and quit state (internal).
#pragma once

#include "platform/ui/window/internal/WindowRecord.h"

namespace platform::ui {

// As the message loop does with a message it takes: PreTranslateMessage down the window chain
// (through the application object), then dispatch. true when a PreTranslateMessage took it.
bool PumpMessage(MSG& msg, QtEventContext* qt = nullptr);

// An input or posted message that counts for idle processing has arrived: OnIdle starts again
// from count 0 when the loop is next about to wait.
void ResetIdle();
// Called when the event loop is about to wait.
void RunIdle();

// WM_QUIT was taken: the Run loop ends with this code.
bool IsQuitPending();
int QuitCode();
void ClearQuit();

DWORD UiThreadId();
POINT CursorForPost();
// On the user-interface thread, once the Qt application exists.
void InitMessageQueue();

}  // namespace platform::ui
