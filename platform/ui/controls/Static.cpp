/*
 * Draws static controls and keeps their image and font in the window record. StaticProc changes
 * the record and invalidates the window; Paint later picks the drawing by the type bits of the
 * style, and leaves owner-drawn statics to the parent. The CStatic methods are thin wrappers that
 * send the STM_ messages, and OnChildNotify leads a WM_DRAWITEM to the virtual DrawItem. No image
 * handle is freed here: setting an image returns the previous handle to the caller.
 */
#include "platform/ui/controls/Static.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/text/internal/QtText.h"

#include <QPainter>

using namespace platform::ui;

namespace {

void Redraw(HWND h)
{
    ::InvalidateRect(h, nullptr, TRUE);
}

void Paint(HWND h, WindowRecord& rec)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    // The type is a single number within the masked bits, not a set of flags, so it is compared as
    // a whole.
    const DWORD type = rec.style & SS_TYPEMASK;
    RECT rc;
    ::GetClientRect(h, &rc);
    const bool enabled = !(rec.style & WS_DISABLED);
    if (type == SS_OWNERDRAW) {
        ::SelectObject(hdc, ControlFontHandle(rec));
        // The parent gets the paint DC with the control's font already selected and draws the
        // whole area; nothing is filled in beforehand.
        DRAWITEMSTRUCT dis{ODT_STATIC, rec.id, 0, ODA_DRAWENTIRE, enabled ? 0u : ODS_DISABLED, h, hdc, rc, 0};
        ::SendMessage(::GetParent(h), WM_DRAWITEM, rec.id, reinterpret_cast<LPARAM>(&dis));
        ::EndPaint(h, &ps);
        // Returns without using rec again, since the parent's handler has run in between.
        return;
    }
    DeviceContext* dc = DcFromHandle(hdc);
    // The painter can be null, so every direct use of it below is guarded.
    QPainter* p = dc ? dc->painter : nullptr;
    const QRect r(0, 0, rc.right, rc.bottom);
    auto frame = [&](QColor c) {
        if (!p) return;
        p->setPen(c);
        p->setBrush(Qt::NoBrush);
        // A one-pixel outline drawn by Qt reaches one pixel past the rectangle's width and height.
        // For a 100 by 20 control the rectangle is 99 by 19, and the line lands on the last column
        // and row.
        p->drawRect(r.adjusted(0, 0, -1, -1));
    };
    switch (type) {
        case SS_BLACKRECT:
            if (p) p->fillRect(r, QColor(0, 0, 0));
            break;
        case SS_GRAYRECT:
            if (p) p->fillRect(r, QColor(128, 128, 128));
            break;
        case SS_WHITERECT:
            if (p) p->fillRect(r, QColor(255, 255, 255));
            break;
        case SS_BLACKFRAME:
            frame(QColor(0, 0, 0));
            break;
        case SS_GRAYFRAME:
            frame(QColor(128, 128, 128));
            break;
        case SS_WHITEFRAME:
            frame(QColor(255, 255, 255));
            break;
        // The etched look is a grey line with a white one directly beneath it, in the two top rows
        // of the control.
        case SS_ETCHEDHORZ:
            if (p) {
                p->setPen(QColor(160, 160, 160));
                p->drawLine(0, 0, r.width() - 1, 0);
                p->setPen(QColor(255, 255, 255));
                p->drawLine(0, 1, r.width() - 1, 1);
            }
            break;
        case SS_ETCHEDVERT:
            if (p) {
                p->setPen(QColor(160, 160, 160));
                p->drawLine(0, 0, 0, r.height() - 1);
                p->setPen(QColor(255, 255, 255));
                p->drawLine(1, 0, 1, r.height() - 1);
            }
            break;
        case SS_ETCHEDFRAME:
            frame(QColor(160, 160, 160));
            break;
        case SS_ICON:
        case SS_BITMAP: {
            // At the top-left corner, or centred with SS_CENTERIMAGE; a stale handle draws nothing.
            QSize size;
            if (!ControlImageSize(rec.image, rec.imageType, &size)) break;
            QPoint at(0, 0);
            if (rec.style & SS_CENTERIMAGE)
                at = QPoint((r.width() - size.width()) / 2, (r.height() - size.height()) / 2);
            DrawControlImage(hdc, rec.image, rec.imageType, at);
            break;
        }
        case SS_ENHMETAFILE:
        case SS_USERITEM:
            break;
        default: {
            const ControlColors colors = AskControlColors(h, WM_CTLCOLORSTATIC, hdc);
            // The parent is asked for colours just before, and its handler may destroy or change
            // the control. The record is therefore looked up again, and only this fresh one is
            // used from here on.
            WindowRecord* again = FindWindowRecord(h);
            if (!p || !again || !again->widget) break;
            if (colors.hasBrush) p->fillRect(r, colors.brush);
            QColor text = colors.hasText ? colors.text : again->widget->palette().color(QPalette::WindowText);
            // The disabled colour wins over a text colour the parent chose.
            if (!enabled) text = ToQColor(::GetSysColor(COLOR_GRAYTEXT));
            // SS_SIMPLE and SS_LEFTNOWORDWRAP fall through to left alignment here and differ only
            // in the flags added below.
            UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
            if (type == SS_SIMPLE)
                format |= DT_SINGLELINE;
            else if (type == SS_LEFTNOWORDWRAP)
                format |= DT_EXPANDTABS;
            else
                format |= DT_EXPANDTABS | DT_WORDBREAK;
            // DT_VCENTER works only on a single line, so word wrap has to go. SS_CENTER with
            // SS_CENTERIMAGE ends as DT_CENTER, DT_EXPANDTABS, DT_SINGLELINE and DT_VCENTER.
            if (again->style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
            // Without this flag an ampersand in the text is taken as the mark of an underlined
            // letter.
            if (again->style & SS_NOPREFIX) format |= DT_NOPREFIX;
            RECT box = rc;
            DrawControlText(hdc, *again, again->text, &box, format, text);
            break;
        }
    }
    ::EndPaint(h, &ps);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return 0;
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (rec->style & SS_NOTIFY) SendCommandToParent(h, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (rec->style & SS_NOTIFY) SendCommandToParent(h, STN_DBLCLK);
            return 0;
        case WM_ENABLE:
            if (rec->style & SS_NOTIFY) SendCommandToParent(h, wParam ? STN_ENABLE : STN_DISABLE);
            Redraw(h);
            return 0;
        case WM_NCHITTEST:
            return (rec->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case STM_SETIMAGE:
        case STM_SETICON: {
            HANDLE old = rec->image;
            // STM_SETICON carries the handle in wParam; STM_SETIMAGE has the image type there and
            // the handle in lParam.
            rec->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
            rec->imageType = msg == STM_SETICON ? IMAGE_ICON : static_cast<UINT>(wParam);
            Redraw(h);
            return reinterpret_cast<LRESULT>(old);
        }
        case STM_GETIMAGE:
            // Answers only for the type that is set: asking for a bitmap while an icon is shown
            // gives 0.
            return static_cast<UINT>(wParam) == rec->imageType ? reinterpret_cast<LRESULT>(rec->image) : 0;
        case STM_GETICON:
            // Looser than STM_GETIMAGE: whatever is not a bitmap is returned, including a cursor.
            return rec->imageType != IMAGE_BITMAP ? reinterpret_cast<LRESULT>(rec->image) : 0;
        case WM_SETFONT:
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (lParam) Redraw(h);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            return 1;  // painted with the parent's colours in WM_PAINT
        case WM_PAINT:
            Paint(h, *rec);
            return 0;
        case WM_SETTEXT: {
            // The default handling stores the text, and the repaint then shows it; its result is
            // passed on unchanged.
            const LRESULT r = ::DefWindowProc(h, msg, wParam, lParam);
            Redraw(h);
            return r;
        }
        case WM_STYLECHANGED:
            // Whether the mouse passes through depends on SS_NOTIFY, which a style change can
            // switch.
            SyncMouseTransparency(*rec);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

void RegisterStaticClass()
{
    WindowClassInfo info;
    info.name = "Static";
    info.style = CS_DBLCLKS | CS_PARENTDC;
    info.proc = &StaticProc;
    info.createTempWnd = []() -> CWnd* { return new CStatic; };
    RegisterWindowClass(info);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CStatic, CWnd)

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Returns the previous handle whatever its type was. The first call after SetIcon gives back the
// icon's handle, typed as a bitmap, so the caller has to know what was set before it deletes the
// result.
HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}
HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
}
HICON CStatic::SetIcon(HICON hIcon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon)));
}
HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(STM_GETICON));
}

// Draws nothing by default; a class for an SS_OWNERDRAW static overrides it.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

// Answers TRUE for WM_DRAWITEM to mark it as handled, and leaves pResult unwritten.
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
