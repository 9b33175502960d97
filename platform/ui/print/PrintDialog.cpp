#include "platform/ui/print/PrintDialog.h"

#include "platform/ui/print/internal/CupsServer.h"
#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/MessageBox.h"
#include "platform/ui/stddlg/UiLanguage.h"
#include "platform/ui/stddlg/internal/StdModal.h"
#include "platform/ui/window/Wnd.h"

#include <QAbstractButton>
#include <QAbstractPrintDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <cstring>
#include <mutex>

namespace platform::ui {

namespace {

PrintDialogHook g_hook;
DWORD g_extendedError = 0;

// The toolkit's dialog offers, with the print server, a page range, a set of pages (odd or even),
// the current page and the selection in one group, even when the options leave them out; the
// program prints whole documents, so the group stays hidden whenever the dialog shows it.
class PageChoicesHider : public QObject
{
public:
    explicit PageChoicesHider(QDialog& dialog) : m_dialog(dialog) { dialog.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == &m_dialog) {
            if (auto* box = m_dialog.findChild<QGroupBox*>(QStringLiteral("gbPrintRange"))) {
                box->installEventFilter(this);
                box->hide();
            }
        } else if (event->type() == QEvent::ShowToParent && watched != &m_dialog) {
            QMetaObject::invokeMethod(watched, "hide", Qt::QueuedConnection);
        }
        return false;
    }

private:
    QDialog& m_dialog;
};

bool ServerAnswers()
{
    print::cups::Queues queues;
    return print::cups::ListQueues(queues) != print::cups::Reply::Silent;
}

// The toolkit's dialog asks the print server on this thread, without a bound, when the printer
// changes, for the printer's properties and for printing. Each of these asks the server in
// bounded time first, and the dialog does not ask a server that did not answer: a printer chosen
// meanwhile is taken once the server answers again, the properties stay closed, and printing
// ends the dialog as the server's silence.
class ServerGatedDialog : public QPrintDialog
{
public:
    explicit ServerGatedDialog(QPrinter* printer) : QPrintDialog(printer)
    {
        for (QWidget* w : findChildren<QWidget*>()) {
            if (std::strcmp(w->metaObject()->className(), "QUnixPrintWidget") == 0) m_printWidget = w;
        }
        if (!m_printWidget) return;
        m_printers = m_printWidget->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* properties = m_printWidget->findChild<QAbstractButton*>(QStringLiteral("properties"));
        // The dialog's own handlers, called by name once the server answered.
        if (m_printers && QObject::disconnect(m_printers, SIGNAL(currentIndexChanged(int)), m_printWidget,
                                              SLOT(_q_printerChanged(int)))) {
            QObject::connect(m_printers, &QComboBox::currentIndexChanged, this, [this](int index) {
                m_printerPending = !ServerAnswers();
                if (!m_printerPending) ChangePrinter(index);
            });
        }
        if (properties &&
            QObject::disconnect(properties, SIGNAL(clicked()), m_printWidget, SLOT(_q_btnPropertiesClicked()))) {
            QObject::connect(properties, &QAbstractButton::clicked, this, [this] {
                if (!ServerAnswers()) return;
                TakePendingPrinter();
                QMetaObject::invokeMethod(m_printWidget, "_q_btnPropertiesClicked", Qt::DirectConnection);
            });
        }
    }
    // Whether printing ended the dialog because the server did not answer.
    bool ServerSilent() const { return m_serverSilent; }

    void accept() override
    {
        if (!ServerAnswers()) {
            m_serverSilent = true;
            done(QDialog::Rejected);
            return;
        }
        TakePendingPrinter();
        QPrintDialog::accept();
    }

private:
    void ChangePrinter(int index)
    {
        QMetaObject::invokeMethod(m_printWidget, "_q_printerChanged", Qt::DirectConnection, Q_ARG(int, index));
    }
    void TakePendingPrinter()
    {
        if (!m_printerPending || !m_printers) return;
        m_printerPending = false;
        ChangePrinter(m_printers->currentIndex());
    }

    QWidget* m_printWidget = nullptr;
    QComboBox* m_printers = nullptr;
    bool m_printerPending = false;
    bool m_serverSilent = false;
};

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
    g_extendedError = PDERR_NODEFAULTPRN;
    if (flags & PD_NOWARNING) return;
    const bool german = std::strcmp(AfxGetUiLanguage(), "de") == 0;
    ::MessageBox(owner,
                 german ? "Es ist kein Drucker eingerichtet. Bitte richten Sie einen Drucker ein, bevor Sie drucken."
                        : "No printer is installed. Please install a printer before you print.",
                 german ? "Drucken" : "Print", MB_OK | MB_ICONEXCLAMATION);
}

enum class Asked { Chosen, Cancelled, ServerSilent };

// The user's choice in Qt's dialog.
Asked AskUser(const PrintDialogRequest& request, const print::PrinterChoice& start, print::PrinterChoice& chosen)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!print::ConfigurePrinter(printer, start)) {
        print::PrinterChoice fallback;
        if (!print::DefaultPrinter(fallback)) {
            WarnNoPrinter(request.owner, request.flags);
            return Asked::Cancelled;
        }
        fallback.orientation = start.orientation;
        fallback.copies = start.copies;
        if (!print::ConfigurePrinter(printer, fallback)) return Asked::Cancelled;
    }
    ServerGatedDialog dialog(&printer);
    PageChoicesHider hider(dialog);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (!(request.flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (!(request.flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(request.flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE))) options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    const bool ok = RunStandardDialog(dialog, request.owner) && dialog.result() == QDialog::Accepted;
    if (dialog.ServerSilent()) return Asked::ServerSilent;
    if (!ok) return Asked::Cancelled;
    chosen = print::ChoiceOf(printer);
    // The dialog does not hand every choice it shows to the printer object: colour and two-sided
    // printing are taken from its buttons. It sets its colour buttons from each printer's
    // default (grey for a queue without a driver file) and shows them only while they are the
    // user's to choose.
    const auto checked = [&](const char* name) {
        auto* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        return b && b->isEnabled() && b->isChecked();
    };
    const auto* colourChoice = dialog.findChild<QWidget*>(QStringLiteral("colorMode"));
    if (colourChoice && !colourChoice->isHidden()) {
        if (checked("grayscale")) chosen.color = DMCOLOR_MONOCHROME;
        if (checked("color")) chosen.color = DMCOLOR_COLOR;
    }
    if (checked("noDuplex")) chosen.duplex = DMDUP_SIMPLEX;
    if (checked("duplexLong")) chosen.duplex = DMDUP_VERTICAL;
    if (checked("duplexShort")) chosen.duplex = DMDUP_HORIZONTAL;
    return Asked::Chosen;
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

DWORD CommDlgExtendedError()
{
    return g_extendedError;
}

BOOL AfxGetPrinterDeviceDefaults(PRINTDLG* pPrintDlg)
{
    static std::mutex mutex;
    static HGLOBAL devMode = nullptr;
    static HGLOBAL devNames = nullptr;
    if (!pPrintDlg) return FALSE;
    std::lock_guard lock(mutex);
    // The default is asked at every call: the firm may have changed it meanwhile. The blocks are
    // made anew only when it did, so a caller's change to them stays while it is the same.
    print::PrinterChoice choice;
    bool silent = false;
    if (!print::DefaultPrinter(choice, &silent)) {
        if (silent && devNames) {
            pPrintDlg->hDevMode = devMode;
            pPrintDlg->hDevNames = devNames;
            return TRUE;
        }
        return FALSE;
    }
    const print::PrinterChoice kept = print::ChoiceFromBlocks(nullptr, devNames);
    if (!devNames || kept.device != choice.device || kept.driver != choice.driver || kept.output != choice.output) {
        if (devMode) ::GlobalFree(devMode);
        if (devNames) ::GlobalFree(devNames);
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
    g_extendedError = 0;
    if (m_pd.Flags & PD_RETURNDEFAULT) return GetDefaults() ? IDOK : IDCANCEL;
    const HWND owner =
        DialogOwner(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : (m_pd.hwndOwner ? m_pd.hwndOwner : ApplicationDialogOwner()));
    const CString pdf = print::PdfTestFile();
    const bool asksServer = !g_hook && pdf.IsEmpty();
    print::PrinterChoice start;
    const bool given = m_pd.hDevNames || m_pd.hDevMode;
    if (given) start = print::ChoiceFromBlocks(m_pd.hDevMode, m_pd.hDevNames);
    if (asksServer && start.driver != PDF_PRINTER_DRIVER) {
        // The server is asked in bounded time before the toolkit's dialog asks it without a bound.
        print::PrinterChoice fallback;
        bool silent = false;
        if (!print::DefaultPrinter(fallback, &silent)) {
            if (silent) {
                g_extendedError = PDERR_SERVERSILENT;
                return IDCANCEL;
            }
            WarnNoPrinter(owner, m_pd.Flags);
            return IDCANCEL;
        }
        if (!given) start = fallback;
    } else if (!given && !print::DefaultPrinter(start) && !g_hook) {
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
        if (g_hook) {
            PrintDialogAnswer answer;
            answer.driver = start.driver;
            answer.device = start.device;
            answer.output = start.output;
            answer.orientation = start.orientation;
            answer.copies = start.copies;
            if (!g_hook(request, answer)) return IDCANCEL;
            const print::PrinterChoice properties = start;
            chosen = ChoiceOf(answer);
            chosen.paperSize = properties.paperSize;
            if (answer.device == properties.device && answer.driver == properties.driver) {
                chosen.color = properties.color;
                chosen.duplex = properties.duplex;
                chosen.options = properties.options;
            }
        } else if (!pdf.IsEmpty()) {
            chosen = ChoiceOf(PdfPrinterAnswer(request, pdf));
            chosen.paperSize = start.paperSize;
        } else {
            switch (AskUser(request, start, chosen)) {
                case Asked::ServerSilent: g_extendedError = PDERR_SERVERSILENT; return IDCANCEL;
                case Asked::Cancelled: return IDCANCEL;
                case Asked::Chosen: break;
            }
        }
    }
    Take(print::AllocDevMode(chosen), print::AllocDevNames(chosen, false));
    m_pd.nCopies = static_cast<WORD>(chosen.copies);
    if (m_pd.Flags & PD_RETURNDC) {
        // A printer that went, or a server that fell silent, since the choice: OK without a
        // context, and CommDlgExtendedError says which.
        m_pd.hDC = nullptr;
        CreatePrinterDC();
    }
    return IDOK;
}

BOOL CPrintDialog::GetDefaults()
{
    print::PrinterChoice choice;
    bool silent = false;
    if (!print::DefaultPrinter(choice, &silent)) {
        g_extendedError = silent ? PDERR_SERVERSILENT : PDERR_NODEFAULTPRN;
        return FALSE;
    }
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
    if (c.driver != PDF_PRINTER_DRIVER) {
        switch (print::StateOf(c.device)) {
            case print::PrinterState::ServerSilent: g_extendedError = PDERR_SERVERSILENT; return nullptr;
            case print::PrinterState::Gone: g_extendedError = PDERR_CREATEICFAILURE; return nullptr;
            case print::PrinterState::There: break;
        }
    }
    // The whole record with its private part, as the dialog left it.
    HGLOBAL mode = print::AllocDevMode(c);
    m_pd.hDC = ::CreateDC(c.driver, c.device, c.output, static_cast<const DEVMODE*>(::GlobalLock(mode)));
    ::GlobalUnlock(mode);
    ::GlobalFree(mode);
    if (!m_pd.hDC) g_extendedError = PDERR_CREATEICFAILURE;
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
