// Printing onto a real print server the test starts itself: a refused job is seen with the
// server's reason, the dialog's choices reach the job and its page choices are hidden, colour is
// asked for, a silent server costs seconds and says so, the default printer is asked anew, a
// printer removed after the choice or before it gives no context, a printer chosen while the
// server is silent is taken with the choices made after it, and a cancel while the dialog waits
// for the server cancels.
#include "CupsLink.h"
#include "PrintServer.h"
#include "TestApp.h"
#include "platform/base/WinError.h"
#include "platform/ui/print/internal/CupsServer.h"
#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <iostream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;
using namespace std::chrono;

// The clock by which the layer remembers a silent server, moved on by the test (and read by the
// dialog's threads).
std::atomic<steady_clock::rep> g_passed{0};
steady_clock::time_point Later()
{
    return steady_clock::now() + steady_clock::duration(g_passed.load());
}

const QString kDuplexDriver = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

class PrintServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_passed = 0;
        m_oldClock = platform::ui::print::cups::SetSilenceClock(&Later);
        m_oldBoxHook = platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r.text.GetString());
            return IDOK;
        });
        QString why;
        if (!server.Start(why)) GTEST_SKIP() << "no print server of the test's own: " << why.toStdString();
    }
    void TearDown() override
    {
        platform::ui::SetPrintDialogHook(nullptr);
        link.Stop();
        server.Stop();
        platform::ui::SetMessageBoxHook(std::move(m_oldBoxHook));
        platform::ui::print::cups::SetSilenceClock(m_oldClock);
        theTestApp().Reset();
    }
    // Time enough passes for the layer to forget that the server was silent.
    static void ForgetSilence() { g_passed += steady_clock::duration(seconds(3)).count(); }
    // Runs an action of the dialog; one that has not returned within the bound fails naming it,
    // and the server answers again so that it returns.
    bool Within(const char* what, const std::function<void()>& action, seconds bound = seconds(10))
    {
        std::mutex mutex;
        std::condition_variable returned;
        bool done = false, late = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!returned.wait_for(lock, bound, [&] { return done; })) {
                late = true;
                ADD_FAILURE() << what << " did not return within " << bound.count() << " s";
                server.Resume();
                link.HoldAtDescription(false);
                link.Hold(false);
            }
        });
        action();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        returned.notify_all();
        watchdog.join();
        return !late;
    }
    // Runs a print dialog; one still open after the bound (nothing ended it) fails naming what
    // it waited for and is cancelled, the server and the link answering again.
    INT_PTR Modal(CPrintDialog& dialog, const char* what, seconds bound = seconds(40))
    {
        bool late = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            late = true;
            server.Resume();
            link.HoldAtDescription(false);
            link.Hold(false);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
        });
        guard.start(static_cast<int>(duration_cast<milliseconds>(bound).count()));
        const INT_PTR result = dialog.DoModal();
        EXPECT_FALSE(late) << what << " was still open after " << bound.count() << " s";
        return result;
    }
    // The program talks to the server through the link (CUPS_SERVER and this thread's libcups).
    bool ThroughLink()
    {
        const QString path = linkDir.filePath(QStringLiteral("link.sock"));
        if (!link.StartUnix(path, server.Socket())) return false;
        UseServer(path.toLocal8Bit());
        return true;
    }
    static void UseServer(const QByteArray& name)
    {
        ::setenv("CUPS_SERVER", name.constData(), 1);
        cupsSetServer(name.constData());
    }
    // A capture queue with a driver file of at least bytes bytes (its comments made longer).
    bool AddQueueWithLongDescription(const QString& name, qsizetype bytes)
    {
        QFile in(kDuplexDriver);
        if (!in.open(QIODevice::ReadOnly)) return false;
        QByteArray ppd = in.readAll();
        while (ppd.size() < bytes) ppd += "*% A comment that makes the printer's description longer than a fast answer.\n";
        const QString path = linkDir.filePath(name + QStringLiteral(".ppd"));
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(ppd) == ppd.size() && (out.close(), true) &&
               server.AddCaptureQueue(name, path);
    }
    // Whether a box shown since the last call says all the parts; the boxes are taken.
    bool Told(std::initializer_list<const char*> parts)
    {
        const std::vector<std::string> shown = std::exchange(boxes, {});
        for (const std::string& box : shown) {
            bool all = true;
            for (const char* part : parts) all = all && box.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    // The dialog's flags as the program's print commands pass them.
    static constexpr DWORD kDialogFlags = PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
    // Device names that open the dialog on a queue; the caller frees them.
    static HGLOBAL NamesOf(const char* queue)
    {
        platform::ui::print::PrinterChoice start;
        start.driver = "winspool";
        start.device = queue;
        return platform::ui::print::AllocDevNames(start, false);
    }
    static QString TypeShown(QPrintDialog& d)
    {
        auto* type = d.findChild<QLabel*>(QStringLiteral("type"));
        return type ? type->text() : QString();
    }
    static QString ShownQueue(QPrintDialog& d)
    {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        return printers ? printers->currentText() : QString();
    }
    static void Choose(QPrintDialog& d, const char* queue)
    {
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        if (!printers) return ADD_FAILURE() << "no printer list";
        printers->setCurrentIndex(printers->findText(QString::fromLatin1(queue)));
    }
    // Runs step on the toolkit's print dialog once it shows.
    static void OnDialog(std::function<void(QPrintDialog&)> step)
    {
        QTimer::singleShot(0, [step] {
            PumpUntil([&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* d = qobject_cast<QPrintDialog*>(w);
                    if (!d || !d->isVisible()) continue;
                    step(*d);
                    return true;
                }
                return false;
            });
        });
    }
    static void ClickPrint(QPrintDialog& d)
    {
        for (auto* b : d.findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("&Print")) return b->click();
        ADD_FAILURE() << "no print button";
    }

    // A context on a queue with a device mode of the choice.
    static HDC Context(const char* queue, const platform::ui::print::PrinterChoice& choice = {})
    {
        platform::ui::print::PrinterChoice c = choice;
        c.driver = "winspool";
        c.device = queue;
        HGLOBAL mode = platform::ui::print::AllocDevMode(c);
        HDC hdc = ::CreateDC("winspool", queue, nullptr, static_cast<const DEVMODE*>(::GlobalLock(mode)));
        ::GlobalUnlock(mode);
        ::GlobalFree(mode);
        return hdc;
    }
    // pages pages, each with its number and a blue rectangle over the middle of the page; the
// result of EndDoc.
    static int PrintPages(HDC hdc, int pages, const char* title = "Probe")
    {
        CDC dc;
        EXPECT_TRUE(dc.Attach(hdc));
        EXPECT_GT(dc.StartDoc(title), 0);
        for (int p = 1; p <= pages; ++p) {
            EXPECT_GT(dc.StartPage(), 0);
            CString text;
            text.Format("Seite %d von %d", p, pages);
            const int w = dc.GetDeviceCaps(HORZRES), h = dc.GetDeviceCaps(VERTRES);
            dc.FillSolidRect(w / 4, h / 4, w / 2, h / 2, RGB(0, 0, 255));
            dc.TextOut(0, 0, text);
            EXPECT_GT(dc.EndPage(), 0);
        }
        const int ended = dc.EndDoc();
        dc.DeleteDC();
        return ended;
    }
    static QString Run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TestPrintServer server;
    CupsLink link;
    QTemporaryDir linkDir;
    std::vector<std::string> boxes;  // the texts of the message boxes shown
    platform::ui::print::cups::SilenceClock m_oldClock = nullptr;
    platform::ui::MessageBoxHook m_oldBoxHook;
};

// A queue that takes no jobs: EndDoc fails with the server's reason instead of losing the job
// without a word; the same job on the accepting queue arrives whole.
TEST_F(PrintServer, ARefusedJobIsSeenWithTheServersReason)
{
    ASSERT_TRUE(server.Run(QStringLiteral("cupsreject"), {QStringLiteral("roh")}));
    HDC refused = Context("roh");
    ASSERT_TRUE(refused);
    EXPECT_EQ(SP_ERROR, PrintPages(refused, 1));
    EXPECT_EQ(ERROR_PRINT_CANCELLED, ::GetLastError());
    EXPECT_GE(GetPrintServerReason().Find("not accepting"), 0) << GetPrintServerReason().GetString();
    EXPECT_TRUE(server.RawJobs().isEmpty());

    ASSERT_TRUE(server.Run(QStringLiteral("cupsaccept"), {QStringLiteral("roh")}));
    HDC taken = Context("roh");
    ASSERT_TRUE(taken);
    EXPECT_GT(PrintPages(taken, 3), 0);
    EXPECT_TRUE(GetPrintServerReason().IsEmpty());
    ASSERT_TRUE(server.WaitForRawJobs(1));
    const QString job = server.RawJobs().front();
    EXPECT_EQ(QStringLiteral("Seite 1 von 3\fSeite 2 von 3\fSeite 3 von 3\f"),
              Run(QStringLiteral("pdftotext"), {job, QStringLiteral("-")}).remove(QLatin1Char('\n')));
}

// The document of a job the server has made does not go through (here its file is gone): the
// job is taken back, so a stopped queue does not print it later while the caller was told that
// nothing was printed.
TEST_F(PrintServer, AJobWhoseDocumentFailsIsTakenBack)
{
    ASSERT_TRUE(server.Run(QStringLiteral("cupsdisable"), {QStringLiteral("roh")}));
    const QTemporaryDir dir;
    const auto sent = platform::ui::print::cups::SubmitFile("roh", dir.filePath(QStringLiteral("weg.pdf")), "Probe", {});
    EXPECT_EQ(0, sent.job);
    EXPECT_EQ(platform::ui::print::cups::Reply::Answered, sent.reply);
    cups_job_t* jobs = nullptr;
    const int waiting = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "roh", 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(waiting, jobs);
    EXPECT_EQ(0, waiting);
}

// The choices of the dialog travel in the device mode to the job: two-sided printing, greyscale
// or colour, the orientation, copies and the server's further options (pages per sheet, reverse order); a page
// range or page set the dialog may still carry is dropped, so every page prints.
TEST_F(PrintServer, TheDialogsChoicesReachTheJob)
{
    struct Case
    {
        short duplex, color, orientation;
        const char* options;
        const char* expected[4];
        const char* absent;
    };
    const Case cases[] = {
        {DMDUP_VERTICAL, DMCOLOR_COLOR, DMORIENT_PORTRAIT, "number-up=2\noutputorder=reverse\n",
         {"sides=two-sided-long-edge", "print-color-mode=color", "number-up=2", "outputorder=reverse"}, "orientation"},
        {DMDUP_SIMPLEX, DMCOLOR_MONOCHROME, DMORIENT_PORTRAIT, "page-ranges=1-1\npage-set=odd\nnumber-up-layout=btlr\n",
         {"sides=one-sided", "print-color-mode=monochrome", "number-up-layout=btlr", nullptr}, "page-"},
        // The server is told the orientation the job has.
        {DMDUP_HORIZONTAL, DMCOLOR_COLOR, DMORIENT_LANDSCAPE, "",
         {"orientation-requested=4", "sides=two-sided-short-edge", nullptr, nullptr}, "nolandscape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        platform::ui::print::PrinterChoice choice;
        choice.duplex = c.duplex;
        choice.color = c.color;
        choice.orientation = c.orientation;
        choice.copies = 2;
        choice.options = c.options;
        // Through the blocks, as the dialog hands them to CreatePrinterDC.
        HGLOBAL mode = platform::ui::print::AllocDevMode(choice);
        const platform::ui::print::PrinterChoice back = platform::ui::print::ChoiceFromBlocks(mode, nullptr);
        ::GlobalFree(mode);
        EXPECT_EQ(c.duplex, back.duplex);
        EXPECT_EQ(c.color, back.color);
        const int before = static_cast<int>(server.RawJobs().size());
        HDC hdc = Context("roh", back);
        ASSERT_TRUE(hdc);
        EXPECT_GT(PrintPages(hdc, 2), 0);
        ASSERT_TRUE(server.WaitForRawJobs(before + 1));
        const QString job = server.RawJobs().back();
        const QStringList options = TestPrintServer::OptionsOf(job).split(QLatin1Char(' '));
        for (const char* e : c.expected) {
            if (!e) continue;
            EXPECT_TRUE(options.contains(QString::fromLatin1(e))) << e << " in " << options.join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_TRUE(options.contains(QStringLiteral("copies=2")));
        if (c.absent) {
            for (const QString& o : options) EXPECT_FALSE(o.startsWith(QString::fromLatin1(c.absent))) << o.toStdString();
        }
        EXPECT_EQ(QStringLiteral("Pages: 2"),
                  Run(QStringLiteral("pdfinfo"), {job}).split(QLatin1Char('\n')).filter(QStringLiteral("Pages:")).value(0).simplified());
    }
}

// Qt's own dialog on the server: the page range, page set, current page and selection are not
// offered; reverse order and copies chosen in it and its job options come back in the blocks
// and reach the job.
TEST_F(PrintServer, TheDialogHidesPageChoicesAndReturnsItsProperties)
{
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
    platform::ui::print::PrinterChoice start;
    start.driver = "winspool";
    start.device = "roh";
    HGLOBAL names = platform::ui::print::AllocDevNames(start, false);
    dlg.m_pd.hDevNames = names;
    bool shown = false, rangeHidden = false;
    QTimer::singleShot(0, [&] {
        PumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QPrintDialog*>(w);
                if (!d || !d->isVisible()) continue;
                // The options opened, as a user looking for the page range would.
                for (auto* b : d->findChildren<QAbstractButton*>())
                    if (b->text().startsWith(QStringLiteral("&Options"))) b->click();
                PumpPending();
                shown = true;
                auto* range = d->findChild<QGroupBox*>(QStringLiteral("gbPrintRange"));
                rangeHidden = range && !range->isVisible() && !range->isVisibleTo(d);
                d->grab().save(QStringLiteral("print_dialog_server.png"));
                if (auto* reverse = d->findChild<QCheckBox*>(QStringLiteral("reverse"))) reverse->setChecked(true);
                if (auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(3);
                d->accept();
                return true;
            }
            return false;
        });
    });
    ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(rangeHidden);
    const platform::ui::print::PrinterChoice chosen = platform::ui::print::ChoiceFromBlocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
    EXPECT_EQ(CString("roh"), chosen.device);
    EXPECT_EQ(3, chosen.copies);
    EXPECT_NE(std::string::npos, chosen.options.find("outputorder=reverse\n")) << chosen.options;
    EXPECT_NE(std::string::npos, chosen.options.find("number-up=1\n")) << chosen.options;
    ASSERT_TRUE(dlg.GetPrinterDC());
    EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 2), 0);
    ASSERT_TRUE(server.WaitForRawJobs(1));
    const QString options = TestPrintServer::OptionsOf(server.RawJobs().back());
    for (const char* o : {"copies=3", "outputorder=reverse", "number-up=1"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(o))) << o << " in " << options.toStdString();
    ::GlobalFree(names);
}

// A queue without a driver file prints what it is sent: the blue stays blue, unless grey was
// chosen; choosing that queue in the toolkit's dialog, which sets its hidden colour buttons to
// the queue's grey default, is no choice of grey.
TEST_F(PrintServer, ColourIsAskedForUnlessGreyIsChosen)
{
    ASSERT_TRUE(server.Admin({QStringLiteral("-p"), QStringLiteral("zweiter"), QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file:/dev/null")}));
    struct Case
    {
        short color;
        bool inDialog;
    };
    for (const Case c : {Case{DMCOLOR_COLOR, false}, Case{DMCOLOR_MONOCHROME, false}, Case{DMCOLOR_COLOR, true}}) {
        SCOPED_TRACE(testing::Message() << c.color << (c.inDialog ? " in the dialog" : ""));
        platform::ui::print::PrinterChoice choice;
        choice.color = c.color;
        const int before = static_cast<int>(server.RawJobs().size());
        HDC hdc = nullptr;
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
        HGLOBAL names = nullptr;
        if (c.inDialog) {
            choice.driver = "winspool";
            choice.device = "zweiter";
            names = platform::ui::print::AllocDevNames(choice, false);
            dlg.m_pd.hDevNames = names;
            OnDialog([](QPrintDialog& d) {
                auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
                if (printers) printers->setCurrentIndex(printers->findText(QStringLiteral("roh")));
                ClickPrint(d);
            });
            ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
            EXPECT_EQ(CString("roh"), dlg.GetDeviceName());
            hdc = dlg.GetPrinterDC();
        } else {
            hdc = Context("roh", choice);
        }
        ASSERT_TRUE(hdc);
        EXPECT_GT(PrintPages(hdc, 1), 0);
        if (names) ::GlobalFree(names);
        ASSERT_TRUE(server.WaitForRawJobs(before + 1));
        const QString job = server.RawJobs().back();
        EXPECT_TRUE(TestPrintServer::OptionsOf(job).contains(c.color == DMCOLOR_COLOR ? QStringLiteral("print-color-mode=color")
                                                                                       : QStringLiteral("print-color-mode=monochrome")));
        const QString png = job + QStringLiteral("-page");
        Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), job, png});
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
        if (c.color == DMCOLOR_COLOR) {
            EXPECT_GT(middle.blue(), 200);
            EXPECT_LT(middle.red(), 60);
        } else {
            EXPECT_LT(std::abs(middle.blue() - middle.red()), 10);
        }
    }
}

// A server that takes the connection but stops answering: the dialog gives up within seconds
// and says why, and so does a job sent meanwhile; once it answers again, printing works.
TEST_F(PrintServer, ASilentServerCostsSecondsAndSaysSo)
{
    HDC hdc = Context("roh");
    ASSERT_TRUE(hdc);
    server.Pause();
    const auto start = steady_clock::now();
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_NOWARNING);
    EXPECT_EQ(IDCANCEL, Modal(dlg, "the print dialog"));
    EXPECT_EQ(PDERR_SERVERSILENT, CommDlgExtendedError());
    EXPECT_EQ(nullptr, dlg.GetPrinterDC());
    EXPECT_LT(steady_clock::now() - start, seconds(10));

    const auto sending = steady_clock::now();
    EXPECT_EQ(SP_ERROR, PrintPages(hdc, 1));
    EXPECT_EQ(ERROR_TIMEOUT, ::GetLastError());
    EXPECT_LT(steady_clock::now() - sending, seconds(10));

    server.Resume();
    // A silence is remembered for the calls of one print command, then the server is asked again.
    HDC soon = Context("roh");
    ASSERT_TRUE(soon);
    EXPECT_EQ(SP_ERROR, PrintPages(soon, 1));
    EXPECT_EQ(ERROR_TIMEOUT, ::GetLastError());
    ForgetSilence();
    PRINTDLG pd;
    ASSERT_TRUE(::AfxGetPrinterDeviceDefaults(&pd));
    HDC again = Context("roh");
    ASSERT_TRUE(again);
    EXPECT_GT(PrintPages(again, 1), 0);
}

// The firm changes its default printer while the program runs: the next print starts on it.
TEST_F(PrintServer, TheDefaultPrinterIsAskedEachTime)
{
    for (const char* queue : {"roh", "pdf", "roh"}) {
        if (QLatin1String(queue) == QLatin1String("pdf") && !server.HasPdfQueue()) continue;
        ASSERT_TRUE(server.Admin({QStringLiteral("-d"), QString::fromLatin1(queue)}));
        PRINTDLG pd;
        ASSERT_TRUE(::AfxGetPrinterDeviceDefaults(&pd));
        EXPECT_EQ(CString(queue), platform::ui::print::ChoiceFromBlocks(pd.hDevMode, pd.hDevNames).device);
    }
}

// The printer is removed between the choice and the context: OK without a context, and the
// dialog says that the printer cannot be reached.
TEST_F(PrintServer, APrinterRemovedAfterTheChoiceGivesNoContext)
{
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer& a) {
        a.driver = "winspool";
        a.device = "roh";
        EXPECT_TRUE(server.Admin({QStringLiteral("-x"), QStringLiteral("roh")}));
        return TRUE;
    });
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_NOWARNING);
    EXPECT_EQ(IDOK, Modal(dlg, "the print dialog"));
    EXPECT_EQ(nullptr, dlg.GetPrinterDC());
    EXPECT_EQ(PDERR_CREATEICFAILURE, CommDlgExtendedError());
    EXPECT_EQ(CString("roh"), dlg.GetDeviceName());
}

// The server falls silent while the toolkit's dialog is open: choosing another printer and the
// properties each cost seconds, not the toolkit's unbounded waits, each is told, and the
// properties stay closed; once the server answers again, printing at once prints on the printer
// chosen meanwhile. A print command while it is silent ends the dialog within seconds as the
// server's silence.
TEST_F(PrintServer, ASilentServerWhileTheDialogIsOpenCostsSecondsPerAction)
{
    ASSERT_TRUE(server.Admin({QStringLiteral("-p"), QStringLiteral("zweiter"), QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file:/dev/null")}));
    platform::ui::print::PrinterChoice start;
    start.driver = "winspool";
    start.device = "zweiter";
    HGLOBAL names = platform::ui::print::AllocDevNames(start, false);
    {
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
        dlg.m_pd.hDevNames = names;
        bool propertiesShown = false;
        OnDialog([&](QPrintDialog& d) {
            server.Pause();
            // The properties, were they opened, are closed again at once.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                for (auto* shown : d.findChildren<QDialog*>())
                    if (shown->isVisible()) {
                        propertiesShown = true;
                        shown->reject();
                    }
            });
            closer.start(50);
            auto* properties = d.findChild<QAbstractButton*>(QStringLiteral("properties"));
            ASSERT_TRUE(properties);
            Within("the properties", [&] { properties->click(); });
            closer.stop();
            EXPECT_TRUE(Told({"Druckserver antwortet nicht", "Eigenschaften"}));
            Within("another printer", [&] { Choose(d, "roh"); });
            EXPECT_TRUE(Told({"Druckserver antwortet nicht", "'roh'"}));
            d.grab().save(QStringLiteral("print_dialog_silent_server.png"));
            // Printing a moment after the server is back asks it again.
            server.Resume();
            Within("printing", [&] { ClickPrint(d); });
        });
        ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
        EXPECT_FALSE(propertiesShown);
        EXPECT_EQ(CString("roh"), dlg.GetDeviceName());
        ASSERT_TRUE(dlg.GetPrinterDC());
        EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
        EXPECT_TRUE(server.WaitForRawJobs(1));
    }
    {
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE);
        dlg.m_pd.hDevNames = names;
        OnDialog([&](QPrintDialog& d) {
            server.Pause();
            ForgetSilence();
            Within("printing while silent", [&] { ClickPrint(d); });
        });
        EXPECT_EQ(IDCANCEL, Modal(dlg, "the print dialog"));
        EXPECT_EQ(PDERR_SERVERSILENT, CommDlgExtendedError());
        EXPECT_EQ(nullptr, dlg.GetPrinterDC());
        server.Resume();
    }
    ::GlobalFree(names);
}

// A printer chosen while the server is silent is shown as waiting, not with the type of the
// printer before, and taken as soon as the server answers: its two-sided printing can be chosen,
// and the copies and two-sided printing set then are what the job carries. Copies set while it
// waits, printed the moment the server is back, stay too.
TEST_F(PrintServer, APrinterChosenWhileTheServerIsSilentIsTakenOnceItAnswers)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no two-sided driver file (package cups-filters)";
    ASSERT_TRUE(server.AddCaptureQueue(QStringLiteral("laser"), kDuplexDriver));
    HGLOBAL names = NamesOf("roh");
    for (const bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "set once taken" : "set while waiting");
        CPrintDialog dlg(FALSE, kDialogFlags);
        dlg.m_pd.hDevNames = names;
        OnDialog([&](QPrintDialog& d) {
            const QString rawType = TypeShown(d);
            server.Pause();
            ForgetSilence();
            Within("another printer", [&] { Choose(d, "laser"); });
            EXPECT_TRUE(Told({"Druckserver antwortet nicht", "'laser'"}));
            EXPECT_NE(rawType, TypeShown(d));
            auto* copies = d.findChild<QSpinBox*>(QStringLiteral("copies"));
            ASSERT_TRUE(copies);
            server.Resume();
            if (waited) {
                const auto resumed = steady_clock::now();
                auto* duplex = d.findChild<QRadioButton*>(QStringLiteral("duplexLong"));
                ASSERT_TRUE(duplex);
                EXPECT_TRUE(PumpUntil([&] { return duplex->isEnabled(); }, 2500)) << "two-sided printing offered";
                PumpUntil([&] { return steady_clock::now() - resumed > milliseconds(2500); }, 3000);
                EXPECT_TRUE(TypeShown(d).contains(QStringLiteral("PDF"))) << TypeShown(d).toStdString();
                d.grab().save(QStringLiteral("print_dialog_printer_taken.png"));
                duplex->setChecked(true);
            }
            copies->setValue(3);
            ClickPrint(d);
        });
        ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
        EXPECT_EQ(CString("laser"), dlg.GetDeviceName());
        ASSERT_TRUE(dlg.GetPrinterDC());
        const int before = static_cast<int>(server.RawJobs().size());
        EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
        ASSERT_TRUE(server.WaitForRawJobs(before + 1));
        const QString options = TestPrintServer::OptionsOf(server.RawJobs().back());
        EXPECT_TRUE(options.contains(QStringLiteral("copies=3"))) << options.toStdString();
        if (waited) EXPECT_TRUE(options.contains(QStringLiteral("sides=two-sided-long-edge"))) << options.toStdString();
    }
    ::GlobalFree(names);
}

// A printer that is gone when the user chooses it (still in the dialog's list): OK without a
// context naming that printer, and nothing goes to the printer shown before.
TEST_F(PrintServer, APrinterGoneWhenChosenIsNamedAndNothingPrintsElsewhere)
{
    ASSERT_TRUE(server.AddCaptureQueue(QStringLiteral("Laser")));
    ASSERT_TRUE(server.Admin({QStringLiteral("-d"), QStringLiteral("roh")}));
    CPrintDialog dlg(FALSE, kDialogFlags);
    OnDialog([&](QPrintDialog& d) {
        EXPECT_EQ(QStringLiteral("roh"), ShownQueue(d));
        EXPECT_TRUE(server.Admin({QStringLiteral("-x"), QStringLiteral("Laser")}));
        Choose(d, "Laser");
        ClickPrint(d);
    });
    EXPECT_EQ(IDOK, Modal(dlg, "the print dialog"));
    EXPECT_EQ(CString("Laser"), dlg.GetDeviceName());
    EXPECT_EQ(nullptr, dlg.GetPrinterDC());
    EXPECT_EQ(PDERR_CREATEICFAILURE, CommDlgExtendedError());
    if (HDC hdc = dlg.GetPrinterDC()) PrintPages(hdc, 1);
    EXPECT_FALSE(server.WaitForRawJobs(1, 1000));
}

// Esc, the close button or "Cancel" while the dialog waits for a silent server to print cancel
// the dialog, also when the server answers a moment later.
TEST_F(PrintServer, ACancelWhileTheDialogWaitsForTheServerCancels)
{
    struct Case
    {
        const char* name;
        // The user's input and where it goes, made here and posted from another thread.
        std::function<std::pair<QObject*, QEvent*>(QPrintDialog&)> cancel;
    };
    const Case cases[] = {
        {"Esc", [](QPrintDialog& d) {
             return std::pair<QObject*, QEvent*>(&d, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
        {"close", [](QPrintDialog& d) { return std::pair<QObject*, QEvent*>(&d, new QCloseEvent); }},
        {"Cancel", [](QPrintDialog& d) {
             QObject* cancel = nullptr;
             for (auto* box : d.findChildren<QDialogButtonBox*>())
                 if (QPushButton* b = box->button(QDialogButtonBox::Cancel)) cancel = b;
             EXPECT_TRUE(cancel);
             return std::pair<QObject*, QEvent*>(cancel ? cancel : &d,
                                                 new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2),
                                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintDialog dlg(FALSE, kDialogFlags);
        OnDialog([&](QPrintDialog& d) {
            server.Pause();
            ForgetSilence();
            const auto [target, input] = c.cancel(d);
            std::thread user([&, target = target, input = input] {
                std::this_thread::sleep_for(milliseconds(500));
                QCoreApplication::postEvent(target, input);
                std::this_thread::sleep_for(milliseconds(1500));
                server.Resume();
            });
            Within("printing", [&] { ClickPrint(d); });
            user.join();
        });
        EXPECT_EQ(IDCANCEL, Modal(dlg, "the print dialog cancelled while it waited for the server", seconds(15)));
        EXPECT_EQ(0u, CommDlgExtendedError());
        EXPECT_EQ(nullptr, dlg.GetPrinterDC());
        ForgetSilence();
    }
    EXPECT_FALSE(server.WaitForRawJobs(1, 500));
}

// The server falls silent in the moment between the dialog's own question and the toolkit's: the
// change of printer still costs seconds, the printer waits for the server as one chosen while it
// was silent, and is taken once it answers.
TEST_F(PrintServer, ASilentServerDuringTheToolkitsOwnLookupCostsSeconds)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no two-sided driver file (package cups-filters)";
    ASSERT_TRUE(server.AddCaptureQueue(QStringLiteral("laser"), kDuplexDriver));
    HGLOBAL names = NamesOf("roh");
    CPrintDialog dlg(FALSE, kDialogFlags);
    dlg.m_pd.hDevNames = names;
    OnDialog([&](QPrintDialog& d) {
        bool frozen = false;
        const auto old = platform::ui::print::cups::SetToolkitCallHook([&] {
            if (std::exchange(frozen, true)) return;
            server.Pause();
        });
        const auto t = steady_clock::now();
        Within("another printer", [&] { Choose(d, "laser"); }, seconds(15));
        const auto took = duration_cast<milliseconds>(steady_clock::now() - t);
        std::cout << "the change of printer took " << took.count() << " ms" << std::endl;
        EXPECT_LT(took, seconds(7));
        platform::ui::print::cups::SetToolkitCallHook(old);
        EXPECT_TRUE(frozen);
        EXPECT_TRUE(Told({"Druckserver antwortet nicht", "'laser'"}));
        EXPECT_TRUE(TypeShown(d).contains(QStringLiteral("Druckserver"))) << TypeShown(d).toStdString();
        server.Resume();
        auto* duplex = d.findChild<QRadioButton*>(QStringLiteral("duplexLong"));
        ASSERT_TRUE(duplex);
        EXPECT_TRUE(PumpUntil([&] { return duplex->isEnabled(); }, 5000)) << "the printer taken";
        ClickPrint(d);
    });
    ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
    EXPECT_EQ(CString("laser"), dlg.GetDeviceName());
    ASSERT_TRUE(dlg.GetPrinterDC());
    EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
    EXPECT_TRUE(server.WaitForRawJobs(1));

    // The same moment when printing: the toolkit's own last question is cut off as well, and the
    // dialog ends as the server's silence.
    CPrintDialog again(FALSE, kDialogFlags);
    again.m_pd.hDevNames = names;
    steady_clock::duration took{};
    OnDialog([&](QPrintDialog& d) {
        const auto old = platform::ui::print::cups::SetToolkitCallHook([&] { server.Pause(); });
        const auto t = steady_clock::now();
        Within("printing", [&] { ClickPrint(d); }, seconds(15));
        took = steady_clock::now() - t;
        platform::ui::print::cups::SetToolkitCallHook(old);
    });
    EXPECT_EQ(IDCANCEL, Modal(again, "the print dialog"));
    EXPECT_LT(took, seconds(7));
    EXPECT_EQ(PDERR_SERVERSILENT, CommDlgExtendedError());
    EXPECT_EQ(nullptr, again.GetPrinterDC());
    server.Resume();
    ::GlobalFree(names);
}

// Grey chosen through the driver's own colour choice under the properties: the job asks for grey
// both ways and its page is grey.
TEST_F(PrintServer, GreyChosenInTheDriversPropertiesPrintsGrey)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no driver file with a colour choice (package cups-filters)";
    ASSERT_TRUE(server.AddCaptureQueue(QStringLiteral("laser"), kDuplexDriver));
    HGLOBAL names = NamesOf("laser");
    CPrintDialog dlg(FALSE, kDialogFlags);
    dlg.m_pd.hDevNames = names;
    bool chosen = false;
    OnDialog([&](QPrintDialog& d) {
        // The properties, once they show: the driver's grey, and OK.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* properties = qobject_cast<QDialog*>(w);
                if (!properties || properties == &d || !properties->isVisible()) continue;
                for (auto* choice : properties->findChildren<QComboBox*>()) {
                    const int grey = choice->findText(QStringLiteral("Black and White"));
                    if (grey < 0) continue;
                    choice->setCurrentIndex(grey);
                    chosen = true;
                }
                properties->accept();
            }
        });
        user.start(50);
        Within("the properties", [&] { d.findChild<QAbstractButton*>(QStringLiteral("properties"))->click(); }, seconds(20));
        user.stop();
        ClickPrint(d);
    });
    ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
    EXPECT_TRUE(chosen);
    ASSERT_TRUE(dlg.GetPrinterDC());
    EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
    ASSERT_TRUE(server.WaitForRawJobs(1));
    const QString job = server.RawJobs().back();
    const QString options = TestPrintServer::OptionsOf(job);
    for (const char* o : {"ColorModel=grayscale", "print-color-mode=monochrome"})
        EXPECT_TRUE(options.contains(QString::fromLatin1(o))) << o << " in " << options.toStdString();
    const QString png = job + QStringLiteral("-page");
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), QStringLiteral("-singlefile"), job, png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    EXPECT_LT(std::abs(middle.blue() - middle.red()), 10) << middle.name().toStdString();
    ::GlobalFree(names);
}

// The cases behind the tests' own link to the server, as suites of their own so that CTest runs
// them beside the others: each holds the window for seconds at a time.
class PrintServerLink : public PrintServer
{
};
class PrintServerSlowLink : public PrintServer
{
};

// The server goes silent at the toolkit's first question for a printer's description after the
// program's own check: the preview's printer context, the properties and the printer context
// after "Print" each hold the window a few seconds, not the toolkit's unbounded wait, and say
// what could not be done.
TEST_F(PrintServerLink, EveryQuestionToAFrozenServerCostsSecondsAndSaysWhat)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no driver file (package cups-filters)";
    ASSERT_TRUE(server.AddCaptureQueue(QStringLiteral("laser"), kDuplexDriver));
    ASSERT_TRUE(server.Admin({QStringLiteral("-d"), QStringLiteral("laser")}));
    ASSERT_TRUE(ThroughLink());
    const auto within = [](steady_clock::time_point start) { return steady_clock::now() - start < seconds(6); };

    // The preview's context of the default printer for its margins.
    {
        SCOPED_TRACE("the preview's printer context");
        link.HoldAtDescription(true);
        const auto start = steady_clock::now();
        CPrintDialog defaults(TRUE);
        defaults.m_pd.Flags |= PD_RETURNDC;
        bool made = true;
        Within("the default printer's context", [&] { made = defaults.GetDefaults(); }, seconds(30));
        EXPECT_TRUE(within(start));
        EXPECT_FALSE(made);
        EXPECT_EQ(PDERR_SERVERSILENT, CommDlgExtendedError());
        link.HoldAtDescription(false);
        link.Hold(false);
        ForgetSilence();
    }
    // The properties.
    {
        SCOPED_TRACE("the properties");
        CPrintDialog dlg(FALSE, kDialogFlags);
        // Properties the toolkit opened on what it could not get close again by themselves.
        bool propertiesStayed = false;
        OnDialog([&](QPrintDialog& d) {
            QTimer closer;
            std::map<QDialog*, steady_clock::time_point> shownSince;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                for (auto* shown : d.findChildren<QDialog*>()) {
                    if (!shown->isVisible()) {
                        shownSince.erase(shown);
                        continue;
                    }
                    const auto since = shownSince.try_emplace(shown, steady_clock::now()).first->second;
                    if (steady_clock::now() - since > seconds(2)) {
                        propertiesStayed = true;
                        shown->reject();
                    }
                }
            });
            closer.start(20);
            link.HoldAtDescription(true);
            const auto start = steady_clock::now();
            Within("the properties", [&] { d.findChild<QAbstractButton*>(QStringLiteral("properties"))->click(); }, seconds(30));
            closer.stop();
            EXPECT_TRUE(within(start));
            EXPECT_TRUE(Told({"Druckserver antwortet nicht", "Eigenschaften", "später"}));
            link.HoldAtDescription(false);
            link.Hold(false);
            d.reject();
        });
        EXPECT_EQ(IDCANCEL, Modal(dlg, "the print dialog after the properties"));
        EXPECT_FALSE(propertiesStayed);
        ForgetSilence();
    }
    // The context after "Print".
    {
        SCOPED_TRACE("the context after Print");
        platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest&, platform::ui::PrintDialogAnswer& a) {
            a.driver = "winspool";
            a.device = "laser";
            link.HoldAtDescription(true);
            return TRUE;
        });
        CPrintDialog dlg(FALSE, kDialogFlags);
        const auto start = steady_clock::now();
        INT_PTR result = 0;
        Within("the context after Print", [&] { result = Modal(dlg, "the print dialog"); }, seconds(30));
        EXPECT_TRUE(within(start));
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ(nullptr, dlg.GetPrinterDC());
        EXPECT_EQ(PDERR_SERVERSILENT, CommDlgExtendedError());
        link.HoldAtDescription(false);
        link.Hold(false);
    }
}

// Answers beyond 16 KB come at 5 KB/s: the toolkit's lookup of a printer with a long description
// is waited for while it comes, the printer is taken and prints, and its description is asked for
// at most twice as often as on a fast link.
TEST_F(PrintServerSlowLink, ASlowServerThatKeepsSendingIsWaitedFor)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no driver file (package cups-filters)";
    // 22 KB beyond the fast part: over 4 s for each question for it.
    ASSERT_TRUE(AddQueueWithLongDescription(QStringLiteral("Laser2"), 38 * 1024));
    ASSERT_TRUE(ThroughLink());
    HGLOBAL names = NamesOf("roh");
    int fetches[2] = {0, 0};
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow link" : "fast link");
        link.SlowBeyond(slow ? 16 * 1024 : 0, slow ? 5 * 1024 : 0);
        CPrintDialog dlg(FALSE, kDialogFlags);
        dlg.m_pd.hDevNames = names;
        OnDialog([&](QPrintDialog& d) {
            const int before = link.Descriptions();
            Within("choosing the printer", [&] { Choose(d, "Laser2"); }, seconds(60));
            fetches[slow] = link.Descriptions() - before;
            EXPECT_FALSE(Told({"Druckserver"}));
            EXPECT_FALSE(TypeShown(d).contains(QStringLiteral("Druckserver"))) << TypeShown(d).toStdString();
            ClickPrint(d);
        });
        ASSERT_EQ(IDOK, Modal(dlg, "the print dialog", seconds(60)));
        EXPECT_EQ(CString("Laser2"), dlg.GetDeviceName());
        ASSERT_TRUE(dlg.GetPrinterDC());
        const int before = static_cast<int>(server.RawJobs().size());
        EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
        EXPECT_TRUE(server.WaitForRawJobs(before + 1));
    }
    std::cout << "descriptions asked for: " << fetches[0] << " fast, " << fetches[1] << " slow" << std::endl;
    EXPECT_GT(fetches[0], 0);
    EXPECT_LE(fetches[1], 2 * fetches[0]);
    ::GlobalFree(names);
}

// With the server over TCP, the watchdog shuts the process's connections to it, never one to
// another host on the same port.
TEST_F(PrintServerLink, TheWatchdogShutsOnlyTheServersConnections)
{
    if (!link.StartTcp("127.0.0.1", 0, server.Socket())) GTEST_SKIP() << "no loopback TCP";
    const int other = CupsLink::ListenTcp("127.0.0.2", link.Port());
    if (other < 0) GTEST_SKIP() << "no second loopback address";
    UseServer(QByteArray("127.0.0.1:") + QByteArray::number(link.Port()));
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(link.Port()));
    ::inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
    ASSERT_EQ(0, ::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a));
    const int peer = ::accept4(other, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(peer, 0);
    EXPECT_GT(QPrinterInfo::availablePrinterNames().size(), 0);
    link.Hold(true);
    const auto start = steady_clock::now();
    bool answered = true;
    Within("the toolkit's question", [&] {
        answered = platform::ui::print::cups::BoundedToolkitCall([] { QPrinterInfo::availablePrinterNames(); });
    }, seconds(30));
    EXPECT_FALSE(answered);
    EXPECT_LT(steady_clock::now() - start, seconds(7));
    link.Hold(false);
    // The other host's connection still carries data both ways.
    char byte = 'x';
    EXPECT_EQ(1, ::send(client, &byte, 1, MSG_NOSIGNAL));
    pollfd wait{peer, POLLIN, 0};
    ASSERT_EQ(1, ::poll(&wait, 1, 2000)) << "the other host's connection";
    EXPECT_EQ(1, ::recv(peer, &byte, 1, 0));
    EXPECT_EQ(1, ::send(peer, &byte, 1, MSG_NOSIGNAL));
    EXPECT_EQ(1, ::recv(client, &byte, 1, 0));
    for (int fd : {client, peer, other}) ::close(fd);
    UseServer(server.Socket().toLocal8Bit());
}

// A printer removed and added again under its name while the dialog shows it, its properties
// looked at before: the job goes to the new queue with its own default paper, not the old one's.
TEST_F(PrintServer, APrinterAddedAgainUnderItsNameIsTakenAgain)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no driver file (package cups-filters)";
    const auto add = [&](const char* media) {
        return server.AddCaptureQueue(QStringLiteral("wechsel"), kDuplexDriver) &&
               server.Admin({QStringLiteral("-p"), QStringLiteral("wechsel"), QStringLiteral("-o"),
                             QStringLiteral("PageSize=") + QLatin1String(media)});
    };
    ASSERT_TRUE(add("Letter"));
    // The dialog opens as the program's defaults for the old queue give it: its default paper.
    PRINTDLG defaults;
    ASSERT_TRUE(server.Admin({QStringLiteral("-d"), QStringLiteral("wechsel")}));
    ASSERT_TRUE(::AfxGetPrinterDeviceDefaults(&defaults));
    ASSERT_EQ(DMPAPER_LETTER, platform::ui::print::ChoiceFromBlocks(defaults.hDevMode, defaults.hDevNames).paperSize);
    CPrintDialog dlg(FALSE, kDialogFlags);
    dlg.m_pd.hDevNames = defaults.hDevNames;
    dlg.m_pd.hDevMode = defaults.hDevMode;
    OnDialog([&](QPrintDialog& d) {
        // The user looked at the old queue's properties and took them.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (auto* properties : d.findChildren<QDialog*>())
                if (properties->isVisible()) properties->accept();
        });
        user.start(50);
        Within("the properties", [&] { d.findChild<QAbstractButton*>(QStringLiteral("properties"))->click(); });
        user.stop();
        EXPECT_TRUE(server.Admin({QStringLiteral("-x"), QStringLiteral("wechsel")}));
        EXPECT_TRUE(add("A4"));
        ClickPrint(d);
    });
    ASSERT_EQ(IDOK, Modal(dlg, "the print dialog"));
    ASSERT_TRUE(dlg.GetPrinterDC());
    EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
    ASSERT_TRUE(server.WaitForRawJobs(1));
    const QString options = TestPrintServer::OptionsOf(server.RawJobs().back());
    EXPECT_TRUE(options.contains(QStringLiteral("media=A4"))) << options.toStdString();
}

// The link drops the part of every answer beyond 16 KB while short answers still come: a printer
// with a long description chosen then waits for the server, and the window is not held again and
// again by new attempts to take it; once long answers pass again, the printer is taken and prints.
TEST_F(PrintServerLink, APrinterWhoseDescriptionDoesNotComeIsNotTakenAgainAndAgain)
{
    if (!QFileInfo::exists(kDuplexDriver)) GTEST_SKIP() << "no driver file (package cups-filters)";
    ASSERT_TRUE(AddQueueWithLongDescription(QStringLiteral("Laser2"), 38 * 1024));
    ASSERT_TRUE(ThroughLink());
    HGLOBAL names = NamesOf("roh");
    CPrintDialog dlg(FALSE, kDialogFlags);
    dlg.m_pd.hDevNames = names;
    OnDialog([&](QPrintDialog& d) {
        link.SlowBeyond(16 * 1024, CupsLink::kNever);
        Within("choosing the printer", [&] { Choose(d, "Laser2"); }, seconds(30));
        EXPECT_TRUE(Told({"Druckserver antwortet nicht", "'Laser2'"}));
        // Ten seconds of the window's timers: held at most a fifth of them.
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(50);
        const auto start = steady_clock::now();
        PumpUntil([&] { return steady_clock::now() - start > seconds(10); }, 15000);
        tick.stop();
        const auto passed = duration_cast<milliseconds>(steady_clock::now() - start).count();
        std::cout << ticks << " ticks of 50 ms in " << passed << " ms" << std::endl;
        EXPECT_GT(ticks * 50, passed * 4 / 5);
        link.SlowBeyond(0, 0);
        auto* duplex = d.findChild<QRadioButton*>(QStringLiteral("duplexLong"));
        ASSERT_TRUE(duplex);
        EXPECT_TRUE(PumpUntil([&] { return duplex->isEnabled(); }, 15000)) << "the printer taken";
        ClickPrint(d);
    });
    ASSERT_EQ(IDOK, Modal(dlg, "the print dialog", seconds(60)));
    EXPECT_EQ(CString("Laser2"), dlg.GetDeviceName());
    ASSERT_TRUE(dlg.GetPrinterDC());
    EXPECT_GT(PrintPages(dlg.GetPrinterDC(), 1), 0);
    EXPECT_TRUE(server.WaitForRawJobs(1));
    ::GlobalFree(names);
}

}  // namespace
