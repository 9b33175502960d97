#include "controls/bars/IE4Bar.h"

#include "controls/dialogs/NewDialog.h"
#include "controls/frame/MainChildFrame.h"
#include "core/lang/LangString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMinButtonWidth = 30;
constexpr int kMaxButtonWidth = 100;
constexpr int kTooltipLimit = 79;

// The label of a command: its translated string from the character after the first line break
// on; the whole string when it has none or starts with one; "NO TEXT" without a string.
CString ButtonLabel(UINT nCommand)
{
    CLangString text;
    if (!text.LoadString(nCommand)) return "NO TEXT";
    const int lineBreak = text.Find('\n');
    if (lineBreak <= 0) return text;
    return text.Mid(lineBreak + 1);
}

}  // namespace

int ToolbarButtonWidthLimit(int screenWidth, int buttons, int separators)
{
    if (screenWidth <= 0) return 50;
    if (buttons <= 0) buttons = 1;
    // As the unsigned division it is: a sum above the width wraps to a large number.
    const unsigned int share =
        static_cast<unsigned int>(screenWidth - 8 * separators - 8) / static_cast<unsigned int>(buttons);
    return static_cast<int>(std::clamp<unsigned int>(share, kMinButtonWidth, kMaxButtonWidth));
}

CIE4Bar::~CIE4Bar()
{
    if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CIE4Bar::Create(CWnd* pParent, UINT nToolbarId, UINT nBitmapId)
{
    CToolBar scratch;
    if (!scratch.Create(pParent, WS_CHILD, kScratchToolbarId)) return FALSE;
    if (!scratch.LoadToolBar(nToolbarId)) {
        scratch.DestroyWindow();
        return FALSE;
    }
    if (!CreateEx(pParent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                  AFX_IDW_TOOLBAR)) {
        scratch.DestroyWindow();
        return FALSE;
    }
    const int items = scratch.GetCount();
    int buttons = 0, separators = 0;
    for (int k = 0; k < items; ++k) (scratch.GetItemID(k) != 0 ? buttons : separators)++;
    const int widest = ToolbarButtonWidthLimit(::GetSystemMetrics(SM_CXSCREEN), buttons, separators);
    SendMessage(TB_SETBUTTONWIDTH, 0, MAKELPARAM(kMinButtonWidth, widest));

    // Room for the image and one line of label under it.
    SetSizes(CSize(kToolbarImageWidth + 7, kToolbarImageHeight + 22), CSize(kToolbarImageWidth, kToolbarImageHeight));
    if (nBitmapId != 0) {
        CBitmap bitmap;
        m_images.Create(kToolbarImageWidth, kToolbarImageHeight, ILC_COLOR24 | ILC_MASK, std::max(buttons, 1), 1);
        if (bitmap.LoadBitmap(nBitmapId)) m_images.Add(&bitmap, kToolbarMaskColor);
        SetImageList(&m_images);
    } else {
        // The images the scratch bar has: those of the bitmap of the toolbar's id.
        LoadBitmap(nToolbarId);
    }
    SetToolBarStyle(GetToolBarStyle() | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
    SetButtons(nullptr, items);

    int image = 0, first = -1;
    for (int k = 0; k < items; ++k) {
        const UINT command = scratch.GetItemID(k);
        if (command == 0) {
            CRect r;
            scratch.GetItemRect(k, &r);
            SetButtonInfo(k, ID_SEPARATOR, TBBS_SEPARATOR, r.Width());
            continue;
        }
        SetButtonInfo(k, command, TBBS_BUTTON, image++);
        SetButtonText(k, ButtonLabel(command));
        if (first < 0) first = k;
    }
    CRect r;
    GetItemRect(first < 0 ? 0 : first, &r);
    SetSizes(r.Size(), CSize(kToolbarImageWidth, kToolbarImageHeight));
    SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    scratch.DestroyWindow();
    return TRUE;
}

BOOL CIE4Bar::AddDropDown(UINT nCommand, UINT nMenuId)
{
    int slot = 0;
    while (slot < kMaxDropDowns && m_dropDownCommands[slot] != 0) ++slot;
    if (slot == kMaxDropDowns) return FALSE;
    for (int k = 0; k < GetCount(); ++k) {
        if (GetItemID(k) != nCommand) continue;
        TBBUTTONINFO info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_STYLE | TBIF_BYINDEX;
        SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&info));
        // The whole button opens the menu, and its arrow says so.
        info.fsStyle |= static_cast<BYTE>(TBSTYLE_DROPDOWN | BTNS_WHOLEDROPDOWN);
        SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&info));
    }
    m_dropDownCommands[slot] = nCommand;
    m_dropDownMenus[slot] = nMenuId;
    return TRUE;
}

BOOL CIE4Bar::ShowDropDown(UINT nCommand, CMainChildFrame* pOwner)
{
    int slot = 0;
    while (slot < kMaxDropDowns && (nCommand == 0 || m_dropDownCommands[slot] != nCommand)) ++slot;
    if (slot == kMaxDropDowns) return FALSE;
    const int index = CommandToIndex(nCommand);
    if (index < 0) return FALSE;
    CRect r;
    GetItemRect(index, &r);
    ClientToScreen(&r);
    if (m_dropDownMenus[slot] == 0) {
        ::MessageBox(m_hWnd, "no menu id (ie4bar)", nullptr, MB_OK);
        return FALSE;
    }
    CMenu menu;
    if (!menu.LoadMenu(m_dropDownMenus[slot])) return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup || !pOwner || !::IsWindow(pOwner->m_hWnd)) return FALSE;
    // The bar may go while its menu is open (a command that switches the view arrives later, but
    // a posted message may run in the menu's loop): keep the handle, not the object.
    const HWND self = m_hWnd;
    SendMessage(TB_PRESSBUTTON, nCommand, MAKELPARAM(TRUE, 0));
    pOwner->PrepareMenu(popup, FALSE);
    pOwner->m_pTrackedMenu = popup;
    const HWND owner = pOwner->m_hWnd;
    popup->TrackPopupMenu(TPM_LEFTBUTTON, r.left, r.bottom, pOwner);
    if (CWnd* frame = CWnd::FromHandlePermanent(owner)) static_cast<CMainChildFrame*>(frame)->m_pTrackedMenu = nullptr;
    if (::IsWindow(self)) ::SendMessage(self, TB_PRESSBUTTON, nCommand, MAKELPARAM(FALSE, 0));
    return TRUE;
}

BOOL CIE4Bar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || !DialogTranslationOn() || (header->code != TTN_NEEDTEXTA && header->code != TTN_NEEDTEXTW))
        return CToolBar::OnNotify(wParam, lParam, pResult);
    auto* tip = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    CString text;
    CLangString full;
    if (full.LoadString(static_cast<UINT>(header->idFrom)) && !full.IsEmpty()) {
        const int lineBreak = full.Find('\n');
        if (lineBreak >= 0) text = full.Mid(lineBreak + 1);
    }
    const int n = std::min(text.GetLength(), kTooltipLimit);
    std::memcpy(tip->szText, text.GetString(), static_cast<size_t>(n));
    tip->szText[n] = '\0';
    tip->hinst = nullptr;
    tip->lpszText = tip->szText;
    if (pResult) *pResult = 0;
    return TRUE;
}
