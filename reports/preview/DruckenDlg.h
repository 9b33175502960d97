// CDruckenDlg: the print preview, main view 3. It shows one page at a time of the portrait or
// the landscape page document, pages through them with the spin, zooms the portrait page to the
// window's width, switches between the two documents, prints the shown one and saves the
// portrait one as a PDF file.
#pragma once

#include "controls/mainview/MainChildDlg.h"
#include "reports/preview/NewDCPreview.h"

class CPageDocument;

// Resource ids of the view.
inline constexpr UINT IDD_DRUCKEN = 164;
inline constexpr UINT IDR_DRUCKEN_MENU = 167;
inline constexpr UINT IDR_DRUCKEN_TOOLBAR = 167;
inline constexpr UINT IDB_DRUCKEN_TOOLBAR = 166;
inline constexpr UINT IDC_DRUCKEN_SPIN = 1011;
inline constexpr UINT IDC_DRUCKEN_PORTRAIT = 1015;
inline constexpr UINT IDC_DRUCKEN_LABEL = 1016;
inline constexpr UINT IDC_DRUCKEN_LANDSCAPE = 1017;
inline constexpr UINT ID_DRUCKEN_PRINT = 32800;
inline constexpr UINT ID_DRUCKEN_PDF = 32836;
inline constexpr UINT ID_DRUCKEN_ZOOM = 32837;
inline constexpr UINT ID_DRUCKEN_QUERFORMAT = 32838;
inline constexpr UINT IDS_DRUCKEN_PAGE = 245;  // "Seite %d von %d"

class CDruckenDlg : public CMainChildDlg
{
    DECLARE_DYNAMIC(CDruckenDlg)

public:
    CDruckenDlg();
    ~CDruckenDlg() override;

    void UpdatePageLabel();
    // The spin's step: a positive change shows the previous page, a negative one the next.
    void StepPage(int nDelta);
    CNewDCPreview& ShownPreview() { return m_bShowLandscape ? m_previewLandscape : m_previewPortrait; }
    CPageDocument& ShownDocument();

    CNewDCPreview m_previewPortrait;
    CNewDCPreview m_previewLandscape;
    int m_nPage = 0;
    int m_nPageCount = 1;
    BOOL m_bShowLandscape = FALSE;

    afx_msg void OnDrucken();
    afx_msg void OnPdfErstellen();
    afx_msg void OnZoom();
    afx_msg void OnQuerformat();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnDeltaposPage(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateZoom(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePdfErstellen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateQuerformat(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void ShowPreviews();
};
