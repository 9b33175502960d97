/*
 * Runs one print job from the choice of the printer to the end of the document. StartDoc obtains a
 * printer context from the external dialog or the platform's, takes ownership of it and starts the
 * job; NewPage and EndDoc then work on that context. The external module is shared by the living
 * jobs through a counter. Failed job calls record the error before the context is deleted, and
 * m_nPage tells whether a page is open.
 */
#include "reports/printjob/PrintJob.h"

#include <algorithm>

namespace {

// The external dialog, loaded by the first living job and freed by the last.
HMODULE g_hPrintModule = nullptr;
PrintDialogProc g_pfnPrintDialog = nullptr;
int g_nLivingJobs = 0;

// No warning box of the platform's own: the program tells a missing printer in its own box.
constexpr DWORD kDialogFlags =
    PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE | PD_NOWARNING;

}  // namespace

CPrintJob::CPrintJob() : m_printDlg(FALSE, kDialogFlags, nullptr)
{
    // While loading fails the handle stays null, so the next job tries again.
    if (!g_hPrintModule) {
        g_hPrintModule = ::LoadLibrary("newprn.dll");
        if (g_hPrintModule) {
            g_pfnPrintDialog = reinterpret_cast<PrintDialogProc>(::GetProcAddress(g_hPrintModule, "PrintDialog"));
            // A module without the export is dropped at once, so handle and function pointer are
            // either both set or both null.
            if (!g_pfnPrintDialog) {
                ::FreeLibrary(g_hPrintModule);
                g_hPrintModule = nullptr;
            }
        }
    }
    ++g_nLivingJobs;
}

CPrintJob::~CPrintJob()
{
    if (--g_nLivingJobs == 0 && g_hPrintModule) {
        ::FreeLibrary(g_hPrintModule);
        g_hPrintModule = nullptr;
        g_pfnPrintDialog = nullptr;
    }
    // A job not ended is discarded with its context.
    m_dc.DeleteDC();
}

BOOL CPrintJob::Fail()
{
    // The error is taken first, since deleting the context may overwrite it.
    m_failure = PrintFailure::Take(m_printDlg);
    m_dc.DeleteDC();
    return FALSE;
}

BOOL CPrintJob::StartDoc(const char* lpszName, int nLandscape)
{
    m_strName = lpszName ? lpszName : "";
    HDC hdc = nullptr;
    if (g_pfnPrintDialog) {
        PrintDialogRecord rec{nLandscape, m_nOption, m_nFontSize, m_bFitToWidth, nullptr, 0};
        if (!g_pfnPrintDialog(&rec)) return FALSE;
        m_nFontSize = rec.fontSize;
        m_bFitToWidth = rec.fitToWidth;
        hdc = rec.dc;
    } else {
        // The defaults are fetched before the dialog opens, so that the orientation can be preset
        // in them.
        if (::AfxGetPrinterDeviceDefaults(&m_printDlg.m_pd)) {
            if (auto* dm = static_cast<DEVMODE*>(::GlobalLock(m_printDlg.m_pd.hDevMode))) {
                dm->dmOrientation = nLandscape == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
                ::GlobalUnlock(m_printDlg.m_pd.hDevMode);
            }
        }
        const INT_PTR answer = m_printDlg.DoModal();
        hdc = m_printDlg.GetPrinterDC();
        // From here the context belongs to this function, which must delete it on each way out
        // until m_dc has taken it over.
        m_printDlg.m_pd.hDC = nullptr;
        if (answer != IDOK) {
            if (hdc) ::DeleteDC(hdc);
            // After a plain cancel this shows nothing.
            ReportPrintDialogProblem(m_printDlg.GetDeviceName());
            return FALSE;
        }
        if (!hdc) {
            ReportPrintDialogProblem(m_printDlg.GetDeviceName());
            return FALSE;
        }
    }
    if (!hdc) return FALSE;
    if (!m_dc.Attach(hdc)) {
        ::DeleteDC(hdc);
        return FALSE;
    }
    m_dc.m_bPrinting = TRUE;
    m_dc.SetMapMode(MM_TEXT);
    DOCINFO di;
    di.lpszDocName = m_strName;
    if (m_dc.StartDoc(&di) <= 0) return Fail();
    m_nPage = -1;
    m_rcPage.SetRect(0, 0, m_dc.GetDeviceCaps(HORZRES), m_dc.GetDeviceCaps(VERTRES));
    return TRUE;
}

BOOL CPrintJob::NewPage()
{
    if (!m_dc.GetSafeHdc()) return FALSE;
    CGdiObject* pFont = nullptr;
    if (m_nPage >= 0) {
        // The caller's font is parked while the page changes and selected again on the new page,
        // as the context's state may be reset between pages.
        pFont = m_dc.SelectStockObject(ANSI_VAR_FONT);
        if (m_dc.EndPage() <= 0) return Fail();
    }
    if (m_dc.StartPage() <= 0) return Fail();
    if (pFont) m_dc.SelectObject(pFont);
    ++m_nPage;
    return TRUE;
}

BOOL CPrintJob::EndDoc()
{
    if (!m_dc.GetSafeHdc()) return FALSE;
    BOOL ok = FALSE;
    // A job without a page goes straight to EndDoc. If the last page cannot be ended, EndDoc is
    // skipped and deleting the context discards the job.
    if (m_nPage < 0 || m_dc.EndPage() > 0) ok = m_dc.EndDoc() > 0;
    if (!ok) m_failure = PrintFailure::Take(m_printDlg);
    m_dc.DeleteDC();
    m_nPage = -1;
    return ok;
}

CRect CPrintJob::GetMarginRect(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom)
{
    const int w = pDC->GetDeviceCaps(HORZRES);
    const int h = pDC->GetDeviceCaps(VERTRES);
    const int lx = pDC->GetDeviceCaps(LOGPIXELSX);
    const int ly = pDC->GetDeviceCaps(LOGPIXELSY);
    const int ox = pDC->GetDeviceCaps(PHYSICALOFFSETX);
    const int oy = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    const int pw = pDC->GetDeviceCaps(PHYSICALWIDTH);
    const int ph = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    // At 600 dots per inch and an unprintable strip of 100, a margin of 25 mm gives 600 - 100 =
    // 500, and one of 4 mm gives 96 - 100, raised to 0.
    const int l = std::max(0, nLeft * lx / 25 - ox);
    const int t = std::max(0, nTop * ly / 25 - oy);
    // The right strip is what remains of the paper's width after the left offset and the printable
    // width: 4960 - 100 - 4760 = 100.
    const int r = std::max(0, nRight * lx / 25 - (pw - ox - w));
    const int b = std::max(0, nBottom * ly / 25 - (ph - oy - h));
    return CRect(l, t, w - r, h - b);
}
