/*
 * Turns a Windows message box call into a Qt box: the type bits choose buttons, icon and default
 * button, and the clicked button is mapped back to its ID value. MessageBox moves a call from
 * another thread to the user-interface thread, checks type and window, disables the owner through
 * a ModalScope and then asks either the hook that is set or ShowBox. AfxStandardMessageBox and
 * CWnd::MessageBox only settle owner and caption and end in the same function.
 */
#include "platform/ui/stddlg/MessageBox.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/stddlg/UiLanguage.h"
#include "platform/ui/stddlg/internal/StdModal.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <cstring>
#include <iterator>
#include <utility>

namespace platform::ui {

namespace {

// buttons and ids run in parallel: ids[i] is the answer for buttons[i], and only the first count
// entries are filled.
struct BoxButtons
{
    int count;
    QMessageBox::StandardButton buttons[3];
    int ids[3];
    int escapeId;  // 0: Esc and the close button do nothing
};

// By MB_TYPEMASK, in the order the buttons stand on the box.
const BoxButtons* ButtonsOf(UINT type)
{
    using B = QMessageBox;
    // The type value is the index, so the rows must keep this order: MB_YESNO is 4 and finds the
    // row with Yes and No and no escape answer.
    static const BoxButtons table[] = {
        {1, {B::Ok}, {IDOK}, IDOK},
        {2, {B::Ok, B::Cancel}, {IDOK, IDCANCEL}, IDCANCEL},
        {3, {B::Abort, B::Retry, B::Ignore}, {IDABORT, IDRETRY, IDIGNORE}, 0},
        {3, {B::Yes, B::No, B::Cancel}, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {2, {B::Yes, B::No}, {IDYES, IDNO}, 0},
        {2, {B::Retry, B::Cancel}, {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    const UINT kind = type & MB_TYPEMASK;
    // A kind of 6 or more lies past the table and gives null, which MessageBox turns into an error
    // before anything is shown.
    return kind < std::size(table) ? &table[kind] : nullptr;
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

// A box without a cancel answer: Esc and closing the window do nothing (Qt would take No).
class NoEscapeFilter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The ignored close event leaves the window open, and returning true keeps the box's own
        // close handling from running.
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        // Qt sends ShortcutOverride ahead of the key press itself, so Esc has to be swallowed in
        // both forms.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                e->accept();
                return true;
            }
        return false;
    }
};

int ShowBox(HWND owner, const CString& text, const CString& caption, UINT type, const BoxButtons& kind)
{
    NoEscapeFilter noEscape;  // outlives the box it filters
    QMessageBox box;          // no Qt parent: the owner may be destroyed while the box runs
    box.setWindowTitle(ToQString(caption));
    // Otherwise Qt guesses the format, and a text that looks like HTML would be shown as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setIcon(IconOf(type));
    QPushButton* buttons[3] = {};
    for (int i = 0; i < kind.count; ++i) buttons[i] = box.addButton(kind.buttons[i]);
    // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index past the last button, such as 2
    // on a box with two buttons, falls back to the first.
    const UINT def = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[def < static_cast<UINT>(kind.count) ? def : 0]);
    // For MB_OK this makes OK itself the escape button. With escapeId 0 nothing matches, since no
    // answer is 0.
    for (int i = 0; i < kind.count; ++i)
        if (kind.ids[i] == kind.escapeId) box.setEscapeButton(buttons[i]);
    if (!kind.escapeId) {
        box.installEventFilter(&noEscape);
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    if (!RunStandardDialog(box, owner)) return 0;
    for (int i = 0; i < kind.count; ++i)
        if (box.clickedButton() == buttons[i]) return kind.ids[i];
    return 0;
}

// Called off the user-interface thread: the box runs on that thread, which the caller waits for
// (as SendMessage does); widgets and windows belong to it alone. 0 before the Qt application
// exists.
template <typename F>
int OnUiThread(F f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    int result = 0;
    // The blocking call returns after f has run in the application's thread, so the lambda may
    // refer to the locals here. On that thread itself it would wait for itself forever, hence the
    // IsUiThread test before each use.
    QMetaObject::invokeMethod(
        app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform::ui

int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    using namespace platform::ui;
    // Only the pointers are copied; the texts stay valid because the caller waits here until the
    // box is answered.
    if (!IsUiThread()) return OnUiThread([=] { return ::MessageBox(hWnd, lpText, lpCaption, uType); });
    const BoxButtons* kind = ButtonsOf(uType);
    if (!kind) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    if (hWnd && !::IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const HWND owner = DialogOwner(hWnd);
    MessageBoxRequest request;
    request.owner = owner;
    request.text = CString(lpText ? lpText : "");
    if (lpCaption)
        request.caption = CString(lpCaption);
    else
        request.caption = CString(std::strcmp(AfxGetUiLanguage(), "de") == 0 ? "Fehler" : "Error");
    request.type = uType;
    // Lives until the answer has been computed, so the owner is disabled around a hook just as
    // around the real box.
    ModalScope modal(owner, (uType & MB_TASKMODAL) != 0);
    if (Hook()) return Hook()(request);
    return ShowBox(owner, request.text, request.caption, uType, *kind);
}

int AfxStandardMessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    using namespace platform::ui;
    if (!IsUiThread()) return OnUiThread([=] { return AfxStandardMessageBox(lpszText, lpszCaption, nType); });
    LPCTSTR caption = lpszCaption && *lpszCaption ? lpszCaption : AfxGetAppName();
    // A null caption would make MessageBox show its error caption, so a missing application name
    // becomes an empty text.
    return ::MessageBox(ApplicationDialogOwner(), lpszText, caption ? caption : "", nType);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Unlike in AfxStandardMessageBox, an empty caption is kept; only null is replaced by the
    // application's name.
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}
