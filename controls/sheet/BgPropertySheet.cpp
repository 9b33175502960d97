/*
 * Gives a property sheet its own background, tab colours, flat buttons and translated texts.
 * OnInitDialog does the setup once the base class has created the controls: it translates the
 * caption, attaches m_tabCtrl to the tab control, replaces plain OK and Cancel buttons and copies
 * the pages' colours into the tab tables. Afterwards OnEraseBkgnd paints around the tab pane, and
 * OnDestroy releases the picture.
 */
#include "controls/sheet/BgPropertySheet.h"

#include "controls/dialogs/BgPropertyPage.h"
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/notebox/FlatButton.h"
#include "core/lang/LanguageTable.h"

#include <new>

IMPLEMENT_DYNAMIC(CBgPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CBgPropertySheet, CPropertySheet)
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// The pane's edge that the background leaves to the tab control.
constexpr int kTabInset = 2;

// The German text is the lookup key, so pass the untranslated wording, not a text that has already
// been through here.
CString Translated(const CString& german)
{
    return GetLanguageTable().Translate(german, CurrentLanguage());
}
}  // namespace

CBgPropertySheet::CBgPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_backColor(GetThemeColor(18))
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CBgPropertySheet::CBgPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_backColor(GetThemeColor(18))
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

CBgPropertySheet::~CBgPropertySheet() = default;

BOOL CBgPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    const BOOL translate = DialogTranslationOn();
    if (translate) {
        CString caption;
        GetWindowText(caption);
        SetTitle(Translated(caption));
    }

    m_tabCtrl.m_stripColor = m_backColor;
    if (m_tabCtrl.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this)) {
        // Owner drawing is what brings each tab's painting to CBgTabCtrl::DrawItem.
        m_tabCtrl.ModifyStyle(0, TCS_OWNERDRAWFIXED);
        if (translate) {
            for (int i = 0; i < m_tabCtrl.GetItemCount(); ++i) {
                char text[255] = {};
                TCITEM item{TCIF_TEXT, 0, 0, text, static_cast<int>(sizeof text), -1, 0};
                if (!m_tabCtrl.GetItem(i, &item)) continue;
                const CString title = Translated(text);
                item.pszText = const_cast<LPSTR>(title.GetString());
                m_tabCtrl.SetItem(i, &item);
            }
        }
    }

    for (const int id : {IDOK, IDCANCEL}) {
        CWnd* plain = GetDlgItem(id);
        // A button that already has a permanent CWnd object is left alone, since a window can be
        // attached to only one.
        if (!plain || CWnd::FromHandlePermanent(plain->m_hWnd)) continue;
        auto* button = new (std::nothrow) CNewButtonCtrl2;
        if (!button) break;
        // Nothing here keeps the pointer, so the button has to free itself; if attaching fails,
        // the flag is cleared and the button is deleted by hand.
        button->m_bAutoDelete = TRUE;
        if (!button->SubclassDlgItem(id, this)) {
            button->m_bAutoDelete = FALSE;
            delete button;
            continue;
        }
        button->SetButtonStyle(button->GetButtonStyle() | 0xB);
        if (translate) {
            CString text;
            button->GetWindowText(text);
            button->SetWindowText(Translated(text));
        }
    }

    // Pages of another class keep the tab's default colours, and pages past the 30 table entries
    // are not copied.
    for (int i = 0; i < GetPageCount() && i < kBgTabColours; ++i) {
        if (auto* page = DYNAMIC_DOWNCAST(CBgPropertyPage, GetPage(i))) {
            m_tabCtrl.m_tabFillColors[i] = page->m_backColor;
            m_tabCtrl.m_tabTextColors[i] = page->m_textColor;
        }
    }
    if (m_tabCtrl.m_hWnd) m_tabCtrl.Invalidate(TRUE);
    return result;
}

BOOL CBgPropertySheet::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    const int saved = pDC->SaveDC();
    if (CTabCtrl* tabs = GetTabControl()) {
        CRect pane;
        tabs->GetClientRect(&pane);
        tabs->MapWindowPoints(this, &pane);
        pane.DeflateRect(kTabInset, kTabInset);
        // A pane mapped to 10..410 is excluded from 12 to 408, so the fill below does not paint
        // over the pages; RestoreDC lifts the exclusion.
        pDC->ExcludeClipRect(&pane);
    }
    if (!DrawBackgroundPicture(pDC, m_backImage, client)) pDC->FillSolidRect(&client, m_backColor);
    pDC->RestoreDC(saved);
    return TRUE;
}

void CBgPropertySheet::OnDestroy()
{
    m_backImage.Destroy();
    CPropertySheet::OnDestroy();
}
