/*
 * Implements the "Edit" window class on top of Qt's text widgets, a QLineEdit for one line and a
 * QPlainTextEdit for ES_MULTILINE. CreateEditWidget builds the widget and leaves an EditState in
 * the window record, where EditProc finds it by handle and turns messages into widget calls.
 * Keyboard and mouse messages go through EditProc before Qt sees them, which is where typed
 * characters are filtered. Text changes come back through Qt's textChanged signal as EN_UPDATE and
 * EN_CHANGE, unless a Programmatic guard is active. RegisterEditClass has to run before
 * CEdit::Create can make such a window.
 */
#include "platform/ui/controls/Edit.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/text/internal/QtText.h"
#include "platform/ui/window/internal/InputState.h"

#include "platform/base/AnsiCase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextOption>
#include <climits>
#include <cstring>

using namespace platform::ui;

namespace {

// Per-window state, owned by the window record. CreateEditWidget sets just one of the two widget
// pointers, and the rest of the code picks its branch by testing which one is set. Being
// QPointers, they turn null when Qt deletes the widget.
struct EditState : ControlState
{
    QPointer<QLineEdit> line;
    QPointer<QPlainTextEdit> multi;
    int programmatic = 0;  // changes made by a message, which send their own notifications
    UINT limit = 30000;
    // The widget's palette before the parent's colours were applied; ApplyColors starts from it at
    // each paint.
    QPalette basePalette;
    bool colored = false;
};

EditState* State(WindowRecord* rec)
{
    return rec ? static_cast<EditState*>(rec->control.get()) : nullptr;
}

// Scope guard around text changes made by a message. While the count is above zero the textChanged
// handler stays silent, so the message case decides which notifications go out. A counter rather
// than a flag lets guards nest.
struct Programmatic
{
    explicit Programmatic(EditState* s) : st(s) { ++st->programmatic; }
    ~Programmatic() { --st->programmatic; }
    EditState* st;
};

QString GetQText(const EditState& st)
{
    if (st.line) return st.line->text();
    if (st.multi) return st.multi->toPlainText();
    return QString();
}

// Windows keeps the lines of a multi-line edit apart with CR LF.
CString GetText(const EditState& st)
{
    CString t = FromQString(GetQText(st));
    // Qt separates lines with a single LF, so "a\nb" (3 characters) is reported as "a\r\nb" (4).
    // WM_GETTEXT and WM_GETTEXTLENGTH both use this form, so a buffer sized from the length fits
    // the text.
    if (st.multi) t.Replace("\n", "\r\n");
    return t;
}

void SetQText(EditState& st, const char* text)
{
    // Null text counts as empty. Setting the text also clears the modified mark, so EM_GETMODIFY
    // then answers false until the next change.
    CString t(text ? text : "");
    if (st.line) {
        st.line->setText(ToQString(t));
        st.line->setModified(false);
    } else if (st.multi) {
        t.Replace("\r\n", "\n");
        st.multi->setPlainText(ToQString(t));
        st.multi->document()->setModified(false);
    }
}

void Notify(HWND h, std::initializer_list<UINT> codes)
{
    for (UINT code : codes) {
        // The parent's handler for one code may destroy the edit, so the window is checked again
        // before each further code is sent.
        if (!::IsWindow(h)) return;
        SendCommandToParent(h, code);
    }
}

// Brings the widget in line with the style bits in the record. It runs at creation and again after
// each message that changes a style, so it must set both the on and the off state of what it
// handles. With both ES_CENTER and ES_RIGHT set, right alignment wins.
void ApplyStyle(WindowRecord& rec, EditState& st)
{
    Qt::Alignment align = Qt::AlignLeft;
    if (rec.style & ES_CENTER) align = Qt::AlignHCenter;
    if (rec.style & ES_RIGHT) align = Qt::AlignRight;
    const bool readOnly = (rec.style & ES_READONLY) != 0;
    if (QLineEdit* le = st.line) {
        le->setAlignment(align | Qt::AlignVCenter);
        le->setReadOnly(readOnly);
        le->setFrame((rec.style & WS_BORDER) || (rec.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
        le->setEchoMode((rec.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    } else if (QPlainTextEdit* pe = st.multi) {
        pe->setReadOnly(readOnly);
        QTextOption option = pe->document()->defaultTextOption();
        // The option is replaced only when the alignment differs, so an unrelated style change
        // does not lay the document out again.
        if (option.alignment() != align) {
            option.setAlignment(align);
            pe->document()->setDefaultTextOption(option);
        }
        pe->setFrameShape(((rec.style & WS_BORDER) || (rec.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
                              ? QFrame::StyledPanel
                              : QFrame::NoFrame);
        pe->setVerticalScrollBarPolicy((rec.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        pe->setHorizontalScrollBarPolicy((rec.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
        // Either style means that long lines scroll sideways instead of wrapping at the widget's
        // width.
        pe->setLineWrapMode((rec.style & (WS_HSCROLL | ES_AUTOHSCROLL)) ? QPlainTextEdit::NoWrap
                                                                        : QPlainTextEdit::WidgetWidth);
    }
}

QWidget* CreateEditWidget(WindowRecord& rec, QWidget* parent)
{
    auto st = std::make_unique<EditState>();
    const HWND h = rec.hwnd;
    QWidget* w;
    // The handler captures the window handle and looks the record up at each signal, so it never
    // holds a pointer to a state that is gone. A missing record or an active Programmatic guard
    // ends it without a notification.
    auto changed = [h]() {
        EditState* s = State(FindWindowRecord(h));
        if (s && !s->programmatic)
            RunAtEventBoundary([&] { Notify(h, {EN_UPDATE, EN_CHANGE}); });  // a Qt signal
    };
    if (rec.style & ES_MULTILINE) {
        auto* pe = new QPlainTextEdit(parent);
        st->multi = pe;
        // A QPlainTextEdit is a scroll area whose text is painted, and whose mouse events arrive,
        // on its viewport. The viewport is therefore registered for both, and also refuses drops
        // below.
        rec.paintWidget = pe->viewport();
        rec.eventObjects.push_back(pe->viewport());
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, changed);
        w = pe;
    } else {
        auto* le = new QLineEdit(parent);
        le->setMaxLength(static_cast<int>(st->limit));
        st->line = le;
        QObject::connect(le, &QLineEdit::textChanged, le, changed);
        w = le;
    }
    w->setAcceptDrops(false);  // dropped text would go past WM_CHAR
    if (st->multi) st->multi->viewport()->setAcceptDrops(false);
    st->basePalette = w->palette();
    {
        // The initial text goes in under the guard, so creating the window does not report a
        // change to the parent.
        Programmatic p(st.get());
        SetQText(*st, rec.text.GetString());
    }
    ApplyStyle(rec, *st);
    rec.control = std::move(st);
    return w;
}

// The parent's colours for the field (asked each time the edit paints).
void ApplyColors(HWND h, WindowRecord& rec, EditState& st)
{
    QWidget* w = rec.widget;
    if (!w) return;
    HDC hdc = CreatePaintContext(h, nullptr, QPoint(), QRect());
    // A read-only or disabled edit asks for its colours with the static control's message, as on
    // Windows.
    const bool grey = (rec.style & (ES_READONLY | WS_DISABLED)) != 0;
    const ControlColors c = AskControlColors(h, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, hdc);
    DeletePaintContext(hdc);
    // The parent's handler ran in between and may have destroyed the window, so neither the record
    // nor the state may be touched before this check.
    if (!::IsWindow(h) || !w) return;
    // Starting from the base palette drops a colour that the parent supplied at an earlier paint
    // but no longer does.
    QPalette pal = st.basePalette;
    if (c.hasBrush) pal.setBrush(QPalette::Base, c.brush);
    if (c.hasText) pal.setColor(QPalette::Text, c.text);
    // Setting a palette asks for a repaint, and this runs during WM_PAINT. Without the comparison
    // each paint would cause the next one.
    if (pal != w->palette()) w->setPalette(pal);
}

// A one-line edit without ES_AUTOHSCROLL takes only as much typed text as its field shows.
bool FitsWithoutScrolling(const WindowRecord& rec, const EditState& st, unsigned char ch)
{
    QLineEdit* le = st.line;
    if (!le || (rec.style & ES_AUTOHSCROLL)) return true;
    QString text = le->text();
    // Builds the text as it would be after typing: the character replaces the selection, or is
    // inserted at the cursor when nothing is selected.
    const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    const int length = le->hasSelectedText() ? static_cast<int>(le->selectedText().size()) : 0;
    const char typed[2] = {static_cast<char>(ch), 0};
    text.replace(start, length, ToQString(typed));
    // A password field is measured by the dots it shows, not by the hidden characters, whose
    // widths differ.
    if (le->echoMode() == QLineEdit::Password) text.fill(QChar(0x25CF));
    const int frame =
        le->hasFrame() ? le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, le) : 0;
    const QMargins margins = le->textMargins();
    // The frame counts on both sides, and 4 more pixels are kept back. A field 100 wide with a
    // frame of 2 and no margins leaves 100 - 4 - 4 = 92 pixels for the text.
    const int room = le->width() - 2 * frame - 4 - margins.left() - margins.right();
    return le->fontMetrics().horizontalAdvance(text) <= room;
}

// Passes a key message on to the Qt widget. The Qt event that caused the message is used when
// there is one; otherwise, as for a key message sent by code, an equivalent event is built.
// Returns false when nothing reached the widget.
bool DeliverOrSynthesize(HWND h, WindowRecord& rec, UINT msg, WPARAM wParam)
{
    if (DeliverQtEvent(h, msg, wParam)) return true;
    // A typed key whose character follows as WM_CHAR goes to Qt there, not here as well.
    if (const DispatchFrame* f = CurrentDispatchFrame();
        f && f->qt && f->qt->event && f->msg.hwnd == h && f->qt->message != msg)
        return false;
    QWidget* w = rec.widget;
    if (!w) return false;
    // Qt numbers Backspace, Return and Enter just below Key_Insert, and Delete, Home, End and the
    // arrows above it. The comparison therefore lets editing and movement keys act at the key down
    // and leaves the others to WM_CHAR.
    std::unique_ptr<QKeyEvent> ke;
    if (msg == WM_CHAR)
        ke = KeyEventForChar(static_cast<unsigned char>(wParam));
    else if ((msg == WM_KEYDOWN || msg == WM_KEYUP) &&
             QtKeyFromVk(static_cast<UINT>(wParam)) >= Qt::Key_Insert)
        ke = KeyEventForVk(static_cast<UINT>(wParam), msg == WM_KEYDOWN);
    // Keys that type a character (Backspace, Enter, Ctrl+V and the like) act at their WM_CHAR,
    // as on Windows; acting at the key down as well would do it twice.
    if (!ke) return false;
    SendQtEventDirect(w, ke.get());
    return true;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    EditState* st = State(rec);
    // A window without a record gets 0. One with a record but no edit state yet, as during
    // creation, gets the default handling.
    if (!rec || !st) return rec ? ::DefWindowProc(h, msg, wParam, lParam) : 0;
    QLineEdit* le = st->line;
    QPlainTextEdit* pe = st->multi;
    switch (msg) {
        case WM_SETTEXT: {
            {
                Programmatic p(st);
                SetQText(*st, reinterpret_cast<LPCTSTR>(lParam));
            }
            rec->text = reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : "";
            // Only a one-line edit reports WM_SETTEXT to the parent. A multi-line edit stays
            // silent, because the guard above also held back the Qt signal.
            if (le) Notify(h, {EN_UPDATE, EN_CHANGE});
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* buf = reinterpret_cast<char*>(lParam);
            if (!buf || wParam == 0) return 0;
            const CString t = GetText(*st);
            // The size in wParam includes the terminating zero: with a size of 5, "Hello" is
            // copied as "Hell" plus the zero, and 4 is returned.
            const int len = std::min(t.GetLength(), static_cast<int>(wParam) - 1);
            std::memcpy(buf, t.GetString(), static_cast<size_t>(len));
            buf[len] = '\0';
            return len;
        }
        case WM_GETTEXTLENGTH:
            return GetText(*st).GetLength();
        case EM_GETSEL: {
            int start = 0, end = 0;
            if (le) {
                // QLineEdit gives -1 as the selection start when nothing is selected, so the
                // cursor position then serves as both start and end.
                start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                end = le->hasSelectedText() ? le->selectionEnd() : start;
            } else if (pe) {
                const QTextCursor c = pe->textCursor();
                start = c.selectionStart();
                end = c.selectionEnd();
            }
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
            // The packed result holds 16 bits for each end and stops at 65535. Callers with longer
            // text need the values written through the two pointers.
            return MAKELRESULT(static_cast<WORD>(std::min(start, 0xFFFF)),
                               static_cast<WORD>(std::min(end, 0xFFFF)));
        }
        case EM_SETSEL: {
            const int len = static_cast<int>(GetQText(*st).size());
            int start = static_cast<int>(static_cast<INT_PTR>(wParam));
            int end = static_cast<int>(lParam);
            // A start of -1 only removes the selection and leaves the text as it is.
            if (start == -1) {
                if (le) le->deselect();
                if (pe) {
                    QTextCursor c = pe->textCursor();
                    c.clearSelection();
                    pe->setTextCursor(c);
                }
                return 0;
            }
            // A negative or too large end means the end of the text. With 5 characters, (0, -1)
            // selects 0 to 5 and (3, 99) selects 3 to 5.
            if (end < 0 || end > len) end = len;
            start = std::clamp(start, 0, len);
            if (le) {
                le->setCursorPosition(end);
                // A start beyond the end gives a negative length, which selects backwards: (4, 1)
                // selects 1 to 4 with the cursor at 1.
                if (start != end) le->setSelection(start, end - start);
            } else if (pe) {
                QTextCursor c = pe->textCursor();
                c.setPosition(start);
                c.setPosition(end, QTextCursor::KeepAnchor);
                pe->setTextCursor(c);
            }
            return 0;
        }
        case EM_REPLACESEL: {
            CString t(reinterpret_cast<LPCTSTR>(lParam));
            {
                // Both insert calls replace the current selection. The guard holds back the
                // signal, so the parent gets one EN_UPDATE and one EN_CHANGE from the Notify
                // below, not two of each.
                Programmatic p(st);
                if (le) le->insert(ToQString(t));
                if (pe) {
                    t.Replace("\r\n", "\n");
                    pe->insertPlainText(ToQString(t));
                }
            }
            Notify(h, {EN_UPDATE, EN_CHANGE});
            return 0;
        }
        case EM_LIMITTEXT:
            // Zero asks for the largest limit. A one-line edit also hands the limit to Qt, while
            // for a multi-line edit it is tested in WM_CHAR.
            st->limit = wParam ? static_cast<UINT>(wParam) : 0x7FFFFFFEu;
            if (le) le->setMaxLength(static_cast<int>(std::min<UINT>(st->limit, INT_MAX)));
            return 0;
        case EM_GETLIMITTEXT:
            return st->limit;
        case EM_SETREADONLY:
            // The style bit has to change along with the widget, because ApplyColors chooses the
            // colour message by it and ApplyStyle sets the widget from it.
            if (wParam)
                rec->style |= ES_READONLY;
            else
                rec->style &= ~ES_READONLY;
            ApplyStyle(*rec, *st);
            return TRUE;
        case EM_GETMODIFY:
            return le ? le->isModified() : (pe ? pe->document()->isModified() : FALSE);
        case EM_SETMODIFY:
            if (le) le->setModified(wParam != 0);
            if (pe) pe->document()->setModified(wParam != 0);
            return 0;
        case EM_CANUNDO:
            return le ? le->isUndoAvailable() : (pe ? pe->document()->isUndoAvailable() : FALSE);
        case EM_UNDO:
        case WM_UNDO:
            if (le) le->undo();
            if (pe) pe->undo();
            return TRUE;
        case EM_EMPTYUNDOBUFFER:
            if (pe) pe->document()->clearUndoRedoStacks();
            return 0;
        case WM_CUT:
            if (le) le->cut();
            if (pe) pe->cut();
            return 0;
        case WM_COPY:
            if (le) le->copy();
            if (pe) pe->copy();
            return 0;
        case WM_PASTE:
            if (le) le->paste();
            if (pe) pe->paste();
            return 0;
        case WM_CLEAR:
            if (le) le->del();
            if (pe) pe->textCursor().removeSelectedText();
            return 0;
        case EM_GETLINECOUNT:
            return pe ? pe->document()->blockCount() : 1;
        case EM_SETPASSWORDCHAR:
            if (wParam)
                rec->style |= ES_PASSWORD;
            else
                rec->style &= ~ES_PASSWORD;
            ApplyStyle(*rec, *st);
            return 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            // The handle is kept even if no font can be found for it; the widget then keeps the
            // font it had.
            if (const QFont* f = FontOf(rec->font); f && rec->widget) rec->widget->setFont(*f);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_SETFOCUS:
            Notify(h, {EN_SETFOCUS});
            return 0;
        case WM_KILLFOCUS:
            Notify(h, {EN_KILLFOCUS});
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            // An edit takes the focus when clicked.
            if (::GetFocus() != h) ::SetFocus(h);
            // Taking the focus sends notifications, and a handler may destroy the window before
            // the click is delivered.
            if (::IsWindow(h)) DeliverQtEvent(h, msg, wParam);
            return 0;
        case WM_CHAR: {
            // The styles act on typed characters here, read live, so a change of style at run
            // time takes effect at the next character.
            if (wParam >= 0x20 && (rec->style & ES_NUMBER) &&
                !IsAnsiDigit(static_cast<unsigned char>(wParam)))
                return 0;
            // The changed character replaces wParam, so the width test and the delivery below both
            // work with the letter that will appear.
            if (rec->style & ES_UPPERCASE)
                wParam = AnsiToUpper(static_cast<unsigned char>(wParam));
            else if (rec->style & ES_LOWERCASE)
                wParam = AnsiToLower(static_cast<unsigned char>(wParam));
            const int len = static_cast<int>(GetQText(*st).size());
            const bool selection = le ? le->hasSelectedText() : (pe && pe->textCursor().hasSelection());
            // A full field still takes a character that replaces a selection: at limit 3, "abc"
            // refuses a fourth letter but accepts one typed over "b". Codes below 0x20 skip both
            // tests, so Backspace still works in a full field.
            if (wParam >= 0x20 && ((static_cast<UINT>(len) >= st->limit && !selection) ||
                                   !FitsWithoutScrolling(*rec, *st, static_cast<unsigned char>(wParam)))) {
                Notify(h, {EN_MAXTEXT});
                return 0;
            }
            // No guard here: typed text is meant to reach the parent through the textChanged
            // signal.
            DeliverOrSynthesize(h, *rec, msg, wParam);
            return 0;
        }
        case WM_KEYDOWN:
        case WM_KEYUP:
            DeliverOrSynthesize(h, *rec, msg, wParam);
            return 0;
        case WM_MOUSEWHEEL: {
            bool accepted = false;
            // A wheel turn the widget has no use for goes on to the default handling instead of
            // being swallowed.
            if (!DeliverQtEvent(h, msg, wParam, &accepted) || !accepted)
                return ::DefWindowProc(h, msg, wParam, lParam);
            return 0;
        }
        case WM_CONTEXTMENU:
            if (!DeliverQtEvent(h, msg, wParam)) return ::DefWindowProc(h, msg, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            DeliverQtEvent(h, msg, wParam);
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // F10 and Alt alone reach the menu bar as in any other window.
            DeliverQtEvent(h, msg, wParam);
            return ::IsWindow(h) ? ::DefWindowProc(h, msg, wParam, lParam) : 0;
        case WM_SYSCHAR:
            // Alt+letter is never typed: it goes to the menu bar as in any other window.
            return ::DefWindowProc(h, msg, wParam, lParam);
        case WM_PAINT:
            // The colours are fetched before Qt paints, so the parent's answer already shows in
            // this paint. The parent may destroy the window while answering, hence the check that
            // follows.
            ApplyColors(h, *rec, *st);
            if (::IsWindow(h)) DeliverQtEvent(h, msg, wParam);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the field paints its own background
        case WM_GETDLGCODE: {
            const UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            // A one-line edit does not claim Enter, Tab or Esc, so they stay with the dialog.
            if (!pe) return code;
            // A multi-line edit takes every key except those the dialog acts on: Esc, Tab
            // (Ctrl+Tab is typed), and Enter without ES_WANTRETURN (the default button).
            if (const MSG* m = reinterpret_cast<const MSG*>(lParam); m && m->message == WM_KEYDOWN) {
                if (m->wParam == VK_ESCAPE) return code;
                if (m->wParam == VK_TAB) return (::GetKeyState(VK_CONTROL) & 0x8000) ? code | DLGC_WANTTAB : code;
                if (m->wParam == VK_RETURN && !(rec->style & ES_WANTRETURN)) return code;
            }
            // Also the answer when lParam carries no message, that is, when the question is about
            // the control in general and not about one key.
            return code | DLGC_WANTALLKEYS;
        }
        case WM_STYLECHANGED:
            ApplyStyle(*rec, *st);
            return 0;
        case WM_ENABLE:
            ::InvalidateRect(h, nullptr, FALSE);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

// Ties the name "Edit" to its window procedure and widget factory. CEdit::Create asks for the
// class by this same name, so the two must stay equal.
void RegisterEditClass()
{
    WindowClassInfo info;
    info.name = "Edit";
    info.style = CS_DBLCLKS | CS_PARENTDC;
    info.proc = &EditProc;
    info.createWidget = &CreateEditWidget;
    info.createTempWnd = []() -> CWnd* { return new CEdit; };
    info.wrapsQtWidget = true;
    info.cursor = ::LoadCursor(nullptr, IDC_IBEAM);
    RegisterWindowClass(info);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD start = 0, end = 0;
    // The ends are read through pointers rather than from the packed result, which cannot hold
    // positions above 65535.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    // Widening through INT_PTR keeps the sign, so a start of -1 arrives as the -1 that EM_SETSEL
    // tests for.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
