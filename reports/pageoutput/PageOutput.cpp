// Replaying a whole page document to a printer chosen in the print dialog and to the PDF writer.
#include "core/files/FileError.h"
#include "core/files/Shell.h"
#include "platform/base/Registry.h"
#include "platform/ui/afxwin.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/pdf/PdfWriter.h"
#include "reports/printjob/PrintProblem.h"
#include "reports/progress/OutputProgress.h"

#include <cmath>

namespace {

// No warning box of the platform's own: the program tells a missing printer in its own box.
constexpr DWORD kPrintDialogFlags =
    PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE | PD_NOWARNING;
// A4 in points is 595.28 x 841.89, rounded here to whole points.
constexpr int kPdfPageWidth = 595;
constexpr int kPdfPageHeight = 842;

// Clears the printing flag on every way out.
struct PrintingFlag
{
    explicit PrintingFlag(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~PrintingFlag() { m_flag = FALSE; }
    BOOL& m_flag;
};

}  // namespace

BOOL CPageDocument::Print(BOOL bLandscape, CWnd* pParent)
{
    // A cancelled dialog and a failure both become FALSE; callers that must tell them apart use
    // PrintDocument.
    return PrintDocument(bLandscape, pParent) == kPrintDone;
}

// Asks for the printer, opens a job on its context, fits the page to the sheet and replays the
// items. From the dialog on, this function owns the printer context and deletes it on each way
// out.
PrintOutcome CPageDocument::PrintDocument(BOOL bLandscape, CWnd* pParent)
{
    CPrintDialog dlg(FALSE, kPrintDialogFlags, pParent);
    if (::AfxGetPrinterDeviceDefaults(&dlg.m_pd)) {
        if (auto* dm = static_cast<DEVMODE*>(::GlobalLock(dlg.m_pd.hDevMode))) {
            // Set before the dialog opens, so that it comes up with the document's orientation.
            dm->dmOrientation = bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            ::GlobalUnlock(dlg.m_pd.hDevMode);
        }
    }
    const INT_PTR answer = dlg.DoModal();
    HDC hdc = dlg.GetPrinterDC();
    // The handle is taken out of the dialog so that it has one owner.
    dlg.m_pd.hDC = nullptr;
    const CString device = dlg.GetDeviceName();
    if (answer != IDOK) {
        if (hdc) ::DeleteDC(hdc);
        // A dialog that failed also ends without IDOK; the report's answer separates that from a
        // user who cancelled.
        return ReportPrintDialogProblem(device) ? kPrintFailed : kPrintCancelled;
    }
    if (!hdc) {
        if (!ReportPrintDialogProblem(device)) ReportPrintFailureText(IDS_PRINT_JOB_REFUSED);
        return kPrintFailed;
    }

    // Stays set until this function returns: PrintItems finds the flag TRUE and puts TRUE back.
    PrintingFlag printing(m_bPrinting);
    CDC dc;
    if (!dc.Attach(hdc)) {
        ::DeleteDC(hdc);
        ReportPrintFailureText(IDS_PRINT_JOB_REFUSED);
        return kPrintFailed;
    }
    dc.m_bPrinting = TRUE;
    // One logical unit is one device pixel, as the fitted coordinates expect.
    dc.SetMapMode(MM_TEXT);
    const CString name = AfxGetAppName();
    DOCINFO di;
    // Holds only a pointer, so name must live until StartDoc has returned.
    di.lpszDocName = name;
    // Each failure is told with what the printer layer says of it.
    const auto fail = [&] {
        // Taken while the context still exists, and reported once the context is gone.
        const PrintFailure failure = PrintFailure::Take(device);
        dc.DeleteDC();
        ReportPrintFailure(IDS_PRINT_JOB_REFUSED, failure);
        return kPrintFailed;
    };
    if (dc.StartDoc(&di) <= 0) return fail();
    // PrintItems does no fitting itself and relies on this call.
    FitToPhysicalPage(&dc);
    bool done;
    {
        // The block ends the progress before a failure is reported. EndDoc is called only if all
        // pages went through, since PrintItems has already aborted the job otherwise.
        COutputProgress progress(GetItemCount());
        done = PrintItems(&dc) && dc.EndDoc() > 0;
    }
    if (!done) return fail();
    dc.DeleteDC();
    return kPrintDone;
}

// Opens a sheet only when an item needs one, so breaks in a row or at the end give no blank sheet:
// text, break, break, text prints 2 sheets, although GetPageCount says 3.
BOOL CPageDocument::PrintItems(CDC* pDC)
{
    const BOOL wasPrinting = m_bPrinting;
    m_bPrinting = TRUE;
    BOOL pageOpen = FALSE;
    BOOL ok = TRUE;
    // Kept because a paint of the same document during Advance stores its own fit, and the items
    // after it would land in the wrong place.
    const double zoom = m_dZoom;
    const CRect output = m_rcOutput;
    for (int i = 0; i < GetItemCount(); ++i) {
        const CPageItem& item = GetItem(i);
        if (COutputProgress::Advance()) RestoreFit(zoom, output);
        if (item.m_nKind == kPageItemPageBreak) {
            if (pageOpen) {
                pageOpen = FALSE;
                if (pDC->EndPage() <= 0) {
                    ok = FALSE;
                    break;
                }
            }
            continue;
        }
        if (!pageOpen) {
            if (pDC->StartPage() <= 0) {
                ok = FALSE;
                break;
            }
            pageOpen = TRUE;
        }
        DrawItem(pDC, item);
    }
    // The last page usually has no break behind it and is ended here.
    if (ok && pageOpen && pDC->EndPage() <= 0) ok = FALSE;
    // A job whose page failed is taken back from the spooler instead of left half sent.
    if (!ok) pDC->AbortDoc();
    m_bPrinting = wasPrinting;
    return ok;
}

void CPageDocument::ExportItemToPdf(CPdfWriter& writer, const CPageItem& item)
{
    CRect r = ToOutputRect(item.m_rect);
    switch (item.m_nKind) {
        case kPageItemLine:
            writer.SetLineColor(item.m_color);
            writer.DrawLine(r.left, r.top, r.right, r.bottom, 1);
            break;
        case kPageItemRect:
            writer.SetLineColor(item.m_color);
            writer.DrawRect(r);
            break;
        case kPageItemFilledRect:
            writer.FillRect(r, item.m_color);
            break;
        case kPageItemFramedRect:
            writer.SetLineColor(RGB(0, 0, 0));
            writer.DrawRect(r);
            // Shrunk first, so that the fill leaves the black outline standing.
            r.DeflateRect(1, 1);
            writer.FillRect(r, item.m_color);
            break;
        case kPageItemText:
            // The writer cuts a text to its rectangle in whole points: the far edges are rounded
            // out, so a text measured to fit its cell is not cut by a fraction of a point.
            r.right = static_cast<int>(std::ceil(item.m_rect.right * m_dZoom + m_rcOutput.left - 1e-6));
            r.bottom = static_cast<int>(std::ceil(item.m_rect.bottom * m_dZoom + m_rcOutput.top - 1e-6));
            // The font follows boldness and size, the same two values the measuring functions
            // take; the item's font name is not used.
            writer.SelectFont(item.m_bBold ? 1 : 0, item.m_nSize);
            writer.SetTextColor(item.m_color);
            writer.DrawText(item.m_strText, r, item.m_nFormat | DT_NOPREFIX);
            break;
        default:  // no image entries are recorded; page breaks are WritePdf's
            break;
    }
}

BOOL CPageDocument::WritePdf(CPdfWriter& writer, BOOL bAscii85)
{
    writer.BeginDocument(kPdfPageWidth, kPdfPageHeight);
    writer.SetClipText(m_bClipPdfText);
    writer.SetAscii85(bAscii85);
    // A landscape page is fitted to the upright sheet as well: 2970 x 2100 becomes 595 wide and
    // 420 high, starting 211 points from the top.
    FitToRect(CRect(0, 0, kPdfPageWidth, kPdfPageHeight));
    const double zoom = m_dZoom;
    const CRect output = m_rcOutput;
    for (int i = 0; i < GetItemCount(); ++i) {
        const CPageItem& item = GetItem(i);
        if (COutputProgress::Advance()) RestoreFit(zoom, output);
        if (item.m_nKind == kPageItemPageBreak) {
            // Each break ends a page and begins the next, even with nothing between them, so the
            // PDF has as many pages as GetPageCount tells, unlike the printout.
            writer.EndPage();
            writer.NewPage();
        } else {
            ExportItemToPdf(writer, item);
        }
    }
    writer.EndPage();
    writer.EndDocument();
    return TRUE;
}

BOOL CPageDocument::SavePdf(const char* name, BOOL bAsk)
{
    CPdfWriter writer;
    {
        // The progress ends with this block, before the file dialog opens.
        COutputProgress progress(GetItemCount());
        WritePdf(writer, TRUE);
    }
    CString path;
    // With an empty or null name the user is asked even if bAsk is FALSE.
    if (!bAsk && name && *name) {
        path = name;
    } else {
        CString fileName = name ? name : "";
        if (!ShowSaveFileDialog("PDF-Datei|*.pdf||", nullptr, "pdf", fileName, path)) return FALSE;
    }
    if (!writer.SaveToFile(path)) {
        // Called straight after the failed write, before other calls can change the last error.
        ShowLastFileError(path);
        return FALSE;
    }
    return TRUE;
}
