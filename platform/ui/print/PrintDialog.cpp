#include "platform/ui/print/PrintDialog.h"

#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/MessageBox.h"
#include "platform/ui/stddlg/UiLanguage.h"
#include "platform/ui/stddlg/internal/StdModal.h"
#include "platform/ui/window/Wnd.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <cstring>
#include <mutex>

namespace platform::ui {

namespace {

PrintDialogHook g_hook;

print::PrinterChoice ChoiceOf(const PrintDialogAnswer& a)
{
    print::PrinterChoice c;
    c.driver = a.driver;
    c.device = a.device;
    c.output = a.output;
    c.orientation = a.orientation;
    c.copies = a.copies;
    return c;
}

// As the system's print dialog does unless PD_NOWARNING: a machine without any printer says so
// instead of leaving the print command without a word.
void WarnNoPrinter(HWND owner, DWORD flags)
{
    if (flags & PD_NOWARNING) return;
    const bool german = std::strcmp(AfxGetUiLanguage(), "de") == 0;
    ::MessageBox(owner,
                 german ? "Es ist kein Drucker eingerichtet. Bitte richten Sie einen Drucker ein, bevor Sie drucken."
                        : "No printer is installed. Please install a printer before you print.",
                 german ? "Drucken" : "Print", MB_OK | MB_ICONEXCLAMATION);
}

// The user's choice in Qt's dialog; false for cancel.
bool AskUser(const PrintDialogRequest& request, const print::PrinterChoice& start, print::PrinterChoice& chosen)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!print::ConfigurePrinter(printer, start)) {
        print::PrinterChoice fallback;
        if (!print::DefaultPrinter(fallback)) {
            WarnNoPrinter(request.owner, request.flags);
            return false;
        }
        fallback.orientation = start.orientation;
        fallback.copies = start.copies;
        if (!print::ConfigurePrinter(printer, fallback)) return false;
    }
    QPrintDialog dialog(&printer);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (!(request.flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (!(request.flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(request.flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE))) options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    if (!RunStandardDialog(dialog, request.owner) || dialog.result() != QDialog::Accepted) return false;
    chosen = print::ChoiceOf(printer);
    return true;
}

}  // namespace

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook old = std::move(g_hook);
    g_hook = std::move(hook);
    return old;
}

PrintDialogAnswer PdfPrinterAnswer(const PrintDialogRequest& request, const CString& file)
{
    PrintDialogAnswer a;
    a.driver = PDF_PRINTER_DRIVER;
    a.device = "PDF";
    a.output = file;
    a.orientation = request.orientation;
    a.copies = request.copies;
    return a;
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL AfxGetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    static std::mutex mutex;
    static HGLOBAL devMode = nullptr;
    static HGLOBAL devNames = nullptr;
    if (!pPrintDlg) return FALSE;
    std::lock_guard lock(mutex);
    if (!devNames) {
        print::PrinterChoice choice;
        if (!print::DefaultPrinter(choice)) return FALSE;
        devMode = print::AllocDevMode(choice);
        devNames = print::AllocDevNames(choice, true);
    }
    pPrintDlg->hDevMode = devMode;
    pPrintDlg->hDevNames = devNames;
    return devNames != nullptr;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nFromPage = m_pd.nToPage = m_pd.nMinPage = m_pd.nMaxPage = 1;
}

CPrintDialog::~CPrintDialog()
{
    if (m_ownDevMode) ::GlobalFree(m_ownDevMode);
    if (m_ownDevNames) ::GlobalFree(m_ownDevNames);
}

void CPrintDialog::Take(HGLOBAL hDevMode, HGLOBAL hDevNames)
{
    if (m_ownDevMode) ::GlobalFree(m_ownDevMode);
    if (m_ownDevNames) ::GlobalFree(m_ownDevNames);
    m_pd.hDevMode = m_ownDevMode = hDevMode;
    m_pd.hDevNames = m_ownDevNames = hDevNames;
}

INT_PTR CPrintDialog::DoModal()
{
    if (m_pd.Flags & PD_RETURNDEFAULT) return GetDefaults() ? IDOK : IDCANCEL;
    const HWND owner =
        DialogOwner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : (m_pd.hwndOwner ? m_pd.hwndOwner : ApplicationDialogOwner()));
    print::PrinterChoice start;
    if (m_pd.hDevNames || m_pd.hDevMode) {
        start = print::ChoiceFromBlocks(m_pd.hDevMode, m_pd.hDevNames);
    } else if (!print::DefaultPrinter(start) && !g_hook) {
        WarnNoPrinter(owner, m_pd.Flags);
        return IDCANCEL;
    }

    PrintDialogRequest request;
    request.owner = owner;
    request.flags = m_pd.Flags;
    request.device = start.device;
    request.orientation = start.orientation;
    request.copies = start.copies;

    print::PrinterChoice chosen;
    {
        ModalScope modal(owner, false);
        const CString pdf = print::PdfTestFile();
        if (g_hook) {
            PrintDialogAnswer answer;
            answer.driver = start.driver;
            answer.device = start.device;
            answer.output = start.output;
            answer.orientation = start.orientation;
            answer.copies = start.copies;
            if (!g_hook(request, answer)) return IDCANCEL;
            chosen = ChoiceOf(answer);
            chosen.paperSize = start.paperSize;
        } else if (!pdf.IsEmpty()) {
            chosen = ChoiceOf(PdfPrinterAnswer(request, pdf));
            chosen.paperSize = start.paperSize;
        } else if (!AskUser(request, start, chosen)) {
            return IDCANCEL;
        }
    }
    Take(print::AllocDevMode(chosen), print::AllocDevNames(chosen, false));
    m_pd.nCopies = static_cast<WORD>(chosen.copies);
    if (m_pd.Flags & PD_RETURNDC) {
        m_pd.hDC = nullptr;
        if (!CreatePrinterDC()) return IDCANCEL;
    }
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    print::PrinterChoice choice;
    if (!print::DefaultPrinter(choice)) return FALSE;
    Take(print::AllocDevMode(choice), print::AllocDevNames(choice, true));
    if (m_pd.Flags & PD_RETURNDC) {
        m_pd.hDC = nullptr;
        if (!CreatePrinterDC()) return FALSE;
    }
    return TRUE;
}

HDC CPrintDialog::CreatePrinterDC()
{
    const print::PrinterChoice c = print::ChoiceFromBlocks(m_pd.hDevMode, m_pd.hDevNames);
    if (c.device.IsEmpty() && c.driver.IsEmpty()) return nullptr;
    const auto* dm = static_cast<const DEVMODE*>(::GlobalLock(m_pd.hDevMode));
    DEVMODE mode = dm && ::GlobalSize(m_pd.hDevMode) >= sizeof(DEVMODE) ? *dm : DEVMODE{};
    if (dm) ::GlobalUnlock(m_pd.hDevMode);
    mode.dmOrientation = c.orientation;
    m_pd.hDC = ::CreateDC(c.driver, c.device, c.output, &mode);
    return m_pd.hDC;
}

CString CPrintDialog::GetDeviceName() const
{
    return print::ChoiceFromBlocks(nullptr, m_pd.hDevNames).device;
}

CString CPrintDialog::GetDriverName() const
{
    return print::ChoiceFromBlocks(nullptr, m_pd.hDevNames).driver;
}

CString CPrintDialog::GetPortName() const
{
    return print::ChoiceFromBlocks(nullptr, m_pd.hDevNames).output;
}

LPDEVMODE CPrintDialog::GetDevMode() const
{
    return static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode));
}

int CPrintDialog::GetCopies() const
{
    return m_pd.nCopies;
}
