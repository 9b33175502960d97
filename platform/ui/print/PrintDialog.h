// The print dialog (CPrintDialog over Qt's print dialog) and its stand-in for tests.
//
// Test hook: with the environment variable QUENDAL_PRINT_TO_PDF set to a file path, the default
// printer is the layer's PDF printer writing that file, and every print dialog answers OK at
// once with it (keeping the orientation and copies it was opened with). A hook set with
// SetPrintDialogHook answers before that.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/print/PrintDefs.h"

#include <functional>

class CWnd;

namespace platform::ui {

struct PrintDialogRequest
{
    HWND owner = nullptr;  // the window disabled for the dialog (null: none)
    DWORD flags = 0;       // PD_
    CString device;        // the printer it opens with
    short orientation = DMORIENT_PORTRAIT;
    short copies = 1;
};
struct PrintDialogAnswer
{
    CString driver;  // PDF_PRINTER_DRIVER for the PDF printer
    CString device;
    CString output;  // the PDF printer's file
    short orientation = DMORIENT_PORTRAIT;
    short copies = 1;
};
// TRUE for OK with the printer chosen in answer (filled in with the request's values first);
// FALSE for cancel. Returns the hook set before; an empty function removes it.
using PrintDialogHook = std::function<BOOL(const PrintDialogRequest&, PrintDialogAnswer&)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);
// An answer choosing the PDF printer that writes the file.
PrintDialogAnswer PdfPrinterAnswer(const PrintDialogRequest& request, const CString& file);

// The print dialog's own texts (cp1252), in the program's language: the caption of its boxes, the
// properties that cannot be shown, a printer that waits for the server ("%s" its name) and the
// type shown for it.
enum class PrintDialogText { Caption, PropertiesSilent, PrinterWaits, WaitingType };
// The program's texts; without a source (or an empty answer) the layer's own German or English
// ones. Returns the source set before.
using PrintDialogTextSource = CString (*)(PrintDialogText text);
PrintDialogTextSource SetPrintDialogTextSource(PrintDialogTextSource source);

}  // namespace platform::ui

class CPrintDialog
{
public:
    // Without bPrintSetupOnly the dialog returns a printer context (PD_RETURNDC). Without a
    // parent the dialog is owned by the active window's top-level window, else the main window.
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    // Frees the device mode and names that the dialog allocated itself (not a context).
    virtual ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // Opens with the printer, orientation and copies of m_pd's blocks (the default printer
    // without them). IDOK: m_pd holds new blocks of the choice and, with PD_RETURNDC, its
    // context in hDC (the caller deletes it). IDCANCEL: cancelled, no printer at all, or WM_QUIT
    // arrived; m_pd is unchanged.
    virtual INT_PTR DoModal();
    // The default printer's blocks (and context with PD_RETURNDC) without a dialog; FALSE when
    // there is no printer.
    BOOL GetDefaults();
    // A context of m_pd's printer, stored in m_pd.hDC (the caller deletes it); null without one.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    // The device mode, locked (the block's address); null without one.
    LPDEVMODE GetDevMode() const;
    int GetCopies() const;

    PRINTDLG m_pd;

private:
    void Take(HGLOBAL hDevMode, HGLOBAL hDevNames);
    CWnd* m_pParentWnd;
    HGLOBAL m_ownDevMode = nullptr;
    HGLOBAL m_ownDevNames = nullptr;
};

// The application's default printer settings, made from the default printer at the first call
// and kept for the process: the blocks stay the application's (a dialog given them does not free
// them; a change to the device mode stays for the next caller). FALSE when there is no printer.
BOOL AfxGetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
