// A printout from the check-in/out view through the main window: the list lands in the print
// preview, prints through the print dialog into the PDF printer and saves as a PDF file that
// other readers accept.
#include "app/checkin/CheckinDlg.h"
#include "app/checkin/CheckinIds.h"
#include "app/employees/EmployeeDialogs.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "controls/bars/IE4Bar.h"
#include "controls/frame/MainChildFrame.h"
#include "controls/markup/HtmlTextCtrl.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/ZeitItem.h"
#include "core/ui/UiServices.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/preview/DruckenDlg.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The inverse of the QFile::encodeName call in OutPath, for the tools and helpers that take a
// QString. The bytes are read as UTF-8, so both directions agree as long as the file name encoding
// is UTF-8 too.
QString Utf8(const CString& path)
{
    return QString::fromUtf8(path.GetString());
}

// True only for exit code 0. qpdf ends with another code for mere warnings as well, so those fail
// the check too, as does a qpdf that cannot be started or needs more than 20 seconds.
bool QpdfAccepts(const QString& file)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    return qpdf.waitForFinished(20000) && qpdf.exitCode() == 0;
}

// Runs the real main window over a data folder with three checked-in employees. SetUp registers
// the check-in view and the preview and empties the recorder that answers and logs message boxes
// and file questions. What it changes is global to the process, so TearDown has to undo each
// piece.
class CheckinPrintout : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The previous services are kept because TearDown has to put them back.
        m_oldServices = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        // The cast gives the lambda the base class pointer as its return type; without it the
        // lambda would return the concrete view's type.
        RegisterMainView(kCheckInView, [] { return static_cast<CMainChildDlg*>(new CCheckinDlg); });
        RegisterMainView(kPreviewView, [] { return static_cast<CMainChildDlg*>(new CDruckenDlg); });
        for (const char* name : {"Müller", "Schmidt", "Kraus"}) {
            CMitarbeiter m;
            // The number is the first letter: M, S and K. Left counts bytes, so a name beginning
            // with an umlaut would be cut in the middle of its character.
            m.m_strFields[MA_NUMBER] = CString(name).Left(1);
            m.m_strFields[MA_NAME] = name;
            m.m_dateCheckIn = CDate(15, 6, 2012);
            m.m_timeCheckIn = CTimeOfDay(8, 15);
            EXPECT_TRUE(m.Insert());
        }
        ASSERT_TRUE(m_out.isValid());
        ASSERT_TRUE(m_modules.isValid());
        platform::ui::SetModuleFolderForTests(CString(QFile::encodeName(m_modules.path()).constData()));
    }
    void TearDown() override
    {
        // Comes before the views, the print hook and the services are taken away, so that the
        // window closes with them still in place. The pointer is null if a test stopped before the
        // window was started.
        if (CWnd* main = theTestApp().m_pMainWnd; main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        theTestApp().Reset();
        // The hooks capture locals of the test body by reference, and those are gone by now, so a
        // hook left installed would dangle.
        platform::ui::SetPrintDialogHook(nullptr);
        platform::ui::SetModuleFolderForTests(CString());
        // Goes through every view number rather than the two registered in SetUp, so that no
        // factory stays behind for the next test.
        for (int n = 0; n < kMainViewCount; ++n) RegisterMainView(n, nullptr);
        ResetPageDocuments(FALSE);
        PumpPending();
        // After the pump, so that a quit request raised while the closing messages are handled is
        // dropped as well and cannot end the next test's message loop.
        platform::ui::ClearQuit();
        GetRecordingUiServices().Reset();
        SetUiServices(m_oldServices == &GetRecordingUiServices() ? nullptr : m_oldServices);
        DataFolderTest::TearDown();
    }
    // Only builds the path and creates nothing. A name with a folder in it, such as
    // "fehlt/gedruckt.pdf", therefore points into a folder that does not exist.
    CString OutPath(const char* name) const
    {
        return CString(QFile::encodeName(m_out.filePath(QString::fromLatin1(name))).constData());
    }

    CUiServices* m_oldServices = nullptr;
    // Both folders delete themselves with the fixture, after TearDown. Pictures meant to be looked
    // at later are saved to the working directory instead.
    QTemporaryDir m_out;
    QTemporaryDir m_modules;
};

TEST_F(CheckinPrintout, ReachesThePreviewPrintsAndSavesAPdf)
{
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 900, 640);
    frame->SendMessage(WM_COMMAND, 32860);
    PumpPending();
    ASSERT_EQ(kCheckInView, frame->m_nCurrentView);

    // The list's print command records the list and asks the frame for the preview.
    frame->m_pChildFrame->m_pView->SendMessage(WM_COMMAND, ID_CHECKIN_PRINT);
    PumpPending();
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    // Fetched again from the frame, because the view that received the print command was the
    // check-in view and the frame now shows another one.
    auto* preview = dynamic_cast<CDruckenDlg*>(frame->m_pChildFrame->m_pView);
    ASSERT_NE(nullptr, preview);
    CString label;
    preview->GetDlgItemText(IDC_DRUCKEN_LABEL, label);
    EXPECT_EQ(CString("<b>Seite 1 von 1"), label);
    const QImage image = Render(frame->m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("checkin_preview.png"))));

    // Printing through the print dialog, which chooses the PDF printer.
    const CString printed = OutPath("gedruckt.pdf");
    int asked = 0;
    // Stays installed for later prints until it is replaced further down, so "asked" and "printed"
    // must live as long as it does.
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest& rq, platform::ui::PrintDialogAnswer& a) {
        ++asked;
        a = platform::ui::PdfPrinterAnswer(rq, printed);
        return TRUE;
    });
    frame->SendMessage(WM_COMMAND, ID_DRUCKEN_PRINT);
    PumpPending();
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(QpdfAccepts(Utf8(printed)));
    EXPECT_EQ(1, pdffiles::PageCount(Utf8(printed)));
    EXPECT_TRUE(pdffiles::PageText(Utf8(printed), 1).contains(QStringLiteral("Müller")));

    // The PDF command asks for the file with "Dokument" proposed and writes it.
    const CString saved = OutPath("Dokument.pdf");
    // Queued before the command is sent, because the file question comes up while the command is
    // being handled.
    GetRecordingUiServices().QueueAnswer(TRUE, saved);
    frame->SendMessage(WM_COMMAND, ID_DRUCKEN_PDF);
    PumpPending();
    EXPECT_TRUE(QpdfAccepts(Utf8(saved)));
    // A4 upright in points: 210 mm / 25.4 * 72 is about 595, and 297 mm gives about 842.
    EXPECT_EQ(QSize(595, 842), pdffiles::PageSize(Utf8(saved)));
    const QString text = pdffiles::PageText(Utf8(saved), 1);
    for (const QString& s : {QStringLiteral("Check-In/Out"), QStringLiteral("Müller"), QStringLiteral("Anwesend seit")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString();
    // The saved page as a picture beside the preview's, to be looked at.
    QProcess ppm;
    // With -singlefile pdftoppm adds no page number, so the result is checkin_preview_pdf.png.
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), Utf8(saved),
                                           QDir::current().filePath(QStringLiteral("checkin_preview_pdf"))});
    EXPECT_TRUE(ppm.waitForFinished(20000) && ppm.exitCode() == 0);

    // A print the printer fails tells the user in the chosen language: here the PDF printer's
    // folder is missing.
    const CString missing = OutPath("fehlt/gedruckt.pdf");
    platform::ui::SetPrintDialogHook([&](const platform::ui::PrintDialogRequest& rq, platform::ui::PrintDialogAnswer& a) {
        a = platform::ui::PdfPrinterAnswer(rq, missing);
        return TRUE;
    });
    const int oldLanguage = CurrentLanguage();
    ASSERT_TRUE(GetLanguageTable().Load(QUENDAL_RUN_DIR "/lang_quendal.ini"));
    const struct
    {
        int language;
        const char* told;
    } languages[] = {{0, "<strong>Druckfehler</strong><br>Der Drucker hat den Auftrag nicht angenommen"},
                     {2, "<strong>Printing error</strong><br>The printer did not accept the job"},
                     {3, "<strong>Erreur d'impression</strong><br>"}};
    for (const auto& l : languages) {
        CurrentLanguage(l.language);
        // Drops the messages of the round before, so that the count below belongs to this language
        // alone.
        GetRecordingUiServices().ClearCalls();
        frame->SendMessage(WM_COMMAND, ID_DRUCKEN_PRINT);
        PumpPending();
        int told = 0;
        // Find must return 0, so the message has to begin with the expected text. What follows it
        // is not compared, which is why the French row can stop after its title.
        for (const UiCall& c : GetRecordingUiServices().TakeCalls())
            if (c.kind == UiCallKind::ShowMessageBox && c.text.Find(l.told) == 0) ++told;
        EXPECT_EQ(1, told) << l.language;
    }
    CurrentLanguage(oldLanguage);
    GetLanguageTable().Clear();
}

// The way a user goes: the check-in view's toolbar drop-down "Ausgabe", "Drucken" by its letter,
// then the preview paged by the spin's arrows, zoomed from its toolbar and scrolled by the wheel.
TEST_F(CheckinPrintout, ALongListIsPagedByTheSpinsArrowsAndZoomedFromTheToolbar)
{
    // With the three from SetUp this makes 73 employees, enough for the three pages expected
    // below. The numbers run from 10 to 79 and do not collide with the letters used there.
    for (int n = 0; n < 70; ++n) {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER].Format("%d", 10 + n);
        m.m_strFields[MA_NAME].Format("Eva Berger-%02d", n);
        EXPECT_TRUE(m.Insert());
    }
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1000, 700);
    frame->SendMessage(WM_COMMAND, 32860);
    PumpPending();
    // Looks the toolbar up at each call, since the preview brings other buttons than the check-in
    // view. A failed ASSERT in here leaves only the lambda, not the test.
    const auto clickButton = [&](UINT id) {
        CIE4Bar* bar = frame->m_pChildFrame->m_pToolbar;
        CRect r;
        bar->GetItemRect(bar->CommandToIndex(id), &r);
        ASSERT_FALSE(r.IsRectEmpty()) << id;
        QTest::mouseClick(WidgetOf(bar->m_hWnd), Qt::LeftButton, Qt::NoModifier, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        PumpPending();
    };
    const HWND main = frame->m_hWnd;
    // Must be set up before the click: the drop-down menu runs its own loop inside the click, and
    // only a timer already waiting can press the key there.
    QTimer::singleShot(0, [main] { QTest::keyClick(WidgetOf(main), Qt::Key_D); });  // in the drop-down menu
    clickButton(ID_CHECKIN_OUTPUT);
    ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
    auto* preview = dynamic_cast<CDruckenDlg*>(frame->m_pChildFrame->m_pView);
    ASSERT_NE(nullptr, preview);

    QWidget* spin = WidgetOf(preview->GetDlgItem(IDC_DRUCKEN_SPIN)->m_hWnd);
    // The third click is one past the end and must stay on page 3; the step back then leads to
    // page 2, not to a page counted beyond the end.
    const struct
    {
        bool right;
        const char* label;
    } clicks[] = {{true, "<b>Seite 2 von 3"}, {true, "<b>Seite 3 von 3"}, {true, "<b>Seite 3 von 3"},
                  {false, "<b>Seite 2 von 3"}};
    for (const auto& c : clicks) {
        // Three pixels from the left or right edge, at half height, lands on the arrow of that
        // side.
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(c.right ? spin->width() - 3 : 3, spin->height() / 2));
        PumpPending();
        CString label;
        preview->GetDlgItemText(IDC_DRUCKEN_LABEL, label);
        EXPECT_EQ(CString(c.label), label) << c.right;
    }
    // Pages count from 0 here, so the label's "Seite 2" is page 1.
    EXPECT_EQ(1, preview->m_previewPortrait.GetPage());

    clickButton(ID_DRUCKEN_ZOOM);
    EXPECT_TRUE(g_bPreviewZoom);
    QWidget* page = WidgetOf(preview->m_previewPortrait.m_hWnd);
    const QPoint at = page->rect().center();
    // An angle of -120 is one notch of the wheel towards the user, which scrolls down.
    QWheelEvent notch(QPointF(at), QPointF(page->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &notch);
    PumpPending();
    EXPECT_EQ(24, preview->m_previewPortrait.GetScrollPosition());
    EXPECT_TRUE(Render(main).save(QDir::current().filePath(QStringLiteral("checkin_preview_zoomed.png"))));
    clickButton(ID_DRUCKEN_ZOOM);
    // The zoom is a global. It is cleared here even if the click did not switch it off, so that
    // later tests start unzoomed.
    g_bPreviewZoom = 0;
}

// Each view's "Ausgabe" > "Drucken" (the menu's command reaches the view through the frame) ends
// in the preview of the printout it recorded, with the landscape layout offered.
TEST_F(CheckinPrintout, EveryViewsPrintCommandEndsInThePreviewOfItsPrintout)
{
    CMitarbeiter first;
    ASSERT_TRUE(first.GetNext());
    first.SkipToEnd();
    first.GetNext();
    for (int day : {11, 12}) {  // in today's month, the views' first period
        CZeitItem entry;
        entry.m_nEmployeeId = first.GetRecordId();
        entry.m_dateFrom = entry.m_dateTo = CDate(day, 6, 2012);
        entry.m_timeFrom = CTimeOfDay(8, 0);
        entry.m_timeTo = CTimeOfDay(16, 30);
        ASSERT_TRUE(entry.Insert());
    }
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1000, 700);
    const struct
    {
        UINT show;
        int view;
    } views[] = {{32775, kEmployeeView}, {32853, kMonthView}, {32809, kListView}, {32884, kJournalView}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        // Set anew in each round, before the view opens, so that a selection changed by an earlier
        // view does not carry over.
        g_nCurrentMitarbeiter = static_cast<int>(first.GetRecordId());
        frame->SendMessage(WM_COMMAND, v.show);
        PumpPending();
        ASSERT_EQ(v.view, frame->m_nCurrentView);
        // Empties the documents first, so that the items counted below can only come from this
        // round's print command.
        ResetPageDocuments(FALSE);
        if (v.view == kEmployeeView)  // the output choice: the time list's link
            LaterOn<CMitarbeiterDruckenAuswahlDlg>("the output choice", [](CMitarbeiterDruckenAuswahlDlg& dlg) {
                const HWND h = ::GetDlgItem(dlg.m_hWnd, IDC_OUTPUT_TIMES);
                auto* link = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(h));
                ASSERT_NE(nullptr, link);
                const QPoint at(20, WidgetOf(h)->height() / 2);
                // The link learns its place when it paints; a click before that is lost.
                ASSERT_TRUE(PumpUntil([&] { return link->HitTestLink(at.x(), at.y()) != FALSE; }));
                QTest::mouseClick(WidgetOf(h), Qt::LeftButton, Qt::NoModifier, at);
            });
        // The same command prints on paper when the preview is showing; sent to one of these views
        // it records the printout instead.
        frame->SendMessage(WM_COMMAND, ID_DRUCKEN_PRINT);
        PumpPending();
        ExpectNoStepWaiting();
        ASSERT_EQ(kPreviewView, frame->m_nCurrentView);
        auto* preview = dynamic_cast<CDruckenDlg*>(frame->m_pChildFrame->m_pView);
        ASSERT_NE(nullptr, preview);
        EXPECT_GT(g_PageDocument.GetItemCount(), 0);
        EXPECT_TRUE(g_bLandscapeDocument);
        CString label;
        preview->GetDlgItemText(IDC_DRUCKEN_LABEL, label);
        CString expected;
        // The number of pages is taken from the document, as it may differ from view to view; what
        // is checked is that the label agrees and starts at page 1.
        expected.Format("<b>Seite 1 von %d", g_PageDocument.GetPageCount());
        EXPECT_EQ(expected, label);
    }
}

}  // namespace
