// The journal of a full month and the planner's month printed from the running main window
// through the preview and the toolkit's print dialog onto a cups-pdf queue of a print server the
// test starts itself: the printed pages say word for word what the program's own PDF says, and
// pictures of the pages are kept in the build folder.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "controls/frame/MainChildFrame.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/ui/UiServices.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/planner/PlanungDlg.h"
#include "reports/preview/DruckenDlg.h"
#include "reports/printjob/PrintProblem.h"
#include "platform/ui/print/internal/PrinterDevice.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/PrintServer.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ServerPrintout : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        QString why;
        if (!server.Start(why)) GTEST_SKIP() << "no print server of the test's own: " << why.toStdString();
        if (!server.HasPdfQueue()) GTEST_SKIP() << server.NoPdfQueue().toStdString();
        ASSERT_TRUE(server.Admin({QStringLiteral("-d"), QStringLiteral("roh")}));
        // Three employees with a working day on every weekday of June 2012, and absences.
        const char* names[] = {"Hans Müller", "Eva Schmidt", "Anna Kraus"};
        for (int i = 0; i < 3; ++i) {
            CMitarbeiter m;
            m.m_strFields[MA_NUMBER].Format("%d", i + 1);
            m.m_strFields[MA_NAME] = names[i];
            ASSERT_TRUE(m.Insert());
            for (int day = 1; day <= 30; ++day) {
                const CDate date(day, 6, 2012);
                if (date.GetDayOfWeek() >= 5) continue;
                CZeitItem entry;
                entry.m_nEmployeeId = m.GetRecordId();
                entry.m_dateFrom = entry.m_dateTo = date;
                entry.m_timeFrom = CTimeOfDay(7 + i, 30);
                entry.m_timeTo = CTimeOfDay(16, 15);
                entry.m_strNote = "Montage";
                ASSERT_TRUE(entry.Insert());
            }
            CUrlaubItem a;
            a.m_nEmployeeId = m.GetRecordId();
            a.m_dateFrom = CDate(4 + 7 * i, 6, 2012);
            a.m_dateTo = CDate(i == 2 ? 4 + 7 * i : 8 + 7 * i, 6, 2012);
            a.m_nKind = i == 2 ? CUrlaubItem::KIND_OTHER : CUrlaubItem::KIND_VACATION;
            a.m_strNote = i == 2 ? "krank" : "Urlaub";
            ASSERT_TRUE(a.Insert());
        }
    }
    void TearDown() override
    {
        if (CWnd* main = theTestApp().m_pMainWnd; main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        theTestApp().Reset();
        ResetPageDocuments(FALSE);
        g_bPreviewShowLandscape = 0;
        PumpPending();
        platform::ui::ClearQuit();
        server.Stop();
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }

    // The preview's print command, answered in the toolkit's dialog by choosing the queue; the
    // file the queue wrote (cups-pdf's PDF, or the job the raw queue got), kept in the build
    // folder with pictures of its pages.
    QString PrintOn(CMainFrame& frame, const char* queue, const char* name)
    {
        const int rawBefore = static_cast<int>(server.RawJobs().size());
        const QDir pdfs(server.PdfFolder());
        const QStringList before = pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            PumpUntil([&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* d = qobject_cast<QPrintDialog*>(w);
                    if (!d || !d->isVisible()) continue;
                    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                    if (!printers) return false;
                    printers->setCurrentIndex(printers->findText(QLatin1String(queue)));
                    PumpPending();
                    d->grab().save(QDir::current().filePath(QStringLiteral("server_print_dialog_%1.png").arg(QLatin1String(name))));
                    chosen = printers->currentText() == QLatin1String(queue);
                    d->accept();
                    return true;
                }
                return false;
            }, 20000);
        });
        frame.m_pChildFrame->m_pView->SendMessage(WM_COMMAND, ID_DRUCKEN_PRINT);
        EXPECT_TRUE(chosen);
        QString made;
        if (QLatin1String(queue) == QLatin1String("roh") && server.WaitForRawJobs(rawBefore + 1)) made = server.RawJobs().back();
        for (int i = 0; i < 1200 && made.isEmpty(); ++i) {  // cups-pdf goes through PostScript: up to 2 minutes
            for (const QString& f : QDir(pdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files))
                if (!before.contains(f)) made = pdfs.filePath(f);
            if (made.isEmpty()) QThread::msleep(100);
        }
        QThread::msleep(300);  // cups-pdf closes its file
        const QString keep = QDir::current().filePath(QStringLiteral("server_print_%1.pdf").arg(QLatin1String(name)));
        QFile::remove(keep);
        if (!made.isEmpty()) {
            QFile::copy(made, keep);
            RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), keep,
                                             QDir::current().filePath(QStringLiteral("server_print_%1").arg(QLatin1String(name)))});
        }
        return made.isEmpty() ? QString() : keep;
    }
    static int Pages(const QString& pdf)
    {
        return RunTool(QStringLiteral("pdfinfo"), {pdf})
            .split(QLatin1Char('\n'))
            .filter(QStringLiteral("Pages:"))
            .value(0)
            .section(QLatin1Char(':'), 1)
            .trimmed()
            .toInt();
    }
    // The words of a PDF in order of the alphabet (readers may take a page's texts in another order).
    static QStringList Words(const QString& pdf)
    {
        QStringList words = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified().split(QLatin1Char(' '));
        words.sort();
        return words;
    }

    TestPrintServer server;
    CUiServices* m_oldServices = nullptr;
};

TEST_F(ServerPrintout, TheJournalOfAMonthAndThePlannerPrintWhole)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1200, 800);

    frame->SendMessage(WM_COMMAND, 32884);  // the journal, of the current month
    PumpPending();
    ASSERT_EQ(kJournalView, frame->m_nCurrentView);
    frame->m_pChildFrame->m_pView->SendMessage(WM_COMMAND, ID_DRUCKEN_PRINT);
    PumpPending();
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    const QString own = QDir::current().filePath(QStringLiteral("server_print_journal_own.pdf"));
    g_PageDocument.m_bClipPdfText = TRUE;
    ASSERT_TRUE(g_PageDocument.SavePdf(CString(QFile::encodeName(own).constData()), FALSE));
    // The job as the program sends it says what its own PDF says; cups-pdf makes the sheets of
    // a printer (its fonts become pictures, so its pages are looked at, not read).
    const QString sent = PrintOn(*frame, "roh", "journal_sent");
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(Words(own), Words(sent));
    const QString journal = PrintOn(*frame, "pdf", "journal");
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(g_PageDocument.GetPageCount(), Pages(journal));
    EXPECT_EQ(g_PageDocument.GetPageCount(), Pages(sent));

    frame->SendMessage(WM_COMMAND, 32823);  // the planner, June
    PumpPending();
    ASSERT_EQ(kPlannerView, frame->m_nCurrentView);
    LaterOn<CPlanungDruckenDlg>("the month choice", [](CPlanungDruckenDlg& dlg) {
        ClickItem(dlg.m_hWnd, IDC_PLANUNG_NONE);
        dlg.m_list.SetCheck(5, TRUE);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    frame->m_pChildFrame->m_pView->SendMessage(WM_COMMAND, ID_PLANUNG_PRINT);
    PumpPending();
    ExpectNoStepWaiting();
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    const QString planner = PrintOn(*frame, "pdf", "planner");
    ASSERT_FALSE(planner.isEmpty());
    EXPECT_EQ(1, Pages(planner));
    const QString plannerSent = PrintOn(*frame, "roh", "planner_sent");
    ASSERT_FALSE(plannerSent.isEmpty());
    // The one-day note is cut at its end.
    const QStringList words = Words(plannerSent);
    for (const char* w : {"Juni", "2012", "Urlaub", "Kraus,", "k..."})
        EXPECT_TRUE(words.contains(QString::fromUtf8(w))) << w << " in " << words.join(QLatin1Char(' ')).toStdString();
    for (const UiCall& call : GetRecordingUiServices().TakeCalls())
        EXPECT_NE(UiCallKind::ShowMessageBox, call.kind) << call.text.GetString();
}

}  // namespace

namespace {

// The print dialog's own boxes speak the program's language, umlauts and accents whole: a printer
// chosen while the server is silent is told in German and French (pictures of each box are kept).
TEST(ServerPrintDialog, ItsBoxesSpeakTheProgramsLanguage)
{
    TestPrintServer server;
    QString why;
    if (!server.Start(why)) GTEST_SKIP() << "no print server of the test's own: " << why.toStdString();
    ASSERT_TRUE(server.Admin({QStringLiteral("-p"), QStringLiteral("zweiter"), QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file:/dev/null")}));
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    const int oldLanguage = CurrentLanguage();
    InstallPrintDialogTexts();
    struct Case
    {
        int language;
        const char* code;
        const char* told;  // cp1252, as the program holds it
    };
    const Case cases[] = {
        {0, "de", "Der Drucker 'zweiter' wird übernommen, sobald er wieder antwortet."},
        {3, "fr", "L'imprimante 'zweiter' sera reprise dès qu'il répondra de nouveau."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CurrentLanguage(c.language);
        platform::ui::print::PrinterChoice start;
        start.driver = "winspool";
        start.device = "roh";
        HGLOBAL names = platform::ui::print::AllocDevNames(start, false);
        CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE);
        dlg.m_pd.hDevNames = names;
        QString told;
        auto oldHook = platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest& r) {
            told = platform::ui::ToQString(r.text);
            // The box as the layer shows it, for its picture.
            QMessageBox box(QMessageBox::Warning, platform::ui::ToQString(r.caption), told, QMessageBox::Ok);
            box.show();
            box.grab().save(QDir::current().filePath(QStringLiteral("print_dialog_box_%1.png").arg(QLatin1String(c.code))));
            return IDOK;
        });
        QTimer::singleShot(0, [&] {
            PumpUntil([&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* d = qobject_cast<QPrintDialog*>(w);
                    if (!d || !d->isVisible()) continue;
                    server.Pause();
                    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                    if (printers) printers->setCurrentIndex(printers->findText(QStringLiteral("zweiter")));
                    // The dialog with the printer's type "waiting for the server", whole.
                    PumpPending();
                    d->grab().save(QDir::current().filePath(QStringLiteral("print_dialog_waiting_%1.png").arg(QLatin1String(c.code))));
                    server.Resume();
                    d->reject();
                    return true;
                }
                return false;
            }, 20000);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        platform::ui::SetMessageBoxHook(std::move(oldHook));
        ::GlobalFree(names);
        EXPECT_TRUE(told.contains(platform::ui::ToQString(CString(c.told)))) << told.toStdString();
        // The silence is remembered for two seconds: the next case asks the server again.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    CurrentLanguage(oldLanguage);
    platform::ui::SetPrintDialogTextSource(nullptr);
}

}  // namespace
