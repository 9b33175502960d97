/*
 * Runs the window class "Button": ButtonProc turns mouse, keyboard and BM_ messages into changes
 * of a ButtonState kept in the window's record, and Paint draws from that state. A finished press
 * goes through Click, which updates automatic types by sending BM_SETCHECK and then tells the
 * parent. Owner-drawn buttons take another path: Paint sends WM_DRAWITEM to the parent, and
 * CButton::OnChildNotify passes that message to the virtual DrawItem. Messages sent on the way can
 * run program code that destroys the window, which is why several paths look it up again
 * afterwards.
 */
#include "platform/ui/controls/Button.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/text/internal/QtText.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

using namespace platform::ui;

namespace {

// The pressed look and the mouse press are kept apart: while the button has the capture, the
// pointer can leave it, which clears pushed but leaves tracking set.
struct ButtonState : ControlState
{
    // 0 is unchecked, 1 checked and 2 the undetermined third state, the values of the BST_
    // constants.
    int check = 0;
    bool pushed = false;    // drawn pressed
    bool tracking = false;  // the left button went down on it
    bool spaceDown = false;
    bool focused = false;
    bool focusChanged = false;  // the next owner-drawn paint tells the focus change (ODA_FOCUS)
};

// Creates the state on first use. The cast relies on the record's control slot holding nothing but
// a ButtonState, so call this for windows of this class only.
ButtonState& State(WindowRecord& rec)
{
    if (!rec.control) rec.control = std::make_unique<ButtonState>();
    return static_cast<ButtonState&>(*rec.control);
}

DWORD Type(const WindowRecord& rec)
{
    return rec.style & BS_TYPEMASK;
}

// Owner-drawn buttons count as push buttons here, which also decides their dialog code in
// WM_GETDLGCODE.
bool IsPush(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_USERBUTTON || type == BS_PUSHBOX ||
           type == BS_OWNERDRAW;
}
bool IsCheck(DWORD type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void Redraw(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

// Checks an automatic radio button and clears the others of its group.
void CheckInGroup(HWND h)
{
    HWND parent = ::GetParent(h);
    WindowRecord* pr = FindWindowRecord(parent);
    if (!pr) return;
    const std::vector<HWND>& list = pr->children;
    auto it = std::find(list.begin(), list.end(), h);
    if (it == list.end()) return;
    auto first = it;
    // Walks back to the nearest sibling with WS_GROUP, h itself included, or to the first child.
    // With children A (WS_GROUP), B, C, D (WS_GROUP) and h = C, it stops at A and the group
    // becomes A, B, C.
    while (first != list.begin()) {
        WindowRecord* r = FindWindowRecord(*first);
        if (r && (r->style & WS_GROUP)) break;
        --first;
    }
    // The handles are copied before any message goes out, because a handler may change the
    // parent's child list and invalidate the iterators.
    std::vector<HWND> group;
    for (auto g = first; g != list.end(); ++g) {
        WindowRecord* r = FindWindowRecord(*g);
        if (g != first && r && (r->style & WS_GROUP)) break;
        group.push_back(*g);
    }
    for (HWND other : group) {
        WindowRecord* r = FindWindowRecord(other);
        // Labels, other controls and plain radio buttons inside the group keep their state; a
        // handle destroyed meanwhile has no record and is skipped.
        if (!r || r->cls != FindWindowClass("Button") || Type(*r) != BS_AUTORADIOBUTTON) continue;
        ::SendMessage(other, BM_SETCHECK, other == h ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// A completed click: automatic buttons change their state, then the parent hears BN_CLICKED.
void Click(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return;
    ButtonState& st = State(*rec);
    switch (Type(*rec)) {
        // Any state other than unchecked turns to unchecked, so the box alternates between two
        // states.
        case BS_AUTOCHECKBOX:
            ::SendMessage(h, BM_SETCHECK, st.check ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        // Steps through 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
        case BS_AUTO3STATE:
            ::SendMessage(h, BM_SETCHECK, (st.check + 1) % 3, 0);
            break;
        case BS_AUTORADIOBUTTON:
            CheckInGroup(h);
            break;
        default:
            break;
    }
    // The new check state is in place before the parent hears of the click, so its handler can
    // read it with BM_GETCHECK. The messages above may have destroyed the window, hence the test.
    if (::IsWindow(h)) SendCommandToParent(h, BN_CLICKED);
}

void SetPushed(HWND h, ButtonState& st, bool pushed)
{
    // Returning early when nothing changes spares a repaint for each mouse move during a press.
    if (st.pushed == pushed) return;
    st.pushed = pushed;
    Redraw(h);
}

// The classic group box: an etched frame through the middle of the label's line, the label
// over it on the background.
void DrawGroupBox(HDC hdc, const WindowRecord& rec, const RECT& rc, QPainter* p, const QBrush& background,
                  const QColor& textColor)
{
    RECT cell{8, 0, rc.right - 8, rc.bottom};
    const bool labelled = !rec.text.IsEmpty();
    // DT_CALCRECT draws nothing and shrinks cell to the label's size, which the frame and the
    // background patch below depend on.
    if (labelled) DrawControlText(hdc, rec, rec.text, &cell, DT_SINGLELINE | DT_CALCRECT, textColor);
    const int lineHeight = labelled ? cell.bottom - cell.top : 0;
    // A label 16 pixels high puts the frame's top edge at 8, halfway down the text line; without a
    // label it sits at 0.
    RECT frame{0, lineHeight / 2, rc.right, rc.bottom};
    ::DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (!labelled) return;
    // The patch reaches 2 pixels past the label on both sides to break the frame line there: a
    // label from 8 to 48 clears 6 to 50. It has to come after the frame and before the text.
    const RECT behind{cell.left - 2, cell.top, std::min<LONG>(cell.right + 2, rc.right), cell.bottom};
    p->fillRect(QRect(behind.left, behind.top, behind.right - behind.left, behind.bottom - behind.top),
                background);
    DrawControlText(hdc, rec, rec.text, &cell, DT_SINGLELINE | DT_LEFT, textColor);
}

// A button's text in its content area, placed by the BS_ alignment styles (push buttons centre
// it, check boxes and radio buttons start it after the box); focus: the dotted frame round it.
void DrawButtonText(HDC hdc, const WindowRecord& rec, const QRect& area, bool pushLook, bool focus,
                    const QColor& textColor)
{
    // BS_CENTER and BS_VCENTER each combine the two opposite alignment bits, so they serve as
    // masks here; a result of 0 means no alignment was asked for.
    const DWORD horz = rec.style & BS_CENTER, vert = rec.style & BS_VCENTER;
    UINT format = (rec.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    if (horz == BS_CENTER || (horz == 0 && pushLook))
        format |= DT_CENTER;
    else if (horz == BS_RIGHT)
        format |= DT_RIGHT;
    // Built from the width and height because QRect::right() is one less than the exclusive edge a
    // RECT needs.
    RECT box{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    RECT measured = box;
    // Measured with the same format as the drawing below, so wrapped lines count towards the
    // height.
    DrawControlText(hdc, rec, rec.text, &measured, format | DT_CALCRECT, textColor);
    const int textWidth = measured.right - measured.left, textHeight = measured.bottom - measured.top;
    // Without a top or bottom style the text is centred: in a box 30 high, text 16 high starts (30
    // - 16) / 2 = 7 pixels down.
    if (vert == BS_TOP)
        box.bottom = box.top + textHeight;
    else if (vert == BS_BOTTOM)
        box.top = box.bottom - textHeight;
    else
        box.top += (box.bottom - box.top - textHeight) / 2;
    DrawControlText(hdc, rec, rec.text, &box, format, textColor);
    if (!focus || rec.text.IsEmpty()) return;
    // The frame follows the text, not the box: in a box 100 wide, centred text 40 wide leaves 60
    // spare, so x is 30 from the left and the frame spans 29 to 71.
    const int spare = box.right - box.left - textWidth;
    const int x = box.left + ((format & DT_CENTER) ? spare / 2 : (format & DT_RIGHT) ? spare : 0);
    RECT frame{x - 1, box.top, x + textWidth + 1, box.top + textHeight};
    ::DrawFocusRect(hdc, &frame);
}

void Paint(HWND h, WindowRecord& rec)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    ButtonState& st = State(rec);
    const DWORD type = Type(rec);
    RECT rc;
    ::GetClientRect(h, &rc);
    const bool enabled = !(rec.style & WS_DISABLED);
    // An owner-drawn button gets no background, text or focus frame here; the receiver of
    // WM_DRAWITEM does all the drawing.
    if (type == BS_OWNERDRAW) {
        UINT state = 0;
        if (st.pushed) state |= ODS_SELECTED;
        if (st.focused) state |= ODS_FOCUS;
        if (!enabled) state |= ODS_DISABLED;
        ::SelectObject(hdc, ControlFontHandle(rec));
        const UINT action = st.focusChanged ? ODA_FOCUS : ODA_DRAWENTIRE;
        // Reset before the message is sent, so a focus change during the drawing is kept for the
        // next paint.
        st.focusChanged = false;
        DRAWITEMSTRUCT dis{ODT_BUTTON, rec.id, 0, action, state, h, hdc, rc, 0};
        ::SendMessage(::GetParent(h), WM_DRAWITEM, rec.id, reinterpret_cast<LPARAM>(&dis));
        ::EndPaint(h, &ps);
        return;
    }
    const bool pushLook = IsPush(type) || (rec.style & BS_PUSHLIKE);
    const ControlColors colors = AskControlColors(h, pushLook ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, hdc);
    DeviceContext* dc = DcFromHandle(hdc);
    // Asking for the colours can run the parent's code, so the record is fetched afresh and used
    // from here on in place of rec.
    WindowRecord* again = FindWindowRecord(h);
    if (dc && dc->painter && again && again->widget) {
        QPainter* p = dc->painter;
        QWidget* w = again->widget;
        const QRect r(0, 0, rc.right, rc.bottom);
        // A push button's face is left to the style, so the parent's brush fills the background of
        // the other types only.
        if (colors.hasBrush && !pushLook) p->fillRect(r, colors.brush);
        QPalette pal = w->palette();
        if (colors.hasText) {
            pal.setColor(QPalette::ButtonText, colors.text);
            pal.setColor(QPalette::WindowText, colors.text);
        }
        QStyle* style = w->style();
        QStyle::State state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        QColor textColor = pal.color(pushLook ? QPalette::ButtonText : QPalette::WindowText);
        // A disabled button is grey even when the parent chose a text colour.
        if (!enabled) textColor = ToQColor(::GetSysColor(COLOR_GRAYTEXT));
        // Texts go through the layer's DrawText, so they lay out as they were measured.
        if (type == BS_GROUPBOX) {
            DrawGroupBox(hdc, *again, rc, p, colors.hasBrush ? colors.brush : pal.brush(QPalette::Window),
                         textColor);
        } else {
            // The option carries no text, so the style draws just the face or the check mark; the
            // label is added afterwards.
            QStyleOptionButton opt;
            opt.initFrom(w);
            opt.rect = r;
            opt.palette = pal;
            opt.state = state | (st.pushed ? QStyle::State_Sunken : QStyle::State_Raised);
            // Focus on a push look is shown by the style; the other types get the dotted frame
            // from DrawButtonText, so it is never drawn twice.
            if (pushLook && st.focused) opt.state |= QStyle::State_HasFocus;
            if (IsCheck(type) || IsRadio(type))
                opt.state |= st.check == 1   ? QStyle::State_On
                             : st.check == 2 ? QStyle::State_NoChange
                                             : QStyle::State_Off;
            if (type == BS_DEFPUSHBUTTON) opt.features |= QStyleOptionButton::DefaultButton;
            const QStyle::ControlElement element = pushLook        ? QStyle::CE_PushButton
                                                   : IsRadio(type) ? QStyle::CE_RadioButton
                                                                   : QStyle::CE_CheckBox;
            style->drawControl(element, &opt, p, w);
            QRect area;
            // A push look keeps 3 pixels free on each side and moves its content 1 pixel right and
            // down while pressed. For the others the style says where the space beside the box
            // begins.
            if (pushLook)
                area = r.adjusted(3, 3, -3, -3).translated(st.pushed ? QPoint(1, 1) : QPoint());
            else
                area = style->subElementRect(
                    IsRadio(type) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, w);
            QSize imageSize;
            // With BS_BITMAP or BS_ICON set the label is not drawn, even when no picture is
            // available.
            if (!(again->style & (BS_BITMAP | BS_ICON))) {
                DrawButtonText(hdc, *again, area, pushLook, st.focused && !pushLook, textColor);
            } else if (ControlImageSize(again->image, again->imageType, &imageSize)) {
                // The picture in place of the text, centred; a stale handle shows nothing.
                const QPoint at = area.topLeft() + QPoint((area.width() - imageSize.width()) / 2,
                                                          (area.height() - imageSize.height()) / 2);
                DrawControlImage(hdc, again->image, again->imageType, at);
            }
        }
    }
    ::EndPaint(h, &ps);
}

// rec and st point into the window's record and dangle once the window is gone. After a call that
// can run program code, test IsWindow before touching them again.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    ButtonState& st = State(*rec);
    const DWORD type = Type(*rec);
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The double click is reported first and then handled as a further press, so its
            // release can also produce BN_CLICKED.
            if (msg == WM_LBUTTONDBLCLK &&
                (type == BS_OWNERDRAW || IsRadio(type) || (rec->style & BS_NOTIFY))) {
                SendCommandToParent(h, BN_DOUBLECLICKED);
                if (!::IsWindow(h)) return 0;
            }
            if (type == BS_GROUPBOX) return 0;
            // Moving the focus sends messages to both windows, and their handlers may destroy this
            // one.
            if (::GetFocus() != h) ::SetFocus(h);
            if (!::IsWindow(h)) return 0;
            ::SetCapture(h);
            st.tracking = true;
            SetPushed(h, st, true);
            return 0;
        case WM_MOUSEMOVE:
            if (st.tracking) {
                RECT rc;
                ::GetClientRect(h, &rc);
                // The pressed look follows the pointer while the button is held, and the release
                // reads it to decide whether this was a click.
                SetPushed(h, st, ::PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!st.tracking) return 0;
            // Read before SetPushed clears it; releasing outside the button ends the press without
            // a click.
            const bool inside = st.pushed;
            // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds no press to
            // cancel.
            st.tracking = false;
            SetPushed(h, st, false);
            if (::GetCapture() == h) ::ReleaseCapture();
            if (inside && ::IsWindow(h)) Click(h);
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Losing the capture to another window abandons the press, and a later button release
            // is then ignored.
            if (st.tracking && reinterpret_cast<HWND>(lParam) != h) {
                st.tracking = false;
                SetPushed(h, st, false);
            }
            return 0;
        case WM_KEYDOWN:
            // Bit 30 tells that the key was already down, so automatic repeats do not start a new
            // press.
            if (wParam == VK_SPACE && !(lParam & (1 << 30))) {
                st.spaceDown = true;
                SetPushed(h, st, true);
                return 0;
            }
            return ::DefWindowProc(h, msg, wParam, lParam);
        case WM_KEYUP:
            // A space released here but pressed elsewhere does not click, since spaceDown was
            // never set or was dropped with the focus.
            if (wParam == VK_SPACE && st.spaceDown) {
                st.spaceDown = false;
                SetPushed(h, st, false);
                Click(h);
                return 0;
            }
            return ::DefWindowProc(h, msg, wParam, lParam);
        case WM_CHAR:
            return 0;
        case BM_CLICK:
            // Clicks at once, without the pressed look, the focus or the capture.
            if (type != BS_GROUPBOX) Click(h);
            return 0;
        case BM_GETCHECK:
            return (IsCheck(type) || IsRadio(type)) ? st.check : 0;
        case BM_SETCHECK: {
            if (!IsCheck(type) && !IsRadio(type)) return 0;
            int check = static_cast<int>(wParam) & 3;
            // Two-state types have no undetermined state, so a request for 2 checks them.
            if (check == 2 && type != BS_3STATE && type != BS_AUTO3STATE) check = 1;
            if (check != st.check) {
                st.check = check;
                Redraw(h);
            }
            return 0;
        }
        case BM_GETSTATE:
            // The parts occupy separate bits: checked (1) with the focus (8) gives 9.
            return st.check | (st.pushed ? BST_PUSHED : 0) | (st.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPushed(h, st, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            // The low 16 bits hold the button's own styles and are replaced; the high 16 hold the
            // general window styles, such as WS_DISABLED, and stay.
            DWORD style = (rec->style & 0xFFFF0000) | (static_cast<DWORD>(wParam) & 0xFFFF);
            // Becoming or ceasing to be the default button leaves an owner-drawn button
            // owner-drawn: the dialog keeps the default's id itself.
            const DWORD asked = style & BS_TYPEMASK;
            if (Type(*rec) == BS_OWNERDRAW && (asked == BS_PUSHBUTTON || asked == BS_DEFPUSHBUTTON))
                style = (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
            if (style != rec->style) {
                STYLESTRUCT ss{rec->style, style};
                // Stored before WM_STYLECHANGED goes out, so a handler that reads the style sees
                // the new one.
                rec->style = style;
                ::SendMessage(h, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE),
                              reinterpret_cast<LPARAM>(&ss));
            }
            if (lParam) Redraw(h);
            return 0;
        }
        case BM_SETIMAGE: {
            // The previous handle goes back to the caller and is not freed here.
            HANDLE old = rec->image;
            rec->image = reinterpret_cast<HANDLE>(lParam);
            rec->imageType = static_cast<UINT>(wParam);
            Redraw(h);
            return reinterpret_cast<LRESULT>(old);
        }
        case BM_GETIMAGE:
            // Asking for an icon while a bitmap is set gives 0, so a handle is never returned as
            // the wrong kind.
            return static_cast<UINT>(wParam) == rec->imageType ? reinterpret_cast<LRESULT>(rec->image) : 0;
        case WM_SETFOCUS:
            st.focused = true;
            st.focusChanged = true;
            Redraw(h);
            if (rec->style & BS_NOTIFY) SendCommandToParent(h, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            st.focused = false;
            st.focusChanged = true;
            // Dropping the space press here keeps a later key release from clicking.
            st.spaceDown = false;
            // During a mouse press the pressed look is left to the mouse and capture handling.
            if (!st.tracking) SetPushed(h, st, false);
            Redraw(h);
            if (rec->style & BS_NOTIFY) SendCommandToParent(h, BN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            Redraw(h);
            return 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (lParam) Redraw(h);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        // Tells the dialog code how to treat the button, for instance which one is the default and
        // which ones are radio buttons.
        case WM_GETDLGCODE: {
            if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (IsPush(type)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (type == BS_GROUPBOX) return DLGC_STATIC;
            return DLGC_BUTTON;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers the background
        case WM_PAINT:
            Paint(h, *rec);
            return 0;
        case WM_SETTEXT: {
            const LRESULT r = ::DefWindowProc(h, msg, wParam, lParam);
            Redraw(h);
            return r;
        }
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

void RegisterButtonClass()
{
    WindowClassInfo info;
    info.name = "Button";
    // Without CS_DBLCLKS the window would never receive WM_LBUTTONDBLCLK, and BN_DOUBLECLICKED
    // would not be sent.
    info.style = CS_DBLCLKS | CS_PARENTDC;
    info.proc = &ButtonProc;
    info.createTempWnd = []() -> CWnd* { return new CButton; };
    RegisterWindowClass(info);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Returns the picture set before, or null; the button frees neither, so the caller must keep the
// new one alive while it is shown.
HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    // Null when the button currently holds an icon, as BM_GETIMAGE compares the type.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

HICON CButton::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CButton::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON));
}

// Does nothing by default, so an owner-drawn button stays blank unless a derived class overrides
// this or the parent draws it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // TRUE marks the message as handled; everything else goes to the base class.
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
