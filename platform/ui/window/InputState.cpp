/*
 * Keeps one record of keys, mouse buttons, cursor and message position, and answers the
 * Win32-style input queries from it. The Note functions write the record and the query functions
 * read it back, so an answer is as fresh as the last Note call; nothing here asks the window
 * system for the current state. The rest translates between Qt keys and virtual-key codes, by
 * ranges and one table shared by both directions, and builds Qt key events from characters or
 * virtual keys. The record has no lock.
 */
#include "platform/ui/window/internal/InputState.h"

#include "platform/base/Time.h"
#include "platform/ui/defs/WinInput.h"
#include "platform/ui/window/WinApi.h"

#include <QGuiApplication>

namespace platform::ui {

// Built on the first call and shared from then on. Callers also change fields through the
// reference, as the focus code does with mouseWindow.
InputRecord& Input()
{
    static InputRecord record;
    return record;
}

// Qt's modifier flags do not tell left from right, so a held modifier is booked on the generic and
// the left-hand code. The right-hand entries stay as NoteKey set them.
void NoteModifiers(Qt::KeyboardModifiers m)
{
    InputRecord& in = Input();
    in.down[VK_SHIFT] = in.down[VK_LSHIFT] = (m & Qt::ShiftModifier) != 0;
    in.down[VK_CONTROL] = in.down[VK_LCONTROL] = (m & Qt::ControlModifier) != 0;
    in.down[VK_MENU] = in.down[VK_LMENU] = (m & Qt::AltModifier) != 0;
}

void NoteButtons(Qt::MouseButtons b)
{
    InputRecord& in = Input();
    // A click while Alt is held means Alt was not pressed on its own. A report without buttons
    // leaves the flag as it is.
    if (b != Qt::NoButton) in.altAlone = false;
    in.down[VK_LBUTTON] = (b & Qt::LeftButton) != 0;
    in.down[VK_RBUTTON] = (b & Qt::RightButton) != 0;
    in.down[VK_MBUTTON] = (b & Qt::MiddleButton) != 0;
}

void NoteKey(UINT vk, bool down)
{
    // The code is used as an index below; 0 is also what VkFromQtKey returns for an unknown key.
    if (vk == 0 || vk > 255) return;
    InputRecord& in = Input();
    // Only presses change this: Alt then F clears it, while releasing Alt leaves it readable.
    if (down) in.altAlone = vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
    // Must run before down is updated: the old value tells a first press from auto-repeat. Caps
    // Lock reported down, down, up flips the toggle once.
    if (down && !in.down[vk]) in.toggled[vk] = !in.toggled[vk];
    in.down[vk] = down;
    // MouseKeyFlags and KeyEventForVk read only the generic codes, so a sided key has to update
    // them too.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) in.down[VK_SHIFT] = down;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) in.down[VK_CONTROL] = down;
    if (vk == VK_LMENU || vk == VK_RMENU) in.down[VK_MENU] = down;
}

// Overwrites the toggles that NoteKey counted with the real lock state. The bits have this meaning
// only on X11, so elsewhere NoteKey's count stands.
void NoteLockStates(quint32 nativeModifiers)
{
    static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x11) return;
    constexpr quint32 kLockMask = 1u << 1, kNumLockMask = 1u << 4;  // X11's Lock and Mod2
    Input().toggled[VK_CAPITAL] = (nativeModifiers & kLockMask) != 0;
    Input().toggled[VK_NUMLOCK] = (nativeModifiers & kNumLockMask) != 0;
}

void NoteCursor(QPoint global)
{
    Input().cursor = POINT{global.x(), global.y()};
}

// Kept apart from the cursor field, so later mouse movement does not change what GetMessagePos
// reports.
void NoteMessage(POINT pt, DWORD time)
{
    Input().messagePos = pt;
    Input().messageTime = time;
}

UINT MouseKeyFlags()
{
    const InputRecord& in = Input();
    UINT f = 0;
    if (in.down[VK_LBUTTON]) f |= MK_LBUTTON;
    if (in.down[VK_RBUTTON]) f |= MK_RBUTTON;
    if (in.down[VK_MBUTTON]) f |= MK_MBUTTON;
    if (in.down[VK_SHIFT]) f |= MK_SHIFT;
    if (in.down[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

namespace {

struct KeyPair
{
    int qt;
    UINT vk;
};

// Order matters, because both directions take the first match. VK_TAB goes back to Key_Tab and not
// Key_Backtab, and VK_OEM_1 to the semicolon and not the colon.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

}  // namespace

UINT VkFromQtKey(int key, Qt::KeyboardModifiers m)
{
    // Tested first, since keypad digits share Qt's key codes with the main row: keypad 5 gives
    // VK_NUMPAD5, otherwise '5'. Keypad keys not listed, such as Enter, fall through to the
    // general mapping.
    if (m & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return VK_MULTIPLY;
            case Qt::Key_Plus:
                return VK_ADD;
            case Qt::Key_Minus:
                return VK_SUBTRACT;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return VK_DECIMAL;
            case Qt::Key_Slash:
                return VK_DIVIDE;
            default:
                break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    // Shifted digits of a US keyboard
    switch (key) {
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        default:
            break;
    }
    for (const KeyPair& p : kKeys)
        if (p.qt == key) return p.vk;
    return 0;
}

// Not an exact inverse of VkFromQtKey: VK_NUMPAD5 gives Key_5 with no keypad mark, and codes
// missing from the table, such as VK_ADD or VK_LSHIFT, give 0.
int QtKeyFromVk(UINT vk)
{
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
    for (const KeyPair& p : kKeys)
        if (p.vk == vk) return p.qt;
    return 0;
}

}  // namespace platform::ui

using namespace platform::ui;

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255) return 0;
    const InputRecord& in = Input();
    int v = in.toggled[nVirtKey] ? 1 : 0;
    // Sets the sign bit, so callers may test for a negative result: held and toggled is 0xFF81,
    // toggled alone is 1.
    if (in.down[nVirtKey]) v |= 0xFF80;
    return static_cast<SHORT>(v);
}

// Reads the same record as GetKeyState, but drops the toggle bit.
SHORT GetAsyncKeyState(int vKey)
{
    return static_cast<SHORT>(GetKeyState(vKey) & 0x8000);
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint) return FALSE;
    *lpPoint = Input().cursor;
    return TRUE;
}

DWORD GetMessagePos()
{
    const POINT& p = Input().messagePos;
    // Each coordinate keeps its low 16 bits, x in the low word: (-5, 10) becomes 0x000AFFFB.
    // Callers must sign-extend the halves to get negative positions back.
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
}

LONG GetMessageTime()
{
    return static_cast<LONG>(Input().messageTime);
}

#include "platform/base/codepage.h"

#include <QKeyEvent>

namespace platform::ui {

std::unique_ptr<QKeyEvent> KeyEventForChar(unsigned char ch, Qt::KeyboardModifiers m)
{
    int key = 0;
    switch (ch) {
        case 0x08:
            key = Qt::Key_Backspace;
            break;
        case '\t':
            key = Qt::Key_Tab;
            break;
        case '\r':
        case '\n':
            key = Qt::Key_Return;
            break;
        case 0x1B:
            key = Qt::Key_Escape;
            break;
        default:
            // Control characters become Ctrl plus a letter: 3 gives Key_A + 2, Ctrl+C. Codes 8, 9,
            // 10 and 13 were taken above as Backspace, Tab and Return.
            if (ch >= 1 && ch <= 26) {
                return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A + (ch - 1),
                                                   m | Qt::ControlModifier,
                                                   QString(QChar(static_cast<char16_t>(ch))));
            }
            break;
    }
    // For ordinary characters key is still 0, so the receiver must go by the text.
    const QString text(QChar(static_cast<char16_t>(codepage::Cp1252ToUnicode(ch))));
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, m, text);
}

// Modifiers come from the record, so it must be up to date before the call. The event carries no
// text, and a code without a Qt key still yields an event, with key 0.
std::unique_ptr<QKeyEvent> KeyEventForVk(UINT vk, bool press)
{
    const int key = QtKeyFromVk(vk);
    Qt::KeyboardModifiers m;
    if (Input().down[VK_SHIFT]) m |= Qt::ShiftModifier;
    if (Input().down[VK_CONTROL]) m |= Qt::ControlModifier;
    if (Input().down[VK_MENU]) m |= Qt::AltModifier;
    return std::make_unique<QKeyEvent>(press ? QEvent::KeyPress : QEvent::KeyRelease, key, m);
}

}  // namespace platform::ui
