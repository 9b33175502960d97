// The layer's record of input: key states, the cursor, the place and time of the last message
// (internal). GetKeyState, GetCursorPos and GetMessagePos read it.
#pragma once

#include "platform/ui/defs/WinDef.h"

#include <QPoint>
#include <Qt>

namespace platform::ui {

struct InputRecord
{
    bool down[256] = {};
    bool toggled[256] = {};
    POINT cursor{0, 0};      // screen position of the last mouse event
    POINT messagePos{0, 0};  // of the message last taken from the queue or from input
    DWORD messageTime = 0;
    HWND mouseWindow = nullptr;  // the window the last mouse event went to
    bool altAlone = false;       // Alt went down and no other key or button since
};
InputRecord& Input();

void NoteModifiers(Qt::KeyboardModifiers modifiers);
void NoteButtons(Qt::MouseButtons buttons);
void NoteKey(UINT vk, bool down);
// The lock keys' states as the window system reports them with a key event (X11 only: the caps
// and num lock modifiers), so that they are right before the program saw them pressed.
void NoteLockStates(quint32 nativeModifiers);
void NoteCursor(QPoint global);
void NoteMessage(POINT pt, DWORD time);

// The MK_ flags of the current key and button states.
UINT MouseKeyFlags();
// The virtual key of a Qt key (0 when it has none).
UINT VkFromQtKey(int key, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual key (0 when it has none).
int QtKeyFromVk(UINT vk);

}  // namespace platform::ui

#include <memory>
class QKeyEvent;

namespace platform::ui {
// The key press that types a character (cp1252), control characters as their keys.
std::unique_ptr<QKeyEvent> KeyEventForChar(unsigned char ch,
                                           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The key press or release of a virtual key.
std::unique_ptr<QKeyEvent> KeyEventForVk(UINT vk, bool press);
}  // namespace platform::ui
