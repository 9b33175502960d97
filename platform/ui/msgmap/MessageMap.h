// Message maps: BEGIN_MESSAGE_MAP / END_MESSAGE_MAP with the ON_ entries.
//
// Each entry carries a small function (a captureless lambda made by the ON_ macro) that unpacks
// the message and calls the handler, so the handler's signature is checked by the compiler.
// Maps chain to the map of the base class named in BEGIN_MESSAGE_MAP; the first matching entry
// from the most derived class wins. Handlers are named as member pointers: &CMyWnd::OnFoo.
#pragma once

#include "platform/ui/defs/WinMessages.h"

// Forward declarations are enough here because the entry functions are expanded where a map is
// written; that source file needs the full CWnd, CDC or CPoint for the entries it uses.
class CCmdTarget;
class CCmdUI;

#define afx_msg

// Codes of CCmdTarget::OnCmdMsg besides the control notification codes.
inline constexpr int CN_COMMAND = 0;
// Cannot be mistaken for a control notification code, which is the high word of a WM_COMMAND
// wParam and so lies between 0 and 65535.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// The notification that OnCmdMsg hands to ON_NOTIFY handlers as pExtra.
struct AFX_NOTIFY
{
    // The handler's answer to the sender goes through this pointer; the return value of the
    // entry's function says only whether the notification was handled.
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// What an entry's function is called with.
struct AFX_MSGCALL
{
    // OnCmdMsg puts WM_COMMAND here and zeros in wParam and lParam whatever the code,
    // notifications included. Entries reached that way must take their data from nID, nCode and
    // pExtra.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;      // command or control id
    int nCode;     // OnCmdMsg code; for WM_CTLCOLOR the nCtlColor
    void* pExtra;  // CCmdUI* for updates, AFX_NOTIFY* for notifications
};
using AFX_PMSGTHUNK = LRESULT (*)(CCmdTarget*, const AFX_MSGCALL&);

// The kind decides which lookup sees an entry: FindMessageEntry takes Message entries, OnCmdMsg
// the others except End. An Ex kind is matched just like its plain form; the difference lies in
// the function's result. Plain entries return TRUE and end the search, while an Ex handler that
// returns FALSE lets OnCmdMsg go on to later entries and the base maps.
enum class AfxEntryKind : BYTE {
    // Tables carry no length, so the searches run until they meet this kind; a table without it
    // would be read past its end.
    End,
    Message,           // a window message (nMessage)
    Command,           // ON_COMMAND: result TRUE
    CommandEx,         // ON_COMMAND_EX: the handler's BOOL decides whether it was handled
    CommandRange,      // ON_COMMAND_RANGE
    UpdateUI,          // ON_UPDATE_COMMAND_UI
    UpdateUIRange,     // ON_UPDATE_COMMAND_UI_RANGE
    Control,           // ON_CONTROL and the ON_BN_, ON_EN_, ON_CBN_, ON_LBN_, ON_STN_ entries
    ControlRange,      // ON_CONTROL_RANGE
    ControlReflect,    // ON_CONTROL_REFLECT
    ControlReflectEx,  // ON_CONTROL_REFLECT_EX
    Notify,            // ON_NOTIFY
    NotifyEx,          // ON_NOTIFY_EX
    NotifyRange,       // ON_NOTIFY_RANGE
    NotifyReflect,     // ON_NOTIFY_REFLECT
    NotifyReflectEx,   // ON_NOTIFY_REFLECT_EX
};

// One row of a map. A single id is stored as a range of one, with nID equal to nLastID, so one
// inclusive test serves both forms: ON_COMMAND_RANGE(100, 109, ...) answers 100 and 109 and the
// ids between. Window message and reflected entries hold 0 in both, and their ids are not
// compared.
struct AFX_MSGMAP_ENTRY
{
    // Compared for Message entries only; commands and notifications are told apart by kind,
    // although their macros fill this in as well.
    UINT nMessage;
    // Negative codes wrap when stored as UINT, which does no harm because matching uses the low 16
    // bits.
    UINT nCode;
    UINT nID;
    UINT nLastID;
    AfxEntryKind kind;
    // Casts the target to the class that owns the map without a check, so an entry may be run only
    // on an object whose own map chain it was found in.
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP
{
    // A function rather than a pointer to the map, because the base's map is a static local of
    // that function and is reached by calling it. Null marks the end of the chain, as in
    // CCmdTarget.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg instead of calling the handler when asked whether one exists.
struct AFX_CMDHANDLERINFO
{
    // Both fields are written when an entry matches and left as they were when OnCmdMsg returns
    // FALSE, so the caller should set them to null beforehand, as CCmdUI::DoUpdate does.
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Declares two functions because they answer different questions: the virtual one gives the map of
// the object's actual class, where a search starts, and the static one gives the map of a named
// class, which is how a derived map links to its base. The macro leaves the access at protected,
// so members declared after it need their own specifier if they are to be public.
#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override; \
                                                      \
protected:

// Opens the entry table inside a static member function and leaves it unfinished, so just entry
// macros may follow until END_MESSAGE_MAP. Being expanded inside that member function, the
// entries' lambdas may call protected and private handlers of the class. ThisClass is the type
// they cast to, and TheBaseClass is kept for the link made at the end.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        using ThisClass [[maybe_unused]] = theClass;  \
        using TheBaseClass = baseClass;               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Adds the End row, closes the table and links it to the base. If the named base declares no map
// of its own, GetThisMessageMap resolves to the one it inherits. The map is static, so its address
// stays the same for the whole run; FindMessageEntry relies on that when it uses the address as a
// cache key.
#define END_MESSAGE_MAP()                                                                         \
    {                                                                                             \
        0, 0, 0, 0, AfxEntryKind::End, nullptr                                                    \
    }                                                                                             \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// An entry whose function runs the given statements with p_ (this class) and c_ (the call).
#define QUENDAL_ENTRY(kind, msg, code, id, lastId, ...)           \
    {static_cast<UINT>(msg),                                      \
     static_cast<UINT>(code),                                     \
     static_cast<UINT>(id),                                       \
     static_cast<UINT>(lastId),                                   \
     AfxEntryKind::kind,                                          \
     [](CCmdTarget* pTarget_, const AFX_MSGCALL& c_) -> LRESULT { \
         ThisClass* p_ = static_cast<ThisClass*>(pTarget_);       \
         (void)p_;                                                \
         (void)c_;                                                \
         __VA_ARGS__                                              \
     }},
// The statements must return a value on their own, which is why entries with a void handler add
// return 0. Code and ids stay 0 since window messages are looked up by number alone.
#define QUENDAL_MSG(msg, ...) QUENDAL_ENTRY(Message, msg, 0, 0, 0, __VA_ARGS__)
#define QUENDAL_WND(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))
#define QUENDAL_PT(lp) CPoint(static_cast<LPARAM>(lp))

// Window messages
#define ON_WM_CREATE() \
    QUENDAL_MSG(WM_CREATE, return p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam));)
// The handler's result goes back to the sender because in Win32 a FALSE answer to WM_NCCREATE
// stops the window from being created.
#define ON_WM_NCCREATE() \
    QUENDAL_MSG(WM_NCCREATE, return p_->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam));)
#define ON_WM_DESTROY() QUENDAL_MSG(WM_DESTROY, p_->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() QUENDAL_MSG(WM_NCDESTROY, p_->OnNcDestroy(); return 0;)
#define ON_WM_CLOSE() QUENDAL_MSG(WM_CLOSE, p_->OnClose(); return 0;)
#define ON_WM_PAINT() QUENDAL_MSG(WM_PAINT, p_->OnPaint(); return 0;)
// The result matters to the sender: in Win32, nonzero says the background has been erased, and
// zero leaves it marked for erasing in the next paint.
#define ON_WM_ERASEBKGND() \
    QUENDAL_MSG(WM_ERASEBKGND, return p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)));)
// Width and height are taken as unsigned words, unlike the position in ON_WM_MOVE.
#define ON_WM_SIZE()                                                                                     \
    QUENDAL_MSG(WM_SIZE, p_->OnSize(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); \
                return 0;)
// A position can be negative, so the signed macros are needed: x = -8 arrives as 0xFFF8, which
// LOWORD would turn into 65528.
#define ON_WM_MOVE() \
    QUENDAL_MSG(WM_MOVE, p_->OnMove(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)); return 0;)
// The handler gets the sender's own structure, so what it writes there changes the move or resize
// about to happen.
#define ON_WM_WINDOWPOSCHANGING()                                                                       \
    QUENDAL_MSG(WM_WINDOWPOSCHANGING, p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c_.lParam)); \
                return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                                                      \
    QUENDAL_MSG(WM_WINDOWPOSCHANGED, p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c_.lParam)); \
                return 0;)
#define ON_WM_SHOWWINDOW()                                                                                   \
    QUENDAL_MSG(WM_SHOWWINDOW, p_->OnShowWindow(static_cast<BOOL>(c_.wParam), static_cast<UINT>(c_.lParam)); \
                return 0;)
#define ON_WM_ENABLE() QUENDAL_MSG(WM_ENABLE, p_->OnEnable(static_cast<BOOL>(c_.wParam)); return 0;)
// In Win32, wParam is GWL_STYLE (-16) or GWL_EXSTYLE (-20), hence the cast to a signed int.
#define ON_WM_STYLECHANGED()                                                                                 \
    QUENDAL_MSG(WM_STYLECHANGED,                                                                             \
                p_->OnStyleChanged(static_cast<int>(c_.wParam), reinterpret_cast<LPSTYLESTRUCT>(c_.lParam)); \
                return 0;)
#define ON_WM_TIMER() QUENDAL_MSG(WM_TIMER, p_->OnTimer(static_cast<UINT_PTR>(c_.wParam)); return 0;)
// The window passed is the other party of the change: here the one losing the focus, in
// ON_WM_KILLFOCUS the one gaining it.
#define ON_WM_SETFOCUS() QUENDAL_MSG(WM_SETFOCUS, p_->OnSetFocus(QUENDAL_WND(c_.wParam)); return 0;)
#define ON_WM_KILLFOCUS() QUENDAL_MSG(WM_KILLFOCUS, p_->OnKillFocus(QUENDAL_WND(c_.wParam)); return 0;)
// The arguments are not in packing order: the state is the low word of wParam, then comes the
// other window from lParam, then the minimized flag from the high word.
#define ON_WM_ACTIVATE()                                                                                   \
    QUENDAL_MSG(WM_ACTIVATE, p_->OnActivate(LOWORD(c_.wParam), QUENDAL_WND(c_.lParam), HIWORD(c_.wParam)); \
                return 0;)
#define ON_WM_CAPTURECHANGED() \
    QUENDAL_MSG(WM_CAPTURECHANGED, p_->OnCaptureChanged(QUENDAL_WND(c_.lParam)); return 0;)
// The hit code is widened through SHORT to keep its sign: -2 arrives as 0xFFFE and becomes
// 0xFFFFFFFE, which still equals a negative HT constant converted to UINT. Without that step it
// would be 65534 and match none of them.
#define ON_WM_SETCURSOR()                                                                        \
    QUENDAL_MSG(WM_SETCURSOR,                                                                    \
                return p_->OnSetCursor(QUENDAL_WND(c_.wParam),                                   \
                                       static_cast<UINT>(static_cast<SHORT>(LOWORD(c_.lParam))), \
                                       HIWORD(c_.lParam));)
#define ON_WM_NCHITTEST() QUENDAL_MSG(WM_NCHITTEST, return p_->OnNcHitTest(QUENDAL_PT(c_.lParam));)
#define ON_WM_GETDLGCODE() QUENDAL_MSG(WM_GETDLGCODE, return p_->OnGetDlgCode();)
// In Win32 a menu asked for by the keyboard comes with lParam -1, that is -1 for both coordinates,
// which is no place to open it at.
#define ON_WM_CONTEXTMENU() \
    QUENDAL_MSG(WM_CONTEXTMENU, p_->OnContextMenu(QUENDAL_WND(c_.wParam), QUENDAL_PT(c_.lParam)); return 0;)
// wParam is passed whole. Win32 uses its low four bits internally, so a handler compares nID &
// 0xFFF0 with the SC_ constants.
#define ON_WM_SYSCOMMAND() \
    QUENDAL_MSG(WM_SYSCOMMAND, p_->OnSysCommand(static_cast<UINT>(c_.wParam), c_.lParam); return 0;)
#define ON_WM_PARENTNOTIFY() \
    QUENDAL_MSG(WM_PARENTNOTIFY, p_->OnParentNotify(static_cast<UINT>(c_.wParam), c_.lParam); return 0;)

// Shared shape of the button and move entries: wParam holds the key and button flags, lParam the
// point in client coordinates.
#define QUENDAL_MOUSE(msg, fn) \
    QUENDAL_MSG(msg, p_->fn(static_cast<UINT>(c_.wParam), QUENDAL_PT(c_.lParam)); return 0;)
#define ON_WM_MOUSEMOVE() QUENDAL_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() QUENDAL_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() QUENDAL_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() QUENDAL_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() QUENDAL_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() QUENDAL_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() QUENDAL_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() QUENDAL_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() QUENDAL_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// wParam is split here, keys in the low word and the signed wheel distance in the high one, and
// the point is in screen coordinates, unlike that of the other mouse messages. The handler's
// result is returned to the sender.
#define ON_WM_MOUSEWHEEL()                                                                                 \
    QUENDAL_MSG(WM_MOUSEWHEEL,                                                                             \
                return p_->OnMouseWheel(GET_KEYSTATE_WPARAM(c_.wParam), GET_WHEEL_DELTA_WPARAM(c_.wParam), \
                                        QUENDAL_PT(c_.lParam));)
#define ON_WM_MOUSELEAVE() QUENDAL_MSG(WM_MOUSELEAVE, p_->OnMouseLeave(); return 0;)

// Splits lParam into repeat count and flags: 0x001E0001 gives a count of 1 and flags of 0x1E,
// where the low byte is the scan code.
#define QUENDAL_KEY(msg, fn) \
    QUENDAL_MSG(msg, p_->fn(static_cast<UINT>(c_.wParam), LOWORD(c_.lParam), HIWORD(c_.lParam)); return 0;)
#define ON_WM_KEYDOWN() QUENDAL_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() QUENDAL_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() QUENDAL_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() QUENDAL_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() QUENDAL_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() QUENDAL_KEY(WM_SYSCHAR, OnSysChar)

// The position has only 16 bits, so 70000 would arrive as 4464; a longer range has to be read from
// the scroll bar itself. The cast to CScrollBar is unchecked and relies on lParam naming a scroll
// bar control when it is not 0.
#define QUENDAL_SCROLL(msg, fn)                                                                              \
    QUENDAL_MSG(                                                                                             \
        msg, p_->fn(LOWORD(c_.wParam), HIWORD(c_.wParam), static_cast<CScrollBar*>(QUENDAL_WND(c_.lParam))); \
        return 0;)
#define ON_WM_HSCROLL() QUENDAL_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() QUENDAL_SCROLL(WM_VSCROLL, OnVScroll)
// Handled by the control itself. The offset WM_REFLECT_BASE keeps this entry apart from
// ON_WM_HSCROLL, which answers for the scroll bars of the window's children, and no scroll bar
// argument is needed.
#define ON_WM_HSCROLL_REFLECT() \
    QUENDAL_MSG(WM_REFLECT_BASE + WM_HSCROLL, p_->HScroll(LOWORD(c_.wParam), HIWORD(c_.wParam)); return 0;)
#define ON_WM_VSCROLL_REFLECT() \
    QUENDAL_MSG(WM_REFLECT_BASE + WM_VSCROLL, p_->VScroll(LOWORD(c_.wParam), HIWORD(c_.wParam)); return 0;)

// One entry for all WM_CTLCOLORxxx messages; nCtlColor tells which control asks.
#define ON_WM_CTLCOLOR()                                                                           \
    QUENDAL_MSG(WM_CTLCOLOR, return reinterpret_cast<LRESULT>(                                     \
                                 p_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), \
                                                QUENDAL_WND(c_.lParam), static_cast<UINT>(c_.nCode)));)
// As in ON_WM_CTLCOLOR, the kind of control is read from nCode, so whoever runs the entry must
// fill that field as well as wParam. The brush handle is the message result.
#define ON_WM_CTLCOLOR_REFLECT()                               \
    QUENDAL_MSG(WM_REFLECT_BASE + WM_CTLCOLOR,                 \
                return reinterpret_cast<LRESULT>(p_->CtlColor( \
                    CDC::FromHandle(reinterpret_cast<HDC>(c_.wParam)), static_cast<UINT>(c_.nCode)));)
#define ON_WM_DRAWITEM()                                                                                    \
    QUENDAL_MSG(WM_DRAWITEM,                                                                                \
                p_->OnDrawItem(static_cast<int>(c_.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c_.lParam)); \
                return TRUE;)
// The handler answers by filling in the structure behind lParam; TRUE merely tells the sender that
// it did.
#define ON_WM_MEASUREITEM()                                                                          \
    QUENDAL_MSG(WM_MEASUREITEM, p_->OnMeasureItem(static_cast<int>(c_.wParam),                       \
                                                  reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); \
                return TRUE;)
#define ON_WM_MEASUREITEM_REFLECT()                                                \
    QUENDAL_MSG(WM_REFLECT_BASE + WM_MEASUREITEM,                                  \
                p_->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(c_.lParam)); \
                return TRUE;)

// Any message, and thread messages of the application object
#define ON_MESSAGE(message, memberFxn) QUENDAL_MSG(message, return (p_->*(memberFxn))(c_.wParam, c_.lParam);)
// Drops the handler's result and returns 0, whereas ON_MESSAGE passes it back to the sender.
#define ON_THREAD_MESSAGE(message, memberFxn) \
    QUENDAL_MSG(message, (p_->*(memberFxn))(c_.wParam, c_.lParam); return 0;)

// Commands
#define ON_COMMAND(id, memberFxn) \
    QUENDAL_ENTRY(Command, WM_COMMAND, 0, id, id, (p_->*(memberFxn))(); return TRUE;)
// The handler's BOOL becomes the entry's result, so FALSE lets the search go on. It also receives
// the id, which allows one handler to serve several entries.
#define ON_COMMAND_EX(id, memberFxn) \
    QUENDAL_ENTRY(CommandEx, WM_COMMAND, 0, id, id, return (p_->*(memberFxn))(c_.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    QUENDAL_ENTRY(CommandRange, WM_COMMAND, 0, id, idLast, (p_->*(memberFxn))(c_.nID); return TRUE;)
// The TRUE returned here is ignored: for updates OnCmdMsg goes by m_bContinueRouting, which the
// handler sets through ContinueRouting.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                            \
    QUENDAL_ENTRY(UpdateUI, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id,  \
                  (p_->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra)); \
                  return TRUE;)
// The handler is not given the id separately; it reads m_nID of the CCmdUI to tell which command
// of the range is meant.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                      \
    QUENDAL_ENTRY(UpdateUIRange, WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, \
                  (p_->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra));         \
                  return TRUE;)

// Control notifications (WM_COMMAND from a child) and their reflection to the child
#define ON_CONTROL(code, id, memberFxn) \
    QUENDAL_ENTRY(Control, WM_COMMAND, code, id, id, (p_->*(memberFxn))(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    QUENDAL_ENTRY(ControlRange, WM_COMMAND, code, id, idLast, (p_->*(memberFxn))(c_.nID); return TRUE;)
// Placed in the control's own map. The ids are 0 because the control is the target itself and
// matching looks at the code alone.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                       \
    QUENDAL_ENTRY(ControlReflect, WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, (p_->*(memberFxn))(); \
                  return TRUE;)
// A handler returning FALSE leaves the notification unhandled unless a later entry or a base map
// takes it, and OnCmdMsg then reports FALSE to its caller.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    QUENDAL_ENTRY(ControlReflectEx, WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return (p_->*(memberFxn))();)

// WM_NOTIFY and its reflection
#define QUENDAL_NOTIFY_ARGS \
    static_cast<AFX_NOTIFY*>(c_.pExtra)->pNMHDR, static_cast<AFX_NOTIFY*>(c_.pExtra)->pResult
// pExtra must point to an AFX_NOTIFY, since it is dereferenced without a test. The handler writes
// its answer through the second argument, and the notification counts as handled either way.
#define ON_NOTIFY(code, id, memberFxn) \
    QUENDAL_ENTRY(Notify, WM_NOTIFY, code, id, id, (p_->*(memberFxn))(QUENDAL_NOTIFY_ARGS); return TRUE;)
// Takes the id ahead of the two notification arguments, and its BOOL decides whether the search
// ends.
#define ON_NOTIFY_EX(code, id, memberFxn) \
    QUENDAL_ENTRY(NotifyEx, WM_NOTIFY, code, id, id, return (p_->*(memberFxn))(c_.nID, QUENDAL_NOTIFY_ARGS);)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    QUENDAL_ENTRY(NotifyRange, WM_NOTIFY, code, id, idLast, (p_->*(memberFxn))(c_.nID, QUENDAL_NOTIFY_ARGS); \
                  return TRUE;)
// No id is passed, unlike in ON_NOTIFY_RANGE, since the handler belongs to the control that sent
// the notification.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                \
    QUENDAL_ENTRY(NotifyReflect, WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                  (p_->*(memberFxn))(QUENDAL_NOTIFY_ARGS);                \
                  return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                               \
    QUENDAL_ENTRY(NotifyReflectEx, WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, \
                  return (p_->*(memberFxn))(QUENDAL_NOTIFY_ARGS);)

// BN_CLICKED is 0, the same as CN_COMMAND, so ON_COMMAND with the button's id answers the same
// click; whichever entry comes first in the map is used.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// In Win32 this comes before the changed text is drawn, and EN_CHANGE after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// A Win32 static control sends its notifications only if it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// Code numbers repeat between control classes: CBN_SELCHANGE and LBN_SELCHANGE are both 1. The id
// is what separates them, so an entry of the wrong family would still match.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// A Win32 list box needs the LBS_NOTIFY style to send this and LBN_DBLCLK.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
