/*
 * Drives the print preview over two global page documents, one portrait and one landscape, each
 * with its own preview control. m_bShowLandscape decides which control is visible and which
 * document is counted and printed. The handlers change page, zoom or orientation first and then
 * hand the new state to the controls, where SetPage is the call that repaints. Pages count from 0,
 * and UpdatePageLabel also refreshes m_nPageCount, the bound for paging.
 */
#include "reports/preview/DruckenDlg.h"

#include "core/lang/LangString.h"
#include "reports/listprint/ListPrint.h"
#include "reports/pagedoc/PageDocument.h"

namespace {

// The up-down control's step notification (UDN_DELTAPOS) and its record (NMUPDOWN).
constexpr UINT kSpinDeltaPos = 0U - 722U;
struct SpinDelta
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};

}  // namespace

IMPLEMENT_DYNAMIC(CDruckenDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CDruckenDlg, CMainChildDlg)
    ON_NOTIFY(kSpinDeltaPos, IDC_DRUCKEN_SPIN, &CDruckenDlg::OnDeltaposPage)
    ON_COMMAND(ID_DRUCKEN_PRINT, &CDruckenDlg::OnDrucken)
    ON_COMMAND(ID_DRUCKEN_PDF, &CDruckenDlg::OnPdfErstellen)
    ON_COMMAND(ID_DRUCKEN_ZOOM, &CDruckenDlg::OnZoom)
    ON_COMMAND(ID_DRUCKEN_QUERFORMAT, &CDruckenDlg::OnQuerformat)
    ON_UPDATE_COMMAND_UI(ID_DRUCKEN_ZOOM, &CDruckenDlg::OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_DRUCKEN_PDF, &CDruckenDlg::OnUpdatePdfErstellen)
    ON_UPDATE_COMMAND_UI(ID_DRUCKEN_QUERFORMAT, &CDruckenDlg::OnUpdateQuerformat)
END_MESSAGE_MAP()

CDruckenDlg::CDruckenDlg()
{
    m_nTemplateId = IDD_DRUCKEN;
    m_nMenuId = IDR_DRUCKEN_MENU;
    m_nToolbarId = IDR_DRUCKEN_TOOLBAR;
    m_nToolbarBitmapId = IDB_DRUCKEN_TOOLBAR;
    m_nNavigationMenuId = 138;
    // A request to open in landscape counts only while a landscape document exists. It is used up
    // here, so the next preview opens in portrait unless it is asked for again.
    m_bShowLandscape = g_bLandscapeDocument ? g_bPreviewShowLandscape : FALSE;
    g_bPreviewShowLandscape = 0;
}

CDruckenDlg::~CDruckenDlg() = default;

CPageDocument& CDruckenDlg::ShownDocument()
{
    return m_bShowLandscape ? g_LandscapeDocument : g_PageDocument;
}

BOOL CDruckenDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves them alone.
    m_previewPortrait.AttachToItem(IDC_DRUCKEN_PORTRAIT, this, FALSE);
    m_previewLandscape.AttachToItem(IDC_DRUCKEN_LANDSCAPE, this, TRUE);
    CMainChildDlg::OnInitDialog();
    m_boxColor = m_backColor;
    m_nPageCount = g_PageDocument.GetPageCount();
    m_previewPortrait.SetBackColor(m_backColor);
    m_previewLandscape.SetBackColor(m_backColor);
    m_previewPortrait.SetDocument(&g_PageDocument);
    m_previewLandscape.SetDocument(&g_LandscapeDocument);
    m_previewPortrait.SetZoom(g_bPreviewZoom);
    m_previewLandscape.SetZoom(g_bPreviewZoom);
    UpdatePageLabel();
    ShowPreviews();
    return TRUE;
}

void CDruckenDlg::ShowPreviews()
{
    m_previewPortrait.ShowWindow(m_bShowLandscape ? SW_HIDE : SW_SHOW);
    m_previewLandscape.ShowWindow(m_bShowLandscape ? SW_SHOW : SW_HIDE);
}

void CDruckenDlg::UpdatePageLabel()
{
    // The two documents can differ in length, so the count is read again for the one shown;
    // StepPage relies on it as its upper bound.
    m_nPageCount = ShownDocument().GetPageCount();
    CLangString text;
    text.Format(IDS_DRUCKEN_PAGE, m_nPage + 1, m_nPageCount);
    SetDlgItemText(IDC_DRUCKEN_LABEL, CString("<b>") + text);
    if (CWnd* label = GetDlgItem(IDC_DRUCKEN_LABEL)) label->Invalidate();
}

void CDruckenDlg::StepPage(int nDelta)
{
    int page = m_nPage;
    // With three pages, a step of -1 on page 0 shows page 1; on page 2 it leaves the page as it
    // is, and nothing is repainted.
    if (nDelta > 0 && m_nPage > 0) page = m_nPage - 1;
    if (nDelta < 0 && m_nPage < m_nPageCount - 1) page = m_nPage + 1;
    if (page == m_nPage) return;
    m_nPage = page;
    ShownPreview().SetPage(m_nPage);
    UpdatePageLabel();
}

void CDruckenDlg::OnDeltaposPage(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The record begins with the NMHDR, so the header's address is also the record's. StepPage
    // looks at the sign alone: a step of 5 still turns one page.
    StepPage(reinterpret_cast<SpinDelta*>(pNMHDR)->iDelta);
    *pResult = 0;
}

void CDruckenDlg::OnZoom()
{
    // The zoom is a global, so it outlives this view. SetZoom merely stores the flag; setting the
    // same page again brings the repaint.
    g_bPreviewZoom = !g_bPreviewZoom;
    m_previewPortrait.SetZoom(g_bPreviewZoom);
    m_previewLandscape.SetZoom(g_bPreviewZoom);
    ShownPreview().SetPage(m_nPage);
}

void CDruckenDlg::OnDrucken()
{
    // A failure is told by the printout itself; the preview stays open either way.
    ShownDocument().PrintDocument(m_bShowLandscape, this);
}

void CDruckenDlg::OnPdfErstellen()
{
    if (m_bShowLandscape) return;
    g_PageDocument.m_bClipPdfText = TRUE;
    // A file that cannot be written is reported by SavePdf itself.
    g_PageDocument.SavePdf("Dokument", TRUE);
}

void CDruckenDlg::OnQuerformat()
{
    m_bShowLandscape = !m_bShowLandscape;
    // Landscape is shown without zoom. The global is cleared too, so switching back to portrait
    // starts unzoomed.
    if (m_bShowLandscape) {
        g_bPreviewZoom = 0;
        m_previewPortrait.SetZoom(FALSE);
        m_previewLandscape.SetZoom(FALSE);
    }
    // The other document may have fewer pages, so paging starts over at its first one.
    m_nPage = 0;
    ShownPreview().SetPage(0);
    UpdatePageLabel();
    ShowPreviews();
}

void CDruckenDlg::OnUpdateZoom(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bShowLandscape);
    pCmdUI->SetCheck(g_bPreviewZoom ? 1 : 0);
}

void CDruckenDlg::OnUpdatePdfErstellen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bShowLandscape);
}

void CDruckenDlg::OnUpdateQuerformat(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_bLandscapeDocument != 0);
    pCmdUI->SetCheck(m_bShowLandscape ? 1 : 0);
}
