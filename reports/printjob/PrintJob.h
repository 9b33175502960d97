// Direct printing without a page document: asks for the printer (the external print dialog
// module "newprn.dll" when it stands in the program's folder, else the platform's print
// dialog), starts and ends the job and its pages, and gives the printer context with the page
// and margin rectangles.
//
// Calling order: construct, optionally set option, fit-to-width and font size, StartDoc, then
// for every page NewPage and drawing on GetPrinterDC, then EndDoc. Every failure answers FALSE;
// a dialog that gives no printer (none set up, a print server that does not answer, a printer
// gone since the choice) is told by StartDoc, the rest is the caller's to tell (GetFailure). A
// job left without EndDoc is discarded when the object goes.
#pragma once

#include "platform/ui/afxwin.h"
#include "reports/printjob/PrintProblem.h"

#include <cstdint>

// The record that the external module's "PrintDialog" export receives. The context is a handle
// of this process, so its field is pointer-sized.
struct PrintDialogRecord
{
    std::int32_t landscape;   // in: StartDoc's orientation argument, unchanged
    std::int32_t option;      // in: the option flag
    std::int32_t fontSize;    // in and out: points
    std::int32_t fitToWidth;  // in and out: 1 fits the output to the page width
    HDC dc;                   // out: the printer context the dialog created
    std::int32_t reserved;    // 0
};
// Non-zero when the user confirmed.
using PrintDialogProc = int (*)(PrintDialogRecord*);

class CPrintJob
{
public:
    CPrintJob();
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // The values exchanged with the external dialog.
    void SetOption(int nOption) { m_nOption = nOption; }
    int GetOption() const { return m_nOption; }
    void SetFitToWidth(BOOL bFit) { m_bFitToWidth = bFit; }
    BOOL GetFitToWidth() const { return m_bFitToWidth; }
    void SetFontSize(int nPoints) { m_nFontSize = nPoints; }
    int GetFontSize() const { return m_nFontSize; }

    // Asks for the printer and starts the job named lpszName; landscape 1 proposes landscape
    // paper to the platform's dialog (any other value portrait).
    BOOL StartDoc(const char* lpszName, int nLandscape);
    // Ends the open page, if any, and starts the next; the selected font stays selected.
    BOOL NewPage();
    // Ends the last page and the job and deletes the context.
    BOOL EndDoc();

    // The job's context; null outside a job.
    CDC* GetPrinterDC() { return m_dc.GetSafeHdc() ? &m_dc : nullptr; }
    // 0, 0, HORZRES, VERTRES of the printer once the job has started.
    CRect GetPageRect() const { return m_rcPage; }
    // Pages started so far, less one: -1 before the first page.
    int GetPageCounter() const { return m_nPage; }
    // The area inside margins in millimetres from the paper's edges (25 mm to the inch), in
    // device units of the printable area; a margin inside the unprintable strip gives 0.
    static CRect GetMarginRect(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom);
    // How the last call that answered FALSE failed.
    const PrintFailure& GetFailure() const { return m_failure; }

private:
    BOOL Fail();

    PrintFailure m_failure;
    CPrintDialog m_printDlg;
    CDC m_dc;
    CRect m_rcPage;
    int m_nPage = -1;
    CString m_strName;
    int m_nOption = 0;
    BOOL m_bFitToWidth = TRUE;
    int m_nFontSize = 10;
};
