// CDialog: creation from a template, the modal loop, and the dialog class's window procedure.
#include "platform/ui/dialog/Dialog.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/dialog/internal/DialogState.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/window/internal/WindowState.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

using namespace platform::ui;

namespace platform::ui {

// Builds dialog windows from templates in dialog units and runs them modally or modelessly.
// Creation loads the template, makes its font, derives the base units from that font, and uses
// them to size the window and its controls before sending WM_INITDIALOG. The window procedure
// handles default button, focus and closing, and keeps its data in a DialogState attached to the
// window on first use, so the functions taking a bare HWND can reach it. Buttons arrive as
// WM_COMMAND, lead to EndDialog, and EndDialog sets the flag that the loop in DoModal watches.
DialogState* DialogStateOf(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec || !rec->cls || rec->cls->name.CompareNoCase(WC_DIALOG) != 0) return nullptr;
    if (!rec->control) rec->control = std::make_unique<DialogState>();
    return static_cast<DialogState*>(rec->control.get());
}

// Measures with a memory DC, so no window is needed. A null font leaves the DC's own default font
// selected, which is then what gets measured.
SIZE MeasureBaseUnits(HFONT font)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    ::GetTextExtentPoint32(dc, kLetters, 52, &extent);
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    if (old) ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // Average letter width, rounded: the 52 letters divided by 26 give twice the average, and
    // adding 1 before halving rounds up. An extent of 338 gives 13, then 14 / 2 = 7 for a true
    // average of 6.5.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height. With base units 6 x 13, a 50 x 14 button at the origin becomes 75 x 23 pixels. The edges
// are scaled rather than the sizes, so callers must pass left/top/right/bottom, not a width and
// height.
void ScaleDialogRect(RECT& r, SIZE baseUnits)
{
    r.left = ::MulDiv(r.left, baseUnits.cx, 4);
    r.right = ::MulDiv(r.right, baseUnits.cx, 4);
    r.top = ::MulDiv(r.top, baseUnits.cy, 8);
    r.bottom = ::MulDiv(r.bottom, baseUnits.cy, 8);
}

}  // namespace platform::ui

namespace {

// Id 0 stands for "no default button" here, so it must not reach GetDlgItem, where it could match
// a control whose id is 0.
HWND ItemOf(HWND dlg, int id)
{
    return id ? ::GetDlgItem(dlg, id) : nullptr;
}

UINT DlgCode(HWND h)
{
    return static_cast<UINT>(::SendMessage(h, WM_GETDLGCODE, 0, 0));
}

// The dialog class's own handling (DefDlgProc): default button, focus of the controls, Esc
// and the close box as IDCANCEL, the font the dialog was made with (WM_SETFONT, WM_GETFONT).
LRESULT CALLBACK DialogClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* st = DialogStateOf(h);
    switch (msg) {
        case DM_GETDEFID: {
            // An id set by DM_SETDEFID wins over the button styles; without one, the first direct
            // child that reports itself as a default push button answers.
            if (st && st->defId) return MAKELONG(st->defId, DC_HASDEFID);
            for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                if (DlgCode(c) & DLGC_DEFPUSHBUTTON) return MAKELONG(::GetDlgCtrlID(c), DC_HASDEFID);
            // With no DC_HASDEFID in the high word, PressDefault falls back to IDOK.
            return 0;
        }
        case DM_SETDEFID: {
            if (!st) return FALSE;
            // The old id has to be read before defId is overwritten, since DM_GETDEFID answers
            // from defId and would report the new one.
            const UINT oldId = st->defId ? st->defId : LOWORD(::SendMessage(h, DM_GETDEFID, 0, 0));
            st->defId = static_cast<UINT>(wParam);
            HWND oldBtn = ItemOf(h, static_cast<int>(oldId));
            // The old button loses its default look only if it is a different one and still has
            // that look. The code check also keeps BM_SETSTYLE away from controls that are not
            // push buttons.
            if (oldBtn && oldId != wParam && (DlgCode(oldBtn) & DLGC_DEFPUSHBUTTON))
                ::SendMessage(oldBtn, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            HWND newBtn = ItemOf(h, static_cast<int>(wParam));
            if (newBtn && (DlgCode(newBtn) & DLGC_UNDEFPUSHBUTTON))
                ::SendMessage(newBtn, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            return TRUE;
        }
        case WM_SETFONT:
            if (!st) break;
            // Only the handle is kept. The controls get their font separately in
            // CreateTemplateItem, and CDialog's m_font owns the font made from the template.
            st->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            if (!st) break;
            return reinterpret_cast<LRESULT>(st->font);
        case WM_NEXTDLGCTL: {
            HWND target;
            // The low word of lParam chooses the meaning of wParam: nonzero makes it the window
            // handle to focus (GotoDlgCtrl), zero makes it a direction, where nonzero means
            // backwards (PrevDlgCtrl).
            if (LOWORD(lParam))
                target = reinterpret_cast<HWND>(wParam);
            else
                target = ::GetNextDlgTabItem(h, ::GetFocus(), wParam ? TRUE : FALSE);
            if (target && ::IsChild(h, target)) DialogSetFocus(target);
            return 0;
        }
        case WM_CLOSE: {
            HWND cancel = ::GetDlgItem(h, IDCANCEL);
            // A disabled Cancel button also blocks the close box. A dialog without such a button
            // still gets the IDCANCEL command, with a null control handle. The window is not
            // destroyed here; that is left to the command's handler.
            if (cancel && !::IsWindowEnabled(cancel)) return 0;
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
            return 0;
        }
        case WM_ACTIVATE:
            if (!st) break;
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND f = ::GetFocus();
                // Remembers the focused control so that the next activation, or WM_SETFOCUS on the
                // dialog itself, can return to it.
                if (f && ::IsChild(h, f)) st->savedFocus = f;
            } else {
                const HWND f = ::GetFocus();
                if (f && ::IsChild(h, f)) return 0;
                // The remembered control may have been destroyed or moved elsewhere since, hence
                // both checks before it is used. Plain SetFocus is used on activation, so text
                // selected in an edit stays as it was; DialogSetFocus would select all of it.
                HWND target = ::IsWindow(st->savedFocus) && ::IsChild(h, st->savedFocus)
                                  ? st->savedFocus
                                  : ::GetNextDlgTabItem(h, nullptr, FALSE);
                if (target)
                    ::SetFocus(target);
                else
                    ::SetFocus(h);
            }
            return 0;
        case WM_SETFOCUS: {
            if (!st) break;
            HWND target = ::IsWindow(st->savedFocus) && ::IsChild(h, st->savedFocus)
                              ? st->savedFocus
                              : ::GetNextDlgTabItem(h, nullptr, FALSE);
            if (target) DialogSetFocus(target);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProc(h, msg, wParam, lParam);
}

void EnsureDialogClass()
{
    // Registration happens on the first dialog created; later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    WindowClassInfo info;
    // DialogStateOf recognises dialogs by this class name, so the two must stay the same.
    info.name = WC_DIALOG;
    info.style = CS_DBLCLKS | CS_SAVEBITS;
    info.proc = &DialogClassProc;
    info.background = ::GetSysColorBrush(COLOR_BTNFACE);
    RegisterWindowClass(info);
}

// A bitmap or icon static names its picture as "#id".
bool PictureId(const DIALOG_ITEM_MODEL& item, UINT* id)
{
    if (item.className.CompareNoCase("Static") != 0) return false;
    const DWORD type = item.style & SS_TYPEMASK;
    if (type != SS_BITMAP && type != SS_ICON) return false;
    // A lone "#" carries no number. For "#128" the conversion starts after the sign and yields
    // 128.
    if (item.text.GetLength() < 2 || item.text[0] != '#') return false;
    *id = static_cast<UINT>(AnsiToInt(item.text.GetString() + 1));
    return true;
}

}  // namespace

namespace platform::ui {

// Expects r in pixels, relative to the parent's client area. Loaded bitmaps are appended to
// pictures and become the caller's to delete, after the control showing them is gone.
HWND CreateTemplateItem(HWND parent, const DIALOG_ITEM_MODEL& item, const RECT& r, HFONT font,
                        std::vector<HGDIOBJ>& pictures)
{
    UINT pictureId = 0;
    const bool picture = PictureId(item, &pictureId);
    // Control ids are 16 bits wide, so the template's -1 for "no id" becomes 0xFFFF.
    const UINT id = item.id == -1 ? 0xFFFF : static_cast<UINT>(item.id);
    // A picture static is created without text, because its "#id" string names a resource and is
    // not a caption.
    HWND c = ::CreateWindowEx(item.exStyle, item.className, picture ? "" : item.text.GetString(),
                              item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!c) return nullptr;
    ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (picture) {
        if ((item.style & SS_TYPEMASK) == SS_BITMAP) {
            if (HBITMAP b = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(pictureId))) {
                // Icons are not recorded in this list: LoadIcon returns shared icons, which must
                // not be deleted with the bitmaps.
                pictures.push_back(b);
                ::SendMessage(c, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b));
            }
        } else if (HICON i = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(pictureId))) {
            ::SendMessage(c, STM_SETICON, reinterpret_cast<WPARAM>(i), 0);
        }
    }
    return c;
}

void DialogSetFocus(HWND h)
{
    // Controls that support a selection get their whole text selected, so typing after a Tab
    // replaces the content.
    if (DlgCode(h) & DLGC_HASSETSEL) ::SendMessage(h, EM_SETSEL, 0, -1);
    ::SetFocus(h);
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog()
{
    // The window goes first, because its statics may still be showing the bitmaps deleted next.
    if (m_hWnd) DestroyWindow();
    for (HGDIOBJ o : m_pictures) ::DeleteObject(o);
}

BOOL CDialog::LoadTemplate()
{
    // A template already loaded, or given by InitModalIndirect, is used again, so a second DoModal
    // does not read the resource.
    if (m_template) return TRUE;
    if (!m_nIDTemplate) return FALSE;
    auto t = std::make_unique<DIALOG_TEMPLATE_MODEL>();
    if (!LoadDialogTemplate(m_nIDTemplate, *t)) return FALSE;
    // Stored only after a successful load, so a failure leaves m_template empty and a later call
    // tries again.
    m_template = std::move(t);
    return TRUE;
}

BOOL CDialog::InitModalIndirect(const DIALOG_TEMPLATE_MODEL& dialogTemplate, CWnd* pParentWnd)
{
    m_template = std::make_unique<DIALOG_TEMPLATE_MODEL>(dialogTemplate);
    // A null parent keeps the one given to the constructor.
    if (pParentWnd) m_pParentWnd = pParentWnd;
    return TRUE;
}

// Needs m_template, and must run before any MapDialogRect because it sets m_baseUnits.
void CDialog::MakeFont()
{
    const DIALOG_TEMPLATE_MODEL& t = *m_template;
    m_font.DeleteObject();
    if ((t.style & DS_SETFONT) || !t.faceName.IsEmpty()) {
        LOGFONT lf{};
        // Points to pixels at 96 dpi: 8 points give MulDiv(8, 96, 72) = 11. The negative sign asks
        // for character height rather than cell height.
        lf.lfHeight = -::MulDiv(t.pointSize ? t.pointSize : 8, 96, 72);
        lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
        lf.lfItalic = t.italic;
        lf.lfCharSet = t.charset;
        const CString face = t.faceName.IsEmpty() ? CString("MS Shell Dlg") : t.faceName;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.GetString());
        m_font.CreateFontIndirect(&lf);
    }
    // Without a font of its own the dialog is measured with the stock GUI font, the same fallback
    // used when the font is sent to the dialog and its controls. The two choices must agree, or
    // text would not fit the scaled rectangles.
    m_baseUnits =
        MeasureBaseUnits(m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                                : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

void CDialog::MapDialogRect(LPRECT r) const
{
    if (r) ScaleDialogRect(*r, m_baseUnits);
}

void CDialog::CreateItems()
{
    const HFONT font = static_cast<HFONT>(m_font.GetSafeHandle() ? m_font.GetSafeHandle()
                                                                 : ::GetStockObject(DEFAULT_GUI_FONT));
    for (const DIALOG_ITEM_MODEL& item : m_template->items) {
        // A class that does not exist here is left out rather than failing the dialog.
        if (!FindWindowClass(item.className)) continue;
        // Position and size are turned into edges, as ScaleDialogRect expects.
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(&r);
        platform::ui::CreateTemplateItem(m_hWnd, item, r, font, m_pictures);
    }
}

// Shared by the modal and modeless paths. It returns with a modal dialog still hidden, and answers
// TRUE even if OnInitDialog has already called EndDialog, so callers have to check m_bEnded.
BOOL CDialog::CreateFromTemplate(CWnd* pParentWnd, bool modal)
{
    EnsureDialogClass();
    if (!LoadTemplate()) return FALSE;
    MakeFont();
    const DIALOG_TEMPLATE_MODEL& t = *m_template;
    // WS_VISIBLE is held back so the dialog does not appear before its controls exist and
    // OnInitDialog has run.
    DWORD style = t.style & ~WS_VISIBLE;
    if (modal) style = (style & ~WS_CHILD) | WS_POPUP;
    const bool child = (style & WS_CHILD) != 0;
    HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (!child && !parent && AfxGetMainWnd()) parent = AfxGetMainWnd()->GetSafeHwnd();
    if (child && !parent) return FALSE;
    // A popup is owned by a top-level window, so a control or child window given as parent is
    // replaced by the one containing it.
    if (!child && parent) parent = GetAncestorTopLevel(parent);

    RECT r{t.x, t.y, t.x + t.cx, t.y + t.cy};
    MapDialogRect(&r);
    POINT origin{0, 0};
    // Template positions are relative to the parent's client area. A popup needs screen
    // coordinates; a child window is already placed in that area.
    if (!child && parent) ::ClientToScreen(parent, &origin);
    // Clears what an earlier run of the same object left behind; otherwise a reused dialog would
    // count as ended at once.
    m_bEnded = false;
    m_nModalResult = -1;
    if (!CreateEx(t.exStyle, WC_DIALOG, t.caption, style, r.left + origin.x, r.top + origin.y,
                  r.right - r.left, r.bottom - r.top, parent, nullptr))
        return FALSE;
    // The template gives the client size.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT win{};
    ::GetWindowRect(m_hWnd, &win);
    // The window was created with the client size as its outer size, so it grows by what the frame
    // took. If a 300 pixel wide window has a 294 pixel client area, dx is 6 and the width becomes
    // 306.
    const int dx = (r.right - r.left) - client.right, dy = (r.bottom - r.top) - client.bottom;
    if (dx || dy)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, win.right - win.left + dx, win.bottom - win.top + dy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring comes after the size correction because it depends on the final size.
    if (!child && (t.style & DS_CENTER)) CenterWindow();

    // Lets the global MapDialogRect, which has only a window handle, scale by this dialog's units.
    if (DialogState* st = DialogStateOf(m_hWnd)) st->baseUnits = m_baseUnits;
    const HFONT font = static_cast<HFONT>(m_font.GetSafeHandle() ? m_font.GetSafeHandle()
                                                                 : ::GetStockObject(DEFAULT_GUI_FONT));
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The controls must exist before WM_INITDIALOG, since OnInitDialog exchanges data with them.
    CreateItems();

    // A local copy, because OnInitDialog may destroy the window and the IsWindow check below still
    // needs the handle.
    const HWND h = m_hWnd;
    RECT beforeInit{};
    ::GetWindowRect(h, &beforeInit);
    HWND first = ::GetNextDlgTabItem(h, nullptr, FALSE);
    const LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    if (!::IsWindow(h)) return FALSE;
    // A top-level dialog that its initialisation neither showed nor moved is centred (a size
    // change, a message box fitting its text, still counts as unmoved).
    if (!child && !(t.style & DS_CENTER) && !::IsWindowVisible(h)) {
        RECT afterInit{};
        ::GetWindowRect(h, &afterInit);
        if (afterInit.left == beforeInit.left && afterInit.top == beforeInit.top) CenterWindow();
    }
    if (focusDefault) {
        // Asked again rather than reusing the earlier answer: OnInitDialog may have hidden,
        // disabled or added controls.
        first = ::GetNextDlgTabItem(h, nullptr, FALSE);
        if (first) DialogSetFocus(first);
    }
    // A modal dialog is shown by DoModal. One that was ended during its initialisation stays
    // hidden.
    if (!modal && (t.style & WS_VISIBLE) && !m_bEnded) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    // Drops any earlier template; LoadTemplate would otherwise keep it and ignore the new id.
    m_template.reset();
    if (pParentWnd) m_pParentWnd = pParentWnd;
    m_bModal = false;
    return CreateFromTemplate(m_pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const DIALOG_TEMPLATE_MODEL& dialogTemplate, CWnd* pParentWnd)
{
    m_template = std::make_unique<DIALOG_TEMPLATE_MODEL>(dialogTemplate);
    if (pParentWnd) m_pParentWnd = pParentWnd;
    m_bModal = false;
    return CreateFromTemplate(m_pParentWnd, false);
}

INT_PTR CDialog::DoModal()
{
    // A dialog whose window already exists cannot be run a second time.
    if (m_hWnd || !LoadTemplate()) return -1;
    // The owner: the parent's top-level window, else the active window (a dialog in front of
    // the main window), else the main window.
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner) owner = ::GetActiveWindow();
    if (!owner && AfxGetMainWnd()) owner = AfxGetMainWnd()->GetSafeHwnd();
    if (owner) owner = GetAncestorTopLevel(owner);
    const HWND focusBefore = ::GetFocus();
    // Only an owner that was enabled is disabled here and enabled again later. With nested dialogs
    // on one owner, the inner one thus leaves it disabled for the outer one.
    const bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner) ::EnableWindow(owner, FALSE);

    // Focus changes inside the dialog happen at once, also when it was opened by a handler of
    // a focus change.
    const int focusDepth = SuspendFocusDelivery();
    // Set before creation so that an EndDialog called from OnInitDialog takes the modal branch.
    m_bModal = true;
    const BOOL created = CreateFromTemplate(owner ? CWnd::FromHandle(owner) : nullptr, true);
    if (created && !m_bEnded) {
        ShowWindow(SW_SHOWNORMAL);
        // The focus chosen in OnInitDialog (or the first control) gets Qt's keyboard focus now
        // that the window shows.
        if (const HWND f = ::GetFocus(); f && (f == m_hWnd || ::IsChild(m_hWnd, f)))
            ::SetFocus(f);
        else if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
            DialogSetFocus(first);
        // Each pass sleeps until events arrive, then checks again whether the dialog was ended,
        // its window destroyed or a quit requested.
        while (!m_bEnded && ::IsWindow(m_hWnd) && !IsQuitPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!m_bEnded) m_nModalResult = IDCANCEL;  // the window went, or WM_QUIT came
    }
    m_bModal = false;
    // The owner is enabled and active again before the dialog goes, so the focus returns to it.
    if (enableOwner) ::EnableWindow(owner, TRUE);
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The owner is activated only when nothing else is active or the dialog still is, so another
    // window the user has switched to keeps its activation.
    if (owner && ::IsWindow(owner) && (!::GetActiveWindow() || ::GetActiveWindow() == m_hWnd))
        ::SetActiveWindow(owner);
    if (::IsWindow(focusBefore) && !(m_hWnd && ::IsChild(m_hWnd, focusBefore))) ::SetFocus(focusBefore);
    if (m_hWnd) DestroyWindow();
    for (HGDIOBJ o : m_pictures) ::DeleteObject(o);
    // Emptied so the destructor does not delete the same bitmaps again.
    m_pictures.clear();
    // Pairs with SuspendFocusDelivery above; a return added in between would leave focus delivery
    // suspended.
    ResumeFocusDelivery(focusDepth);
    return created ? m_nModalResult : -1;
}

// Does not destroy the window. A modal one is destroyed by DoModal once its loop ends; a modeless
// one is hidden and lives on until DestroyWindow or the destructor.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_bModal) {
        // The modal loop may be asleep waiting for events, and setting the flag alone would not
        // wake it.
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
    } else if (m_hWnd) {
        ShowWindow(SW_HIDE);
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // This answer goes back to CreateFromTemplate, where nonzero moves the focus to the first tab
    // stop.
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When the data exchange fails, the dialog stays open with its contents.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Offers the dialog manager only keyboard messages aimed at this dialog or a window inside it;
    // others go on to normal dispatch.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessage(m_hWnd, pMsg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // The final 1 marks wParam as a window handle rather than a direction.
    if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), 1);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

DWORD CDialog::GetDefID() const
{
    // The id is in the low word and DC_HASDEFID in the high word, so IDOK comes back as
    // 0x534B0001; 0 means there is no default button.
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    CDialog* dlg = WndFromHandleAs<CDialog>(hDlg);
    // A window that is not a CDialog is left alone and reported as FALSE.
    if (!dlg) return FALSE;
    dlg->EndDialog(static_cast<int>(nResult));
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT r)
{
    DialogState* st = DialogStateOf(hDlg);
    if (!st || !r) return FALSE;
    // Uses the units stored at creation, so it works from the handle without the CDialog object.
    ScaleDialogRect(*r, st->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Based on the stock GUI font, so the result can differ from the units of a dialog whose
    // template names its own font.
    const SIZE s = MeasureBaseUnits(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    return MAKELONG(s.cx, s.cy);
}
