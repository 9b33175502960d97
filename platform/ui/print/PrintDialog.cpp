#include "platform/ui/print/PrintDialog.h"

#include "platform/base/WinError.h"
#include "platform/ui/print/internal/CupsServer.h"
#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/MessageBox.h"
#include "platform/ui/stddlg/UiLanguage.h"
#include "platform/ui/stddlg/internal/StdModal.h"
#include "platform/ui/window/Wnd.h"

#include "platform/ui/text/internal/QtText.h"

#include <QAbstractButton>
#include <QAbstractPrintDialog>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <mutex>
#include <thread>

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

bool German()
{
    return std::strcmp(AfxGetUiLanguage(), "de") == 0;
}

PrintDialogTextSource g_textSource = nullptr;

CString TextOf(PrintDialogText text)
{
    if (g_textSource) {
        const CString t = g_textSource(text);
        if (!t.IsEmpty()) return t;
    }
    const bool german = German();
    switch (text) {
        case PrintDialogText::Caption: return german ? "Drucken" : "Print";
        case PrintDialogText::PropertiesSilent:
            return german ? "Der Druckserver antwortet nicht; die Eigenschaften des Druckers können jetzt nicht gezeigt "
                            "werden. Bitte versuchen Sie es später noch einmal."
                          : "The print server does not answer; the printer's properties cannot be shown now. Please "
                            "try again later.";
        case PrintDialogText::PrinterWaits:
            return german ? "Der Druckserver antwortet nicht. Der Drucker '%s' wird übernommen, sobald er wieder antwortet."
                          : "The print server does not answer. The printer '%s' is taken as soon as it answers again.";
        case PrintDialogText::WaitingType: return german ? "Wartet auf den Druckserver" : "Waiting for the print server";
    }
    return CString();
}

// The server asked off this thread, as a new action of the user asks it.
struct ServerProbe
{
    std::mutex mutex;
    bool done = false;
    print::cups::Reply reply = print::cups::Reply::Silent;
    print::cups::Queues queues;

    // With a queue, the server counts as answering only once the queue's description comes
    // through as well: the toolkit asks for it when it takes the printer.
    static std::shared_ptr<ServerProbe> Start(const CString& queue = {})
    {
        auto probe = std::make_shared<ServerProbe>();
        std::thread([probe, queue, server = std::string(cupsServer())] {
            print::cups::Queues queues;
            print::cups::Reply reply = print::cups::ListQueues(queues, print::cups::Ask::Anew, server);
            if (reply == print::cups::Reply::Answered && !queue.IsEmpty() &&
                std::find(queues.names.begin(), queues.names.end(), queue) != queues.names.end())
                reply = print::cups::AskDescription(queue, server);
            std::lock_guard lock(probe->mutex);
            probe->reply = reply;
            probe->queues = std::move(queues);
            probe->done = true;
        }).detach();
        return probe;
    }
    bool Done()
    {
        std::lock_guard lock(mutex);
        return done;
    }
};

// While the dialog waits for the server, the user may only cancel it (Esc, the close button,
// "Abbrechen"); every other input to the program waits with it.
class CancelOnlyFilter : public QObject
{
public:
    CancelOnlyFilter(QDialog& dialog, QEventLoop& loop) : m_dialog(dialog), m_loop(loop)
    {
        for (auto* box : dialog.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::RejectRole) m_cancel = b;
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CancelOnlyFilter() override
    {
        QApplication::restoreOverrideCursor();
        qApp->removeEventFilter(this);
    }
    bool Cancelled() const { return m_cancelled; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) Cancel();
                return true;
            case QEvent::Close:
                if (watched == &m_dialog) Cancel();
                return watched == &m_dialog;
            case QEvent::MouseButtonPress:
                if (m_cancel && watched == m_cancel) Cancel();
                return true;
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return true;
            default: return false;
        }
    }

private:
    void Cancel()
    {
        m_cancelled = true;
        m_loop.quit();
    }
    QDialog& m_dialog;
    QEventLoop& m_loop;
    QAbstractButton* m_cancel = nullptr;
    bool m_cancelled = false;
};

// The toolkit's dialog asks the print server on this thread, without a bound, when the printer
// changes, for the printer's properties and for printing. Each of these asks the server first,
// off this thread and in bounded time, and the dialog does not ask a server that did not
// answer: a printer chosen meanwhile is shown as waiting and taken as soon as the server answers
// (asked again and again meanwhile), the properties stay closed, and each is told; printing ends
// the dialog as the server's silence. A cancel while the dialog waits cancels it.
class ServerGatedDialog : public QPrintDialog
{
public:
    enum class Check { Answered, Silent, Cancelled };

    ServerGatedDialog(QPrinter* printer, HWND owner) : QPrintDialog(printer), m_owner(owner)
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
                if (m_checking) return;
                print::cups::Queues queues;
                switch (AskServer(queues)) {
                    case Check::Cancelled: return;
                    case Check::Silent: WaitForPrinter(); return;
                    case Check::Answered:
                        m_printerPending = false;
                        m_probeTimer.stop();
                        if (!ChangePrinter(index, queues)) WaitForPrinter();
                        return;
                }
            });
        }
        if (properties &&
            QObject::disconnect(properties, SIGNAL(clicked()), m_printWidget, SLOT(_q_btnPropertiesClicked()))) {
            QObject::connect(properties, &QAbstractButton::clicked, this, [this] {
                print::cups::Queues queues;
                switch (AskServer(queues)) {
                    case Check::Cancelled: return;
                    case Check::Silent: break;
                    case Check::Answered:
                        if (!TakeShownPrinter(queues)) break;
                        if (ShowProperties()) return;
                        break;
                }
                Tell(PrintDialogText::PropertiesSilent);
            });
        }
        // The queue the toolkit took while it was made.
        print::cups::Queues queues;
        if (print::cups::ListQueues(queues) == print::cups::Reply::Answered)
            m_takenId = queues.IdOf(FromQString(printer->printerName()));
        // A printer waiting for the server is taken as soon as the server answers.
        m_probeTimer.setInterval(200);
        QObject::connect(&m_probeTimer, &QTimer::timeout, this, [this] { Probe(); });
    }
    // Whether printing ended the dialog because the server did not answer.
    bool ServerSilent() const { return m_serverSilent; }
    // The queue the dialog shows as chosen (empty where it shows none).
    QString ShownPrinter() const { return m_printers ? m_printers->currentText() : QString(); }

    void accept() override
    {
        print::cups::Queues queues;
        const Check check = AskServer(queues);
        if (check == Check::Cancelled) return;
        if (check == Check::Silent || !TakeShownPrinter(queues)) {
            m_serverSilent = true;
            done(QDialog::Rejected);
            return;
        }
        // The toolkit asks the server once more; cut off, nothing is printed.
        if (!print::cups::BoundedToolkitCall([&] { QPrintDialog::accept(); })) m_serverSilent = true;
    }
    void done(int result) override
    {
        m_probeTimer.stop();
        m_probe.reset();
        QPrintDialog::done(result);
    }

private:
    // Asks the server, the window kept responsive for a cancel only; a cancel ends the dialog.
    Check AskServer(print::cups::Queues& queues)
    {
        const std::shared_ptr<ServerProbe> probe = ServerProbe::Start();
        bool cancelled = false;
        // Before the dialog shows (the toolkit choosing its first printer) there is nothing to
        // cancel, and no other loop runs inside its opening.
        while (!isVisible() && !probe->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!probe->Done()) {
            m_checking = true;
            QEventLoop loop;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
                if (probe->Done()) loop.quit();
            });
            tick.start(10);
            CancelOnlyFilter filter(*this, loop);
            if (!probe->Done()) loop.exec();
            cancelled = filter.Cancelled();
            m_checking = false;
        }
        if (cancelled) {
            done(QDialog::Rejected);
            return Check::Cancelled;
        }
        std::lock_guard lock(probe->mutex);
        if (probe->reply == print::cups::Reply::Silent) return Check::Silent;
        queues = probe->queues;
        return Check::Answered;
    }
    void Tell(PrintDialogText text, const QString& name = {})
    {
        CString message = TextOf(text);
        if (!name.isNull()) message.Replace("%s", FromQString(name));
        ::MessageBox(m_owner, message, TextOf(PrintDialogText::Caption), MB_OK | MB_ICONEXCLAMATION);
    }
    // The toolkit's properties of the printer, with their modal loop; should the server fall
    // silent while the toolkit asks it for them, the properties it opened on what it could not
    // get are closed again. False then.
    bool ShowProperties()
    {
        return print::cups::BoundedToolkitCall(
            [&] { QMetaObject::invokeMethod(m_printWidget, "_q_btnPropertiesClicked", Qt::DirectConnection); },
            [this] {
                for (auto* shown : findChildren<QDialog*>())
                    if (shown->isVisible()) shown->reject();
            });
    }
    void ShowPending()
    {
        if (auto* location = m_printWidget->findChild<QLabel*>(QStringLiteral("location"))) location->clear();
        auto* type = m_printWidget->findChild<QLabel*>(QStringLiteral("type"));
        if (!type) return;
        type->setText(ToQString(TextOf(PrintDialogText::WaitingType)));
        // The label does not grow with its text; the dialog grows to show it whole (in every
        // language), the nested layouts taking the new minimum first.
        type->setMinimumWidth(type->fontMetrics().horizontalAdvance(type->text()));
        for (QWidget* w = type->parentWidget(); w && w != this; w = w->parentWidget())
            if (w->layout()) w->layout()->activate();
        if (layout()) layout()->activate();
        if (width() < sizeHint().width()) resize(sizeHint().width(), height());
        type->setMinimumWidth(0);
    }
    void Probe()
    {
        if (m_checking) return;
        if (!m_printerPending) {
            m_probeTimer.stop();
            return;
        }
        if (!m_probe) m_probe = ServerProbe::Start(FromQString(ShownPrinter()));
        if (!m_probe->Done()) return;
        print::cups::Queues queues;
        const bool answered = [&] {
            std::lock_guard lock(m_probe->mutex);
            queues = m_probe->queues;
            return m_probe->reply != print::cups::Reply::Silent;
        }();
        m_probe.reset();
        if (answered) TakePendingPrinter(queues);  // asked again at the next tick should it wait again
    }
    // The printer chosen waits for the server, and the user is told.
    void WaitForPrinter()
    {
        m_printerPending = true;
        ShowPending();
        m_probeTimer.start();
        Tell(PrintDialogText::PrinterWaits, m_printers->currentText());
    }
    // The toolkit's own change of printer; false when the server fell silent during it.
    bool ChangePrinter(int index, const print::cups::Queues& queues)
    {
        m_checking = true;
        const bool answered = print::cups::BoundedToolkitCall([&] {
            QMetaObject::invokeMethod(m_printWidget, "_q_printerChanged", Qt::DirectConnection, Q_ARG(int, index));
        });
        m_checking = false;
        if (answered) m_takenId = queues.IdOf(FromQString(m_printers->itemText(index)));
        return answered;
    }
    // The printer a change waited for; the copies the user set meanwhile stay. False when the
    // server fell silent meanwhile: the printer waits again.
    bool TakePendingPrinter(const print::cups::Queues& queues)
    {
        if (!m_printerPending || !m_printers) return true;
        m_printerPending = false;
        m_probeTimer.stop();
        auto* copies = findChild<QSpinBox*>(QStringLiteral("copies"));
        const int count = copies ? copies->value() : 0;
        const bool answered = ChangePrinter(m_printers->currentIndex(), queues);
        if (copies) copies->setValue(count);
        if (answered) return true;
        m_printerPending = true;
        ShowPending();
        m_probeTimer.start();
        return false;
    }
    // The printer shown is the one that prints: one waiting for the server, one the dialog did
    // not take because it was not there and is there again, or one removed and added again
    // under its name since it was taken (its defaults may differ), is taken now; false as above.
    bool TakeShownPrinter(const print::cups::Queues& queues)
    {
        if (!m_printers || printer()->outputFormat() != QPrinter::NativeFormat) return true;
        const CString shown = FromQString(ShownPrinter());
        const bool listed = std::find(queues.names.begin(), queues.names.end(), shown) != queues.names.end();
        const std::string id = queues.IdOf(shown);
        const bool another = printer()->printerName() != ShownPrinter() || (!id.empty() && id != m_takenId);
        if (!m_printerPending && listed && another) m_printerPending = true;
        return TakePendingPrinter(queues);
    }

    HWND m_owner;
    QWidget* m_printWidget = nullptr;
    QComboBox* m_printers = nullptr;
    QTimer m_probeTimer;
    std::shared_ptr<ServerProbe> m_probe;
    bool m_printerPending = false;
    bool m_serverSilent = false;
    bool m_checking = false;
    std::string m_takenId;  // the server's id of the queue the toolkit took last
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
    const bool german = German();
    ::MessageBox(owner,
                 german ? "Es ist kein Drucker eingerichtet. Bitte richten Sie einen Drucker ein, bevor Sie drucken."
                        : "No printer is installed. Please install a printer before you print.",
                 german ? "Drucken" : "Print", MB_OK | MB_ICONEXCLAMATION);
}

// Whether the driver's own colour model, chosen under the properties, is a grey one. The toolkit
// takes only a model named "Gray" as grey; drivers name theirs "grayscale", "Gray", "KGray",
// "Mono" and so on.
bool DriverChoosesGrey(const std::string& options)
{
    for (const QString& line : QString::fromStdString(options).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("ColorModel="))) continue;
        const QString model = line.mid(line.indexOf(QLatin1Char('=')) + 1).toLower();
        return model.contains(QLatin1String("gray")) || model.contains(QLatin1String("grey")) ||
               model.startsWith(QLatin1String("mono")) || model == QLatin1String("black");
    }
    return false;
}

enum class Asked { Chosen, Cancelled, ServerSilent };

// The user's choice in Qt's dialog.
Asked AskUser(const PrintDialogRequest& request, const print::PrinterChoice& start, print::PrinterChoice& chosen)
{
    std::unique_ptr<QPrinter> made;
    switch (print::MakePrinter(made, start)) {
        case print::Made::Done: break;
        case print::Made::ServerSilent: return Asked::ServerSilent;
        case print::Made::NoPrinter: {
            print::PrinterChoice fallback;
            bool silent = false;
            if (!print::DefaultPrinter(fallback, &silent)) {
                if (silent) return Asked::ServerSilent;
                WarnNoPrinter(request.owner, request.flags);
                return Asked::Cancelled;
            }
            fallback.orientation = start.orientation;
            fallback.copies = start.copies;
            switch (print::MakePrinter(made, fallback)) {
                case print::Made::Done: break;
                case print::Made::ServerSilent: return Asked::ServerSilent;
                case print::Made::NoPrinter: return Asked::Cancelled;
            }
        }
    }
    QPrinter& printer = *made;
    // The toolkit's dialog asks the server for its printers and the first one's description.
    std::unique_ptr<ServerGatedDialog> gated;
    if (!print::cups::BoundedToolkitCall([&] { gated = std::make_unique<ServerGatedDialog>(&printer, request.owner); }))
        return Asked::ServerSilent;
    ServerGatedDialog& dialog = *gated;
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
    // The job goes to the printer the dialog shows, never to another one the toolkit kept (for
    // one that was gone when chosen); one gone gives no context.
    if (printer.outputFormat() == QPrinter::NativeFormat && !dialog.ShownPrinter().isEmpty())
        chosen.device = FromQString(dialog.ShownPrinter());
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
    } else if (DriverChoosesGrey(chosen.options)) {
        chosen.color = DMCOLOR_MONOCHROME;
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

PrintDialogTextSource SetPrintDialogTextSource(PrintDialogTextSource source)
{
    const PrintDialogTextSource old = g_textSource;
    g_textSource = source;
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
    const DWORD error = ::GetLastError();
    ::GlobalUnlock(mode);
    ::GlobalFree(mode);
    if (!m_pd.hDC) g_extendedError = error == ERROR_TIMEOUT ? PDERR_SERVERSILENT : PDERR_CREATEICFAILURE;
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
