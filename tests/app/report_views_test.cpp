// The report views on a real record file of five employees with a fixed clock: the monthly list
// against hand-computed figures, the journal's rows, footer and period spin, the employee list's
// fields and kept sort field, the statistics' rounding; each view rendered to a PNG, and the
// monthly list printed through the page document to a PDF read back with pdftotext.
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/MainViews.h"
#include "app/shell/QuendalApp.h"
#include "app/timeentry/ZeitEditDlg.h"
#include "controls/look/LookTables.h"
#include "controls/sheet/BgPropertySheet.h"
#include "core/groups/Gruppen.h"
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/records/BetriebsferienItem.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"
#include "core/store/VarBase.h"
#include "core/values/Period.h"
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/combos/BitmapCombo.h"
#include "controls/frame/MainChildFrame.h"
#include "core/text/Money.h"
#include "reports/pagedoc/PageDocument.h"
#include "reports/planner/PlanungDlg.h"
#include "reports/columns/ColumnDialogs.h"
#include "reports/printjob/PrintJob.h"
#include "reports/views/JournalDlg.h"
#include "reports/views/ListenDlg.h"
#include "reports/views/MonatDlg.h"
#include "reports/views/ReportViews.h"
#include "reports/views/StatistikDlg.h"
#include "reports/yearchoice/YearChoice.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/PdfFiles.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Flags by weekday with Monday at index 0, so the two zeros are Saturday and Sunday. The same
// numbering shows in GetDayOfWeek() >= 5, with which a test below skips weekends. It is the
// default for Absence, where a zero means the day does not count as a day of the absence.
constexpr BOOL kMonToFri[7] = {1, 1, 1, 1, 1, 0, 0};

// Fixture for tests that fill a fresh record file, set the global period, group or year, and then
// open one view in a plain frame window. Fill and set first, open afterwards: a view shows what it
// finds when it is created, or when a command or the spin makes it read again. One frame is held
// at a time, so a test that opens a second view first destroys m_frame and sets it to null.
class ReportViews : public DataFolderTest
{
protected:
    // The base goes first because it provides the data folder that every record and setting below
    // is written to. The services that were in force are kept in m_old for TearDown, and the
    // recording ones are emptied so that no answer or call from an earlier test is left in them.
    void SetUp() override
    {
        DataFolderTest::SetUp();
        SetThemeTables();  // the program's pictures and colours, as start-up sets them
        m_old = SetUiServices(nullptr);
        GetRecordingUiServices().Reset();
        // Symbol and separator are pinned because the tests compare whole cell texts such as
        // "12,50 EUR", which would otherwise depend on what was set before.
        CurrencySymbol("EUR");
        DecimalSeparator(",");
    }
    void TearDown() override
    {
        // The view goes before the services and the look tables it was opened with are put back.
        // Tests that destroyed the frame themselves have set the pointer to null, which keeps it
        // from being destroyed twice here.
        if (m_frame) m_frame->DestroyWindow();
        GetRecordingUiServices().Reset();
        // When the earlier services were the recording ones themselves, null is passed instead of
        // their address, matching the call in SetUp; anything else is handed back as it was.
        SetUiServices(m_old == &GetRecordingUiServices() ? nullptr : m_old);
        DecimalSeparator(".");
        ResetLookTables();
        DataFolderTest::TearDown();
    }

    // Stores an employee and returns the record id by which the other helpers and the row checks
    // refer to it. The name is given first name first; with MA_HERR or MA_FRAU the views show
    // "Müller, Hans", while an MA_NONE name such as "Kraus GmbH" stays as it is. The wage is in
    // cents an hour and takes effect through the separate flag.
    static DWORD Employee(LPCTSTR number, LPCTSTR name, int salutation, BOOL wage = FALSE, int cents = 0)
    {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_NAME] = name;
        m.m_nSalutation = salutation;
        m.m_bWage = wage;
        m.m_nWage = cents;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    }
    // Stores a time entry and returns its record id. An empty end date stands for an entry that
    // ends on its start day: 8:00 to 9:30 with CDate() makes 1:30. The break is in minutes and the
    // wage in cents an hour.
    static DWORD Entry(DWORD employee, CDate from, CTimeOfDay tf, CDate to, CTimeOfDay tt, int wage = 0,
                       int pause = 0, LPCTSTR note = "")
    {
        CZeitItem e;
        e.m_nEmployeeId = employee;
        e.m_dateFrom = from;
        e.m_dateTo = to;
        e.m_timeFrom = tf;
        e.m_timeTo = tt;
        // A rate of 0 means an entry without a wage, so flag and rate cannot contradict each
        // other; the wage cells of such an entry come out blank, not as "0,00 EUR".
        e.m_bWage = wage > 0;
        e.m_nWage = wage;
        e.m_nBreak = pause;
        e.SetNote(note);
        EXPECT_TRUE(e.Insert());
        return e.GetRecordId();
    }
    // Stores an absence over both dates inclusive. The seven flags say which weekdays count, so a
    // range over a weekend with the default flags counts its working days alone: 26 February to 2
    // March 2012 has two counted days in March, Thursday the 1st and Friday the 2nd.
    static void Absence(DWORD employee, CDate from, CDate to, int kind, const BOOL* week = kMonToFri,
                        BOOL half = FALSE)
    {
        CUrlaubItem a;
        a.m_nEmployeeId = employee;
        a.m_dateFrom = from;
        a.m_dateTo = to;
        a.m_nKind = kind;
        for (int i = 0; i < 7; ++i) a.m_bWeekdays[i] = week[i];
        a.m_bHalfDay = half;
        EXPECT_TRUE(a.Insert());
    }
    static void SetPeriod(CDate from, CDate to)
    {
        // Changes the period shared by the views, not a copy. A view already open does not follow
        // by itself: call this before Open, or follow it with Spin, where Spin(0) makes the view
        // read the period without moving it.
        GetViewPeriod().m_start = from;
        GetViewPeriod().SetEnd(to);
    }

    template <class View>
    View& Open()
    {
        // The pointer is overwritten without a look at its old value, so a frame still open here
        // would be lost to TearDown. The helpers never delete the frame or the view; DestroyWindow
        // on the frame is how a test ends both.
        m_frame = new CFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, 900, 520);
        auto* view = new View;
        // The dialog template and menu ids are members the view's constructor has filled, which is
        // why the object must exist before its window is created with them.
        EXPECT_TRUE(view->Create(view->m_nTemplateId, view->m_nMenuId, m_frame));
        view->MoveWindow(0, 0, 900, 520);
        view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        // Kept as the common base class so that Save, Spin and the lambdas of the later tests work
        // on whichever view was opened last. It dangles once the frame is destroyed, until the
        // next Open sets it again.
        m_view = view;
        return *view;
    }
    void Save(const char* name)
    {
        // Pending messages are worked off first, so the picture shows the view after its layout
        // and painting and not halfway through. The file lands in the current directory under the
        // given name, replacing the one of an earlier run.
        PumpPending();
        const QImage image = Render(m_view->m_hWnd);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir::current().filePath(QString::fromLatin1(name))));
    }
    struct ExpectedRow
    {
        DWORD id;
        std::vector<std::string> cells;
    };
    // The cells of each employee's row, found by its record id.
    static void ExpectRows(CNewListCtrl2& list, std::initializer_list<ExpectedRow> rows)
    {
        for (const ExpectedRow& e : rows) {
            // The second cell, the employee's name, labels a failure, so each expected row needs
            // at least two cells.
            SCOPED_TRACE(e.cells[1]);
            const int row = list.FindItemData(e.id);
            // FindItemData gives -1 for an id that is not in the list. The assertion ends the
            // helper at that point, before Row would be asked for row -1; the calling test itself
            // goes on.
            ASSERT_GE(row, 0);
            EXPECT_EQ(e.cells, Row(list, row));
        }
    }
    // Each cell as the list gives it, with the length it holds.
    static std::vector<std::string> Row(CNewListCtrl2& list, int row)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < list.GetColumnCount(); ++c) {
            const CString text = list.GetItemText(row, c);
            // Built from pointer and length, not from the pointer alone: a terminator counted into
            // the text by mistake would make the string longer and fail the comparison, whereas a
            // plain conversion would stop at it and hide it.
            cells.emplace_back(text.GetString(), static_cast<size_t>(text.GetLength()));
        }
        return cells;
    }
    // The record ids of the rows, top to bottom.
    static std::vector<DWORD> RowIds(CNewListCtrl2& list)
    {
        std::vector<DWORD> ids;
        for (int row = 0; row < list.GetItemCount(); ++row) ids.push_back(static_cast<DWORD>(list.GetItemData(row)));
        return ids;
    }
    // The number of cells is given by the caller and is the number of shown columns: 9 for the
    // full journal, 8 once one of its columns is hidden.
    static std::vector<std::string> Footer(CColumnWnd* footer, int count)
    {
        std::vector<std::string> cells;
        for (int c = 0; c < count; ++c) cells.push_back(std::string(footer->GetColumnText(c)));
        return cells;
    }
    void Spin(int delta)
    {
        // Sends the view the notification that the spin control would send on a click, so the
        // view's own handler does the stepping. The sign runs against the calendar: -1 goes
        // forward, from December to January, and 1 goes back. With 0 the period stays and the list
        // is read anew.
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = m_view->GetDlgItem(1011)->m_hWnd;
        nm.hdr.idFrom = 1011;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = delta;
        m_view->SendMessage(WM_NOTIFY, 1011, reinterpret_cast<LPARAM>(&nm));
    }

    // March 2012 (1 March a Thursday, 22 working days, no public holiday).
    void MarchFixture()
    {
        // Five employees, each for one case of the monthly list: everything at once, no wage,
        // nothing at all, more absence than working days, and a half day that must not count. The
        // ids are kept in the members so that tests can find the rows whatever the sort order.
        m_full = Employee("1", "Hans Müller", MA_HERR);
        m_noWage = Employee("2", "Eva Schmidt", MA_FRAU);
        m_idle = Employee("3", "Kraus GmbH", MA_NONE);
        m_over = Employee("4", "Jan Berg", MA_HERR);
        m_half = Employee("5", "Ute Lang", MA_FRAU);
        Absence(m_full, CDate(26, 2, 2012), CDate(2, 3, 2012), CUrlaubItem::KIND_VACATION);
        Absence(m_full, CDate(12, 3, 2012), CDate(13, 3, 2012), CUrlaubItem::KIND_OTHER);
        // 1:30 at 10,00 EUR makes 15,00 and 0:30 at 20,00 EUR makes 10,00. Together that is 2:00
        // and 25,00 EUR, and the wage column then shows the average, 25,00 / 2 = 12,50 EUR, which
        // is neither of the two rates.
        Entry(m_full, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 30), 1000);
        Entry(m_full, CDate(6, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 30), 2000);
        Entry(m_noWage, CDate(7, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 15));
        Entry(m_noWage, CDate(7, 4, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 15));  // outside
        // The two absences overlap on purpose: 22 days of vacation and 7 other days, the 1st, the
        // 2nd and the 5th to the 9th, are taken from 22 working days. The result would be -7, and
        // the list leaves such a cell blank.
        Absence(m_over, CDate(1, 3, 2012), CDate(31, 3, 2012), CUrlaubItem::KIND_VACATION);
        Absence(m_over, CDate(1, 3, 2012), CDate(9, 3, 2012), CUrlaubItem::KIND_OTHER);
        // A half day on a Saturday that is no counted day of the absence.
        Absence(m_half, CDate(17, 3, 2012), CDate(17, 3, 2012), CUrlaubItem::KIND_VACATION, kMonToFri, TRUE);
        SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));
    }

    // Record ids filled by MarchFixture, 0 in tests that do not call it.
    DWORD m_full = 0, m_noWage = 0, m_idle = 0, m_over = 0, m_half = 0;
    CFrameWnd* m_frame = nullptr;
    CMainChildDlg* m_view = nullptr;
    CUiServices* m_old = nullptr;
};

using Cells = std::vector<std::string>;

TEST_F(ReportViews, MonthlyListAgainstHandComputedFigures)
{
    MarchFixture();
    CGlobalDaten settings;
    // The settings decide which columns the view builds, so they are written before Open. Without
    // this the list has six columns, as the CSV test below shows: the working days and the hourly
    // wage are missing.
    for (int j = 0; j < 8; ++j) SetArbeitFeld(settings, j, 1);  // every column shown
    CMonatDlg& view = Open<CMonatDlg>();
    ASSERT_EQ(5, view.m_list.GetItemCount());
    // The third column is what remains of the 22 working days after vacation and other absence: 22
    // - 2 - 2 = 18,0 in the first row. The cells of a row are compared as a whole, so a figure
    // that slips into a neighbouring column fails too.
    ExpectRows(view.m_list,
               {
                   {m_full, {"1", "Müller, Hans", "18,0", "2,0", "2,0", "2:00", "12,50 EUR", "25,00 EUR"}},
                   {m_noWage, {"2", "Schmidt, Eva", "22,0", "", "", "4:15", "", ""}},
                   {m_idle, {"3", "Kraus GmbH", "22,0", "", "", "0:00", "", ""}},
                   {m_over, {"4", "Berg, Jan", "", "22,0", "7,0", "0:00", "", ""}},
                   {m_half, {"5", "Lang, Ute", "22,0", "", "", "0:00", "", ""}},
               });
    EXPECT_EQ(0, view.m_list.FindItemData(m_full));  // sorted by number
    // The sums come from the values: 24 tenths vacation, 9 absence, 6:15 hours, 25,00 EUR.
    EXPECT_EQ((Cells{"<b>Gesamt:", "5 Mitarbeiter", "", "24", "9", "6:15", "", "25,00 EUR"}),
              Footer(view.m_pFooter, 8));
    Save("report_monthly_view.png");
}

// A half day on a public holiday or a company day off counts nothing, as a whole day there; on a
// working day it counts half a day. May 2012: 23 weekdays less 1 May and the day off on 4 May.
TEST_F(ReportViews, MonthlyListCountsNoHalfDayOnAHolidayOrACompanyDayOff)
{
    CHolidayCalendar* calendar = GetHolidayCalendar();
    // The process's calendar is given back however the test ends.
    struct KeptCalendar
    {
        CHolidayCalendar* calendar;
        int region;
        CDWordArray selection;
        // Runs on every way out of the test, also when an ASSERT returns early, and so keeps the
        // changed region and holidays from reaching later tests. The final call's result is not
        // used; it is made here, as in the test body, because the calendar has just changed.
        ~KeptCalendar()
        {
            calendar->m_nRegion = region;
            calendar->m_aSelection.Copy(selection);
            CountWorkingDays(CDate(), CDate(), nullptr, TRUE);
        }
    } kept{calendar, calendar->m_nRegion, {}};
    // The braces above leave the kept selection empty. It must be filled here, before RemoveAll
    // below empties the calendar's own; otherwise the destructor would put back an empty
    // selection.
    kept.selection.Copy(calendar->m_aSelection);
    calendar->m_nRegion = 9;
    calendar->m_aSelection.RemoveAll();
    calendar->Add(1);  // Maifeiertag
    CBetriebsferienItem off;
    off.m_date = CDate(4, 5, 2012);
    ASSERT_TRUE(off.Insert());
    // Comes after both the calendar and the company day off are in place and before the view
    // counts anything, so that the working days of May are reckoned with the new holidays.
    CountWorkingDays(CDate(), CDate(), nullptr, TRUE);
    const DWORD holiday = Employee("1", "Hans Meyer", MA_HERR);
    const DWORD dayOff = Employee("2", "Eva Schmidt", MA_FRAU);
    const DWORD working = Employee("3", "Ute Lang", MA_FRAU);
    Absence(holiday, CDate(1, 5, 2012), CDate(1, 5, 2012), CUrlaubItem::KIND_VACATION, kMonToFri, TRUE);
    Absence(dayOff, CDate(4, 5, 2012), CDate(4, 5, 2012), CUrlaubItem::KIND_OTHER, kMonToFri, TRUE);
    // 3 May 2012 is a Thursday and neither holiday nor day off, so this half day is the one that
    // counts: 21 working days less 0,5 make 20,5, with 0,5 under vacation. The other two keep 21,0
    // and blank absence cells, since their day is already missing from the 21.
    Absence(working, CDate(3, 5, 2012), CDate(3, 5, 2012), CUrlaubItem::KIND_VACATION, kMonToFri, TRUE);
    SetPeriod(CDate(1, 5, 2012), CDate(31, 5, 2012));
    CGlobalDaten settings;
    for (int j = 0; j < 8; ++j) SetArbeitFeld(settings, j, 1);
    CMonatDlg& view = Open<CMonatDlg>();
    ExpectRows(view.m_list, {
                                {holiday, {"1", "Meyer, Hans", "21,0", "", "", "0:00", "", ""}},
                                {dayOff, {"2", "Schmidt, Eva", "21,0", "", "", "0:00", "", ""}},
                                {working, {"3", "Lang, Ute", "20,5", "0,5", "", "0:00", "", ""}},
                            });
}

// Prints the same page document by two routes, once page by page through a print job and once
// through SavePdf, and asks both files for the same texts. A fault in one route thus shows apart
// from a fault in the pages themselves.
TEST_F(ReportViews, MonthlyListPrintsThroughThePageDocumentToPdf)
{
    MarchFixture();
    CMonatDlg& view = Open<CMonatDlg>();
    // The print command fills the global page document and leaves it there; both routes below draw
    // from it and do not go back to the list.
    view.SendMessage(WM_COMMAND, 32800);
    ASSERT_GT(g_PageDocument.GetItemCount(), 0);
    EXPECT_TRUE(g_bLandscapeDocument);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("monat.pdf"));
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
    {
        // The block ends the job's lifetime while the environment variable that turns printing
        // into a PDF file is still set; the variable is cleared straight afterwards so that it
        // does not redirect the printing of other tests.
        CPrintJob job;
        ASSERT_TRUE(job.StartDoc("Monatsliste", 0));
        for (int page = 0; page < g_PageDocument.GetPageCount(); ++page) {
            // Each page has to be begun on the job before the document draws on the job's device
            // context. A failure stops the test here, before pages are drawn onto one that was not
            // begun.
            ASSERT_TRUE(job.NewPage());
            g_PageDocument.PrintPage(job.GetPrinterDC(), page);
        }
        EXPECT_TRUE(job.EndDoc());
    }
    ::unsetenv("QUENDAL_PRINT_TO_PDF");
    // The same pages through the program's own PDF writer, as the preview's PDF command writes them.
    const QString written = dir.filePath(QStringLiteral("monat-writer.pdf"));
    ASSERT_TRUE(g_PageDocument.SavePdf(QFile::encodeName(written).constData(), FALSE));
    for (const QString& pdf : {file, written}) {
        const QString text = pdffiles::PageText(pdf, 1);
        for (const char* expected : {"Arbeitszeiten", "M\xC3\xA4rz 2012", "M\xC3\xBCller, Hans", "2:00", "25,00 EUR",
                                     "Urlaub", "5 Mitarbeiter"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
}

// Wage sums beyond 21.474.836,47 EUR (2^31 cents): two entries below it that make one employee's
// month above it, an entry above it alone, and the footers.
TEST_F(ReportViews, MonthlyListAndJournalSumWagesBeyondTwoToThe31Cents)
{
    const DWORD a = Employee("1", "Hans Müller", MA_HERR);
    const DWORD b = Employee("2", "Eva Schmidt", MA_FRAU);
    // Ten hours make 1,500,000,000 cents, still below 2,147,483,647, so a single entry of the
    // first employee passes even in 32 bits and the overflow comes with the sum of the two. The
    // footer's 6,000,000,000 cents is beyond 2^32 as well, so an unsigned 32-bit sum would not do
    // either.
    constexpr int kWage = 150000000;  // 1.500.000,00 EUR an hour: ten hours make 15.000.000,00 EUR
    Entry(a, CDate(1, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(18, 0), kWage);
    Entry(a, CDate(2, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(18, 0), kWage);
    // Runs past midnight, from 8:00 to 4:00 the next day, and reaches 3,000,000,000 cents in one
    // entry. This covers the product of hours and wage, where the first employee covers the
    // addition.
    Entry(b, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(6, 3, 2012), CTimeOfDay(4, 0), kWage);  // twenty hours
    SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));
    CGlobalDaten settings;
    for (int j = 0; j < 8; ++j) SetArbeitFeld(settings, j, 1);  // every column shown
    {
        CMonatDlg& view = Open<CMonatDlg>();
        ASSERT_EQ(2, view.m_list.GetItemCount());
        EXPECT_EQ((Cells{"1", "Müller, Hans", "22,0", "", "", "20:00", "1500000,00 EUR", "30000000,00 EUR"}),
                  Row(view.m_list, view.m_list.FindItemData(a)));
        EXPECT_EQ((Cells{"2", "Schmidt, Eva", "22,0", "", "", "20:00", "1500000,00 EUR", "30000000,00 EUR"}),
                  Row(view.m_list, view.m_list.FindItemData(b)));
        EXPECT_EQ("60000000,00 EUR", std::string(view.m_pFooter->GetColumnText(7)));
        // The journal below is opened through the same m_frame, so the monthly list's frame must
        // be gone and the pointer cleared first.
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
    CJournalDlg& journal = Open<CJournalDlg>();
    ASSERT_EQ(3, journal.m_list.GetItemCount());
    // In the order of the start dates, 1, 2 and 5 March; the comparison takes the eighth cell, the
    // sum of the row, which unlike the wage cell carries the currency.
    const char* totals[] = {"15000000,00 EUR", "15000000,00 EUR", "30000000,00 EUR"};
    for (int row = 0; row < 3; ++row) EXPECT_EQ(totals[row], Row(journal.m_list, row)[7]) << row;
    EXPECT_EQ("60000000,00 EUR", std::string(journal.m_pFooter->GetColumnText(7)));
}

// One journal is taken through three months, a year and a period that fits no month, and finally
// through a change of its columns. The later steps build on the view as the earlier ones left it,
// so their order matters.
TEST_F(ReportViews, JournalRowsFooterAndPeriodSpin)
{
    const DWORD a = Employee("7", "Hans Müller", MA_HERR);
    const DWORD b = Employee("8", "Kraus GmbH", MA_NONE);
    // Stored first but starting last, so its place in the third row shows that the journal sorts.
    // From 30 December 22:00 to 2 January 06:00 are three days less 16 hours, 72 - 16 = 56:00. It
    // belongs to December, where it starts, and does not appear in January.
    Entry(a, CDate(30, 12, 2011), CTimeOfDay(22, 0), CDate(2, 1, 2012), CTimeOfDay(6, 0));
    // 8:00 to 16:30 is 8:30, less the break of 30 minutes 8:00, and at 12,50 EUR that is 100,00
    // EUR. With the one hour at 19,99 of the next entry the footer reaches 119,99 EUR.
    Entry(a, CDate(5, 12, 2011), CTimeOfDay(8, 0), CDate(5, 12, 2011), CTimeOfDay(16, 30), 1250, 30, "Lager");
    Entry(b, CDate(6, 12, 2011), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0), 1999);
    // Twenty minutes of work with a break of thirty: the difference is negative, and the hours
    // cell is left blank instead of showing a minus. The row itself is still listed and counted.
    Entry(b, CDate(5, 1, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 20), 0, 30);
    SetPeriod(CDate(1, 12, 2011), CDate(31, 12, 2011));
    CJournalDlg& view = Open<CJournalDlg>();
    ASSERT_EQ(3, view.m_list.GetItemCount());
    const CString day5 = CDate(5, 12, 2011).Format();
    EXPECT_EQ((Cells{"7", "Müller, Hans", std::string(day5), "08:00 - 16:30", "8:00", "0:30", "12,50", "100,00 EUR",
                     "Lager"}),
              Row(view.m_list, 0));
    EXPECT_EQ("Kraus GmbH", Row(view.m_list, 1)[1]);
    EXPECT_EQ((Cells{"7", "Müller, Hans", "30.12 - 02.01.12", "22:00 - 06:00", "56:00", "", "", "", ""}),
              Row(view.m_list, 2));
    EXPECT_EQ((Cells{"<b>Gesamt:", "", "3 Einträge", "", "", "", "", "119,99 EUR", ""}), Footer(view.m_pFooter, 9));

    Spin(-1);  // the right arrow: January 2012
    ASSERT_EQ(1, view.m_list.GetItemCount());
    EXPECT_EQ("", Row(view.m_list, 0)[4]);  // more break than work
    EXPECT_EQ("1 Eintrag", std::string(view.m_pFooter->GetColumnText(2)));
    // Back to December: each row's wage comes with it, none from the row of January.
    Spin(1);
    EXPECT_EQ("119,99 EUR", std::string(view.m_pFooter->GetColumnText(7)));
    // Two steps forward from December lead past January to February, which has no entries. The
    // footer then says "0 Einträge" and "0,00 EUR", so nothing of January's figures stays in it.
    Spin(-1);
    Spin(-1);
    EXPECT_EQ(0, view.m_list.GetItemCount());
    EXPECT_EQ("0 Einträge", std::string(view.m_pFooter->GetColumnText(2)));
    EXPECT_EQ("0,00 EUR", std::string(view.m_pFooter->GetColumnText(7)));
    // A whole year steps by years.
    SetPeriod(CDate(1, 1, 2011), CDate(31, 12, 2011));
    Spin(1);
    EXPECT_EQ(CDate(1, 1, 2010), GetViewPeriod().m_start);
    EXPECT_EQ(CDate(31, 12, 2010), GetViewPeriod().m_end);
    // A period that is neither a month nor a year is stepped from the month of its start: from 15
    // March the next one is April, taken whole from the 1st to the 30th, and the old end of 20
    // April plays no part.
    SetPeriod(CDate(15, 3, 2012), CDate(20, 4, 2012));
    Spin(-1);
    EXPECT_EQ(CDate(1, 4, 2012), GetViewPeriod().m_start);
    EXPECT_EQ(CDate(30, 4, 2012), GetViewPeriod().m_end);
    SetPeriod(CDate(1, 12, 2011), CDate(31, 12, 2011));
    // Makes the view read the December set in the line above; without it the list would still show
    // April in the picture and in the column checks that follow.
    Spin(0);
    Save("report_journal_view.png");

    // "Nummer" unchecked in the column dialog: the count moves under the date at position 1, the
    // sum to position 6, and no text stays behind at their old places.
    LaterOn<CSpaltenJournalDlg>("the journal's columns", [](CSpaltenJournalDlg& dlg) {
        ClickItem(dlg.m_hWnd, 1082);
        ClickItem(dlg.m_hWnd, IDOK);
    });
    view.SendMessage(WM_COMMAND, 32813);
    // Waits until the step queued for the column dialog has run, so that the settings and the list
    // are looked at after OK and not before the dialog has come up.
    EXPECT_TRUE(PumpUntil([] { return WaitingSteps().empty(); }));
    CGlobalDaten settings;
    EXPECT_FALSE(GetJournalFeld(settings, 0));
    ASSERT_EQ(8, view.m_list.GetColumnCount());
    EXPECT_EQ("Müller, Hans", Row(view.m_list, 0)[0]);
    EXPECT_EQ((Cells{"<b>Gesamt:", "3 Einträge", "", "", "", "", "119,99 EUR", ""}),
              Footer(view.m_pFooter, 8));
}

// Eleven journal rows, one with a note of 100 characters, printed and saved as PDF as the
// preview's PDF command saves it: every date, time and name whole on every row, the note cut at
// its end.
TEST_F(ReportViews, JournalPrintoutCutsALongNoteAndKeepsDatesTimesAndNames)
{
    const DWORD a = Employee("7", "Hans Müller", MA_HERR);
    const DWORD b = Employee("8", "Kraus GmbH", MA_NONE);
    // 18 characters and 82 times "x" make the 100. The run of x has no space at which it could be
    // wrapped, so the text has to be cut inside it.
    const std::string note = "Lieferung Halle 3 " + std::string(82, 'x');
    ASSERT_EQ(100u, note.size());
    for (int day = 1; day <= 11; ++day)
        Entry(day % 2 ? a : b, CDate(day, 6, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(16, 30), 1250, 30,
              day == 4 ? note.c_str() : "Lager");
    SetPeriod(CDate(1, 6, 2012), CDate(30, 6, 2012));
    CJournalDlg& view = Open<CJournalDlg>();
    ASSERT_EQ(11, view.m_list.GetItemCount());
    view.SendMessage(WM_COMMAND, ID_VIEW_PRINT);
    ASSERT_GT(g_PageDocument.GetItemCount(), 0);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("journal.pdf"));
    // The flag belongs to the global page document, not to this one call, and is therefore set
    // back once the file is written; otherwise later tests would save their PDFs with it too.
    g_PageDocument.m_bClipPdfText = TRUE;
    ASSERT_TRUE(g_PageDocument.SavePdf(QFile::encodeName(file).constData(), FALSE));
    g_PageDocument.m_bClipPdfText = FALSE;
    ASSERT_EQ(1, pdffiles::PageCount(file));
    const QString text = pdffiles::PageText(file, 1);
    const auto count = [&text](const QString& whole) {
        // Counts the text only where white space or the end of the text stands on both sides. A
        // date or name that was cut, or that ran into its neighbour on the page, therefore does
        // not count as whole.
        return static_cast<int>(text.count(QRegularExpression(
            QStringLiteral("(^|\\s)") + QRegularExpression::escape(whole) + QStringLiteral("(\\s|$)"))));
    };
    for (int day = 1; day <= 11; ++day) {
        const QString date = QString::fromLatin1(CDate(day, 6, 2012).Format().GetString());
        EXPECT_EQ(1, count(date)) << date.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(11, count(QStringLiteral("08:00 - 16:30"))) << text.toStdString();
    // The odd days from 1 to 11 are six and belong to the first employee, the even ones are five
    // and belong to the second. "Lager" stands on ten rows, since day 4 carries the long note
    // instead.
    EXPECT_EQ(6, count(QString::fromUtf8("M\xC3\xBCller, Hans"))) << text.toStdString();
    EXPECT_EQ(5, count(QStringLiteral("Kraus GmbH"))) << text.toStdString();
    EXPECT_EQ(10, count(QStringLiteral("Lager"))) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Lieferung Halle 3 x+\\.\\.\\.")).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(pdffiles::PageImage(file, 1, 100)
                    .save(QDir::current().filePath(QStringLiteral("journal-long-note.png"))));
}

// The rows follow each entry's stored start, whatever the date format: the range cell is written
// day first in every format, a day above 12 included, and equal days go by their start time.
TEST_F(ReportViews, JournalOrdersByTheStoredStartUnderEveryDateFormat)
{
    // The entries are stored out of order, so that a list which simply kept the file's order would
    // fail. The two on 14 February differ in their start time alone, 22:00 being stored before
    // 7:00.
    const DWORD a = Employee("7", "Hans Müller", MA_HERR);
    const DWORD late = Entry(a, CDate(20, 2, 2024), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0));
    const DWORD night14 = Entry(a, CDate(14, 2, 2024), CTimeOfDay(22, 0), CDate(15, 2, 2024), CTimeOfDay(6, 0));
    const DWORD early = Entry(a, CDate(3, 2, 2024), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0));
    const DWORD night9 = Entry(a, CDate(9, 2, 2024), CTimeOfDay(22, 0), CDate(10, 2, 2024), CTimeOfDay(6, 0));
    const DWORD day14 = Entry(a, CDate(14, 2, 2024), CTimeOfDay(7, 0), CDate(), CTimeOfDay(12, 0));
    const DWORD day12 = Entry(a, CDate(12, 2, 2024), CTimeOfDay(8, 0), CDate(12, 2, 2024), CTimeOfDay(9, 0));
    // An entry without a start time is placed by its date, after those of the 14th and before the
    // 20th; the missing time must not send it to the top or the bottom of the list.
    const DWORD noStart = Entry(a, CDate(16, 2, 2024), CTimeOfDay(), CDate(), CTimeOfDay(9, 0));
    const std::vector<DWORD> expected = {early, night9, day12, day14, night14, noStart, late};
    SetPeriod(CDate(1, 2, 2024), CDate(29, 2, 2024));
    // The format is a setting of the whole process and not of the view, so it is noted here and
    // put back after the loop.
    const int oldFormat = GetDateFormatIndex();
    for (int format = 0; format < 6; ++format) {
        SCOPED_TRACE(format);
        SetDateFormatIndex(format);
        CJournalDlg& view = Open<CJournalDlg>();
        EXPECT_EQ(expected, RowIds(view.m_list));
        EXPECT_EQ("09.02 - 10.02.24", Row(view.m_list, 1)[2]);
        // A new entry is sorted in among the others.
        const DWORD added = Entry(a, CDate(11, 2, 2024), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0));
        CZeitItem entry;
        EXPECT_TRUE(entry.LoadById(added));
        // The new entry of 11 February belongs between the night of the 9th, row 1, and the 12th,
        // so the view returns row 2 for it. It is deleted right after, which lets the next format
        // start again with the seven entries of the expected list.
        EXPECT_EQ(2, view.ShowEntry(entry, -1));
        EXPECT_TRUE(entry.Delete());
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
    SetDateFormatIndex(oldFormat);
}

// A staff that all begin at 8:00 on one day: within the start the rows keep the file's order,
// also when an entry of an earlier day, stored last, makes the fill sort them.
TEST_F(ReportViews, JournalKeepsTheFilesOrderAmongManyRowsOfOneStart)
{
    // The expected ids are gathered in the order of storing. Two dozen rows with the same start
    // are used because a sort that does not keep the order of equal rows may still leave a short
    // list unchanged by chance.
    std::vector<DWORD> expected;
    for (int i = 1; i <= 24; ++i) {
        const std::string number = std::to_string(i);
        const DWORD staff = Employee(number.c_str(), ("Kraft " + number).c_str(), MA_HERR);
        expected.push_back(Entry(staff, CDate(6, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(16, 0)));
    }
    // Stored last but starting a day earlier, so it has to move to the front. This is what brings
    // a real sort into play; without it the rows would already lie in order and the test would
    // prove little.
    const DWORD earlier = Entry(Employee("25", "Kraft 25", MA_HERR), CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(),
                                CTimeOfDay(16, 0));
    expected.insert(expected.begin(), earlier);
    SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));
    CJournalDlg& view = Open<CJournalDlg>();
    EXPECT_EQ(expected, RowIds(view.m_list));
}

// Every column title of the monthly list and the journal is shown whole in each language, every
// column shown; each rendered to a PNG.
TEST_F(ReportViews, ColumnTitlesFitInEveryLanguage)
{
    MarchFixture();
    CGlobalDaten settings;
    for (int j = 0; j < 8; ++j) SetArbeitFeld(settings, j, 1);
    for (int i = 0; i < kJournalColumns; ++i) SetJournalFeld(settings, i, 1);
    ASSERT_TRUE(GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()));
    // Indexed by the language number, so a tag must stay at the place of its language. The loop
    // below runs over 0, 2, 3 and 4 and leaves out index 1.
    const char* const tags[] = {"de", "nl", "en", "fr", "es"};
    for (int language : {0, 2, 3, 4}) {
        CurrentLanguage(language);
        auto check = [&](CNewListCtrl2& list, const char* view) {
            for (int k = 0; k < list.GetColumnCount(); ++k) {
                const CString title = list.GetColumnTitle(k);
                // The measured width of the title must fit with 12 to spare, as the column needs
                // some room beside the bare text. Width and title are both taken from the open
                // list, so a title taken from the language file is measured as it is shown.
                EXPECT_GE(list.GetColumnWidth(k), list.GetStringWidth(title) + 12)
                    << view << " in " << tags[language] << ": \"" << title.GetString() << "\"";
            }
            Save((std::string(view) + "_titles_" + tags[language] + ".png").c_str());
            // The list belongs to the frame destroyed here, so it must not be touched after check
            // returns. Each call below opens its own view in its argument and has it closed again
            // by the time the next one opens.
            m_frame->DestroyWindow();
            m_frame = nullptr;
        };
        check(Open<CMonatDlg>().m_list, "monthly");
        check(Open<CJournalDlg>().m_list, "journal");
    }
    // Language and table are global; both are put back because the other tests expect the German
    // titles and messages.
    CurrentLanguage(0);
    GetLanguageTable().Clear();
}

// Deletes first two and then all remaining rows of 21 entries worth 10,00 EUR each. After the
// first round 19 rows and 190,00 EUR must be left, which shows that the footer is reckoned again
// and that several selected rows go in one command.
TEST_F(ReportViews, JournalDeletesSelectedRowsAndKeepsTheFooterTrue)
{
    const DWORD a = Employee("7", "Hans Müller", MA_HERR);
    for (int d = 1; d <= 21; ++d) Entry(a, CDate(d, 12, 2011), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0), 1000);
    SetPeriod(CDate(1, 12, 2011), CDate(31, 12, 2011));
    CJournalDlg& view = Open<CJournalDlg>();
    ASSERT_EQ(21, view.m_list.GetItemCount());
    view.m_list.SetItemSelected(0, TRUE);
    view.m_list.SetItemSelected(1, TRUE);
    // The command asks before it deletes, and the question is put while SendMessage is still
    // running. The answer must therefore be waiting before the command is sent.
    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, 32791);
    EXPECT_EQ(19, view.m_list.GetItemCount());
    EXPECT_EQ("190,00 EUR", std::string(view.m_pFooter->GetColumnText(7)));
    for (int row = 0; row < 19; ++row) view.m_list.SetItemSelected(row, TRUE);
    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, 32791);
    EXPECT_EQ(0, view.m_list.GetItemCount());
    // A fresh record object starts its walk at the beginning of the file, so a failing GetNext
    // means that the entries have left the store and not just the list.
    CZeitItem e;
    EXPECT_FALSE(e.GetNext());
}

// Copy keeps the record id of the entry and not its contents, in a global that outlives the view.
// Paste reads the entry again, which is why it can be repeated, and why the copy is dropped once
// the record is no longer there.
TEST_F(ReportViews, JournalPastesACopyIntoTheMonthOfItsDateAndForgetsAGoneCopy)
{
    const DWORD a = Employee("7", "Hans Müller", MA_HERR, TRUE, 1200);
    const DWORD original = Entry(a, CDate(5, 12, 2011), CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 0), 1200, 0, "Lager");
    SetPeriod(CDate(1, 12, 2011), CDate(31, 12, 2011));
    CJournalDlg& view = Open<CJournalDlg>();
    view.m_list.SelectItem(0);
    view.SendMessage(WM_COMMAND, 32905);
    EXPECT_EQ(static_cast<int>(original), g_nCopiedZeitItem);

    // The copy is dated in January: saving it moves the period there and selects it.
    std::string note;
    // The edit dialog is modal inside the paste command, so what the user does in it is queued
    // before the command is sent. The note is read before anything is changed, to show that the
    // dialog came up filled from the copied entry.
    LaterOn<CZeitEditDlg>("time entry", [&](CZeitEditDlg& dlg) {
        note = std::string(ItemText(dlg.m_hWnd, 1021));
        ::SetWindowText(::GetDlgItem(dlg.m_hWnd, 1016), CDate(10, 1, 2012).Format());
        ::SetWindowText(::GetDlgItem(dlg.m_hWnd, 1018), CDate(10, 1, 2012).Format());
        ClickItem(dlg.m_hWnd, IDOK);
    });
    view.SendMessage(WM_COMMAND, 32906);
    ExpectNoStepWaiting();
    EXPECT_EQ("Lager", note);
    EXPECT_EQ(CDate(1, 1, 2012), GetViewPeriod().m_start);
    EXPECT_EQ(CDate(31, 1, 2012), GetViewPeriod().m_end);
    ASSERT_EQ(1, view.m_list.GetItemCount());
    EXPECT_TRUE(view.m_list.IsItemSelected(0));
    // The pasted entry has an id of its own; the original is not moved to January but stays in
    // December. Its four hours at 12,00 EUR make the 48,00 EUR of the footer.
    EXPECT_NE(original, static_cast<DWORD>(view.m_list.GetItemData(0)));
    EXPECT_EQ("48,00 EUR", std::string(view.m_pFooter->GetColumnText(7)));
    EXPECT_EQ(static_cast<int>(original), g_nCopiedZeitItem);  // kept for further pastes

    // A new entry takes the selected entry's employee with the employee's wage and default note;
    // Cancel stores nothing.
    CMitarbeiter employee;
    ASSERT_TRUE(employee.LoadById(a));
    // The wage was given when the employee was stored, the default note is added only here. The
    // note thus differs from the "Lager" of the selected entry, which shows that a new entry is
    // filled from the employee and not from the row.
    employee.m_strDefaultNote = "Montage";
    ASSERT_TRUE(employee.Update());
    std::string newNote;
    int newEmployee = 0, newWage = 0;
    LaterOn<CZeitEditDlg>("time entry", [&](CZeitEditDlg& dlg) {
        newNote = std::string(ItemText(dlg.m_hWnd, 1021));
        newEmployee = dlg.m_nMitarbeiter;
        newWage = dlg.m_nLohn;
        ClickItem(dlg.m_hWnd, IDCANCEL);
    });
    view.SendMessage(WM_COMMAND, 32783);
    ExpectNoStepWaiting();
    EXPECT_EQ("Montage", newNote);
    EXPECT_EQ(static_cast<int>(a), newEmployee);
    EXPECT_EQ(1200, newWage);
    EXPECT_EQ(1, view.m_list.GetItemCount());

    // A copy that is gone meanwhile is forgotten without a dialog.
    CZeitItem gone;
    ASSERT_TRUE(gone.LoadById(original));
    ASSERT_TRUE(gone.Delete());
    view.SendMessage(WM_COMMAND, 32906);
    EXPECT_EQ(0, g_nCopiedZeitItem);
    EXPECT_EQ(1, view.m_list.GetItemCount());
}

TEST_F(ReportViews, AFailedDeleteIsReportedAndTheRowStays)
{
    const DWORD a = Employee("7", "Hans Müller", MA_HERR);
    Entry(a, CDate(5, 12, 2011), CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 0), 1000);
    SetPeriod(CDate(1, 12, 2011), CDate(31, 12, 2011));
    CJournalDlg& view = Open<CJournalDlg>();
    view.m_list.SelectItem(0);
    // The hook lets an operation go on when it returns true. Refusing the writes alone means the
    // entry can still be read, so it is the deletion itself that fails. It is removed right after
    // the command, before the store is looked at.
    CVarBase::SetIoHook([](VarIo io, ULONGLONG, UINT) { return io != VAR_IO_WRITE; });
    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, 32791);
    CVarBase::SetIoHook(nullptr);
    EXPECT_EQ(1, view.m_list.GetItemCount());
    // Four hours at 10,00 EUR: the sum must stay as well as the row, so the view may not take the
    // entry out before the store has confirmed it.
    EXPECT_EQ("40,00 EUR", std::string(view.m_pFooter->GetColumnText(7)));
    bool reported = false;
    for (const UiCall& call : GetRecordingUiServices().TakeCalls())
        if (std::string(call.text).find("konnte nicht gel") != std::string::npos) reported = true;
    EXPECT_TRUE(reported);
    CZeitItem e;
    EXPECT_TRUE(e.GetNext());
    // GetNext has found an entry and stands in the middle of its walk through the file. The walk
    // is run to its end here so that it is not left halfway.
    e.SkipToEnd();
    e.GetNext();
}

// Checks first the cell texts and sort types on a record that is never stored, then the list on
// five stored employees, and last that the sort field survives closing and reopening the view.
TEST_F(ReportViews, EmployeeListFieldsAndKeptSortField)
{
    CMitarbeiter m;
    m.m_strFields[MA_NUMBER] = "12";
    m.m_strFields[MA_NAME] = "Hans Müller";
    m.m_strFields[MA_CITY] = "Bonn";
    m.m_strFields[MA_EXTRA2] = "Lager";
    m.m_dateBirthday = CDate(3, 4, 1970);
    m.m_nWage = 1250;
    m.m_strCardNumber = "0042";
    struct FieldCase
    {
        int field;
        std::string cell;
        int sortType;
    } cases[] = {
        {0, "12", kColNumber},         {1, "Müller, Hans", kColText}, {2, "Hans Müller", kColText},
        {4, "Bonn", kColText},         {9, std::string(CDate(3, 4, 1970).Format()), kColDate},
        {11, "Lager", kColText},       {13, "", kColNumber},          {14, "0042", kColNumber},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.cell, std::string(EmployeeListCell(m, c.field)));
        EXPECT_EQ(c.sortType, GetEmployeeListField(c.field).sortType);
    }
    // The rate of 12,50 was there all along; until this flag is set, field 13 gives an empty cell.
    // The case table above expects exactly that.
    m.m_bWage = TRUE;
    EXPECT_EQ("12,50 EUR", std::string(EmployeeListCell(m, 13)));

    Employee("3", "Eva Schmidt", MA_FRAU);
    Employee("1", "Jan Berg", MA_HERR);
    Employee("2", "Ute Lang", MA_FRAU);
    Employee("10", "Kraus GmbH", MA_NONE);
    Employee("5", "Olaf Adam", MA_HERR);
    CListenDlg& view = Open<CListenDlg>();
    const Cells titles = {"Nr.", "Name,Vorname", "Strasse", "Stadt", "Telefon", "E-Mail", "Ausweis"};
    Cells shown;
    for (int c = 0; c < view.m_list.GetColumnCount(); ++c) shown.push_back(std::string(view.m_list.GetColumnTitle(c)));
    EXPECT_EQ(titles, shown);
    EXPECT_EQ("Adam, Olaf", std::string(view.m_list.GetCellText(0, 1)));  // by the name
    Save("report_employee_list_view.png");
    // The list starts sorted by name, with Adam first. This changes the sort to the number, and
    // the setting is read once the view is gone: 0 is the field of "Nr.", while the default of -1
    // would show that nothing had been stored.
    view.m_list.SortByColumn(0, nullptr);  // a click on "Nr."
    m_frame->DestroyWindow();
    m_frame = nullptr;
    EXPECT_EQ(0, CGlobalDaten().GetInt("MitarbeiterListenSort", -1));

    // Both name fields hidden: "Name,Vorname" still shows.
    CGlobalDaten settings;
    // Field 2, the name written first name first, is missing from the default titles above, so
    // hiding field 1 as well would leave a list without names. The view falls back to
    // "Name,Vorname".
    SetMitarbeiterListenFeld(settings, 1, 0);
    CListenDlg& again = Open<CListenDlg>();
    EXPECT_EQ("Name,Vorname", std::string(again.m_list.GetColumnTitle(1)));
    // Numbers sort as numbers: 10 after 5.
    EXPECT_EQ("10", std::string(again.m_list.GetCellText(4, 0)));
}

TEST_F(ReportViews, StatisticsRoundEachMonthAndCountEntriesInTheirStartMonth)
{
    const DWORD a = Employee("1", "Hans Müller", MA_HERR);
    Entry(a, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 30), 1999);   // 30 min: 0 h
    Entry(a, CDate(5, 4, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 31));         // 31 min: 1 h
    Entry(a, CDate(5, 5, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 31), 6000);   // 31 min: 1 h
    // The whole eight hours, 480 minutes, go to December 2012, although four of them fall into the
    // new year. The entry below, of 2 January 2013, must not turn up in January of 2012, hence the
    // check for 0 minutes there.
    Entry(a, CDate(31, 12, 2012), CTimeOfDay(20, 0), CDate(1, 1, 2013), CTimeOfDay(4, 0));  // December
    Entry(a, CDate(2, 1, 2013), CTimeOfDay(8, 0), CDate(), CTimeOfDay(16, 0));               // next year
    const YearStatistics sums = ComputeYearStatistics(2012, 100);
    EXPECT_EQ(30, sums.minutes[2]);
    EXPECT_EQ(480, sums.minutes[11]);
    EXPECT_EQ(0, sums.minutes[0]);
    // Half an hour at 19,99 EUR is 999.5 cents, and the half cent is cut off.
    EXPECT_EQ(999, sums.cents[2]);
    EXPECT_EQ(0, StatisticsHours(30));
    EXPECT_EQ(1, StatisticsHours(31));

    g_nStatisticsYear = 2012;
    g_nStatisticsMode = 0;
    CStatistikDlg& view = Open<CStatistikDlg>();
    // Each month is rounded to hours before the months are added up, so the total agrees with the
    // bars that are shown.
    EXPECT_EQ(10, view.m_nTotalHours);  // 0 + 1 + 1 + 8
    EXPECT_EQ("<b>Gesamt: 10 Stunde(n)", std::string(TextOf(view.GetDlgItem(1022)->m_hWnd)));
    EXPECT_EQ(kStatBars, view.m_chart.GetChartType());  // the months as bars, not as a line
    EXPECT_EQ(view.m_boxColor, view.m_chart.m_backColor);
    Save("report_statistics_view.png");
    view.SetMode(1);
    // May has 31 minutes at 60,00 EUR, which is exactly 31 EUR; April has no wage. The cents are
    // dropped month by month, as the 9 for March shows.
    EXPECT_EQ(40, view.m_nTotalMoney);  // 9 in March (999 cents cut), 31 in May
    EXPECT_NE(std::string::npos, std::string(TextOf(view.GetDlgItem(1013)->m_hWnd)).find("Monatlicher Gesamtlohn (EUR)"));
    EXPECT_EQ("<r>Alle Statistik-Angaben in EUR", std::string(TextOf(view.GetDlgItem(1005)->m_hWnd)));
    {
        // The note stands at the right of its box.
        PumpPending();
        const QImage image = Render(view.m_hWnd);
        CRect note;
        view.GetDlgItem(1005)->GetWindowRect(&note);
        // The picture is of the view, so the note's rectangle must be turned from screen into
        // client coordinates before it can be used to look up pixels.
        view.ScreenToClient(&note);
        // Counts the dark pixels, those of the text, in a strip of the note's box. None in the
        // left third and some in the right third means that the "<r>" at the head of the text was
        // taken as right alignment.
        const auto dark = [&image, &note](int from, int to) {
            int n = 0;
            for (int y = note.top; y < note.bottom; ++y)
                for (int x = from; x < to; ++x)
                    if (qGray(image.pixel(x, y)) < 100) ++n;
            return n;
        };
        EXPECT_EQ(0, dark(note.left, note.left + note.Width() / 3));
        EXPECT_GT(dark(note.right - note.Width() / 3, note.right), 0);
    }
    // The chart prints at once, with the mode's title.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statistik.pdf"));
    ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
    view.SendMessage(WM_COMMAND, 32800);
    ::unsetenv("QUENDAL_PRINT_TO_PDF");
    const QString printed = pdffiles::PageText(file, 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("Gesamtlohn in EUR"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("2012"))) << printed.toStdString();
    // 2099 is the last year the spin reaches: the step forward leaves it there, and the step back
    // gives 2098.
    g_nStatisticsYear = 2099;
    Spin(-1);
    EXPECT_EQ(2099, g_nStatisticsYear);
    Spin(1);
    EXPECT_EQ(2098, g_nStatisticsYear);
    g_nStatisticsMode = 0;
    g_nStatisticsYear = 2012;
}

// The views read the file in one walk: entries and absences that lie before their employee (an
// employee whose record grew moved behind them) count as any others, those of an employee outside
// the group do not, wherever they lie.
TEST_F(ReportViews, RecordsBeforeTheirEmployeeInTheFileCountAsAnyOther)
{
    const DWORD a = Employee("1", "Hans Müller", MA_HERR);
    const DWORD b = Employee("2", "Eva Schmidt", MA_FRAU);
    Entry(b, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0), 1200);
    Entry(a, CDate(6, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(10, 0), 1200);
    Absence(a, CDate(12, 3, 2012), CDate(13, 3, 2012), CUrlaubItem::KIND_VACATION);
    for (DWORD id : {a, b}) {
        CMitarbeiter m;
        ASSERT_TRUE(m.LoadById(id));
        // The first employee alone is in group 3. The second has an entry of the same month with
        // the same rate, so any figure that takes it in by mistake comes out too high.
        m.m_bGroups[3] = id == a;
        const UINT before = m.GetFirstBlock();
        // Six hundred characters no longer fit the place the record had, so Update moves it
        // further back. The entries stored above then lie before their employee, and the check on
        // the first block makes sure that this case has really come about.
        m.m_strFields[MA_MEMO] = CString('m', 600);
        ASSERT_TRUE(m.Update());
        ASSERT_GT(m.GetFirstBlock(), before + 3);  // behind the entries
    }
    Entry(a, CDate(7, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 30), 1200);  // behind it
    Entry(a, CDate(7, 4, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(8, 30));        // another month
    SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));

    const std::vector<MonthListRow> rows = ComputeMonthList(GetViewPeriod(), 3);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(a, rows[0].id);
    // Two hours and half an hour make 150 minutes, and at 12,00 EUR 3000 cents; the entry of April
    // is left out. Vacation is held in tenths of a day, so 20 stands for the two days of 12 and 13
    // March.
    EXPECT_EQ(150, rows[0].minutes);
    EXPECT_EQ(3000, rows[0].cents);
    EXPECT_EQ(20, rows[0].vacation);
    const YearStatistics sums = ComputeYearStatistics(2012, 3);
    EXPECT_EQ(150, sums.minutes[2]);
    EXPECT_EQ(30, sums.minutes[3]);
    EXPECT_EQ(3000, sums.cents[2]);

    g_nJournalGroup = 3;
    CJournalDlg& view = Open<CJournalDlg>();
    // The view has already read its group while opening, so the global can be put back at once and
    // stays right for later tests even if an assertion below ends this one.
    g_nJournalGroup = 100;
    ASSERT_EQ(2, view.m_list.GetItemCount());
    for (int row = 0; row < 2; ++row) EXPECT_EQ("Müller, Hans", Row(view.m_list, row)[1]) << row;
    EXPECT_EQ("08:00 - 10:00", Row(view.m_list, 0)[3]);
    EXPECT_EQ("08:00 - 08:30", Row(view.m_list, 1)[3]);
}

// Each view is asked for its CSV file, and both the name it proposes and the bytes it writes are
// compared. The recorded call tells the proposal, while the queued answer decides where the file
// goes.
TEST_F(ReportViews, CsvFilesOfTheJournalTheMonthlyListAndTheEmployeeList)
{
    const DWORD a = Employee("7", "Hans M\xFCller", MA_HERR);
    // The note contains the separator itself. It stays one field because every value is written in
    // quotes.
    Entry(a, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 30), 1000, 0, "Lager; Hof");
    SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));
    {
        CJournalDlg& journal = Open<CJournalDlg>();
        GetRecordingUiServices().QueueAnswer(TRUE, DataPath("liste.csv").c_str());
        journal.SendMessage(WM_COMMAND, 32845);
        const auto calls = GetRecordingUiServices().TakeCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(CString("liste.csv"), calls[0].path);
        const std::string day = std::string(CDate(5, 3, 2012).Format());
        EXPECT_EQ("\"Nummer\";\"Mitarbeiter\";\"Datum\";\"Uhrzeit\";\"Stunden\";\"Pause\";\"Lohn/h\";\"Gesamt\";"
                  "\"Notiz\"\r\n\"7\";\"M\xFCller, Hans\";\"" + day + "\";\"08:00 - 09:30\";\"1:30\";\"\";\"10,00\";"
                  "\"15,00 EUR\";\"Lager; Hof\"\r\n",
                  ReadData("liste.csv"));
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
    // The monthly list proposes its name in the language, through the language file.
    CMonatDlg& monthly = Open<CMonatDlg>();
    ASSERT_TRUE(GetLanguageTable().Load(QUENDAL_RUN_DIR "/lang_quendal.ini"));
    CurrentLanguage(2);
    // FALSE stands for a file dialog that was cancelled. It still records the proposed name, here
    // "times.csv", and writes nothing, so the second command can follow with the German name and a
    // path.
    GetRecordingUiServices().QueueAnswer(FALSE);
    monthly.SendMessage(WM_COMMAND, 32845);
    CurrentLanguage(0);
    GetLanguageTable().Clear();
    GetRecordingUiServices().QueueAnswer(TRUE, DataPath("monat.csv").c_str());
    monthly.SendMessage(WM_COMMAND, 32845);
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(CString("times.csv"), calls[0].path);
    EXPECT_EQ(CString("arbeitszeiten.csv"), calls[1].path);
    // Six columns and not eight, since this test leaves the column settings at their defaults. The
    // file follows the columns shown, so the working days and the hourly wage are missing from it
    // too.
    EXPECT_EQ("\"Nummer\";\"Mitarbeiter\";\"Urlaub\";\"Fehltage\";\"Stunden\";\"Gesamt\"\r\n"
              "\"7\";\"M\xFCller, Hans\";\"\";\"\";\"1:30\";\"15,00 EUR\"\r\n",
              ReadData("monat.csv"));
    m_frame->DestroyWindow();
    m_frame = nullptr;

    // The employee list proposes "mitarbeiter.csv" and writes its shown fields.
    CListenDlg& list = Open<CListenDlg>();
    GetRecordingUiServices().QueueAnswer(TRUE, DataPath("mitarbeiter.csv").c_str());
    list.SendMessage(WM_COMMAND, 32845);
    const auto listCalls = GetRecordingUiServices().TakeCalls();
    ASSERT_FALSE(listCalls.empty());
    EXPECT_EQ(CString("mitarbeiter.csv"), listCalls[0].path);
    EXPECT_EQ("\"Nr.\";\"Name,Vorname\";\"Strasse\";\"Stadt\";\"Telefon\";\"E-Mail\";\"Ausweis\"\r\n"
              "\"7\";\"M\xFCller, Hans\";\"\";\"\";\"\";\"\";\"\"\r\n",
              ReadData("mitarbeiter.csv"));
}

// New goes through the employee sheet with the configured yearly vacation; edit and delete
// follow what the store holds.
TEST_F(ReportViews, EmployeeListCreatesEditsAndDeletesEmployees)
{
    // A value chosen for this test, so that the 27 found later in the new employee's entitlement
    // can only have come from the setting.
    CGlobalDaten().SetInt("Jahresurlaub", 27);
    const DWORD berg = Employee("1", "Jan Berg", MA_HERR);
    const DWORD lang = Employee("2", "Ute Lang", MA_FRAU);
    Entry(berg, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(9, 0));
    Absence(berg, CDate(6, 3, 2012), CDate(6, 3, 2012), CUrlaubItem::KIND_VACATION);
    CListenDlg& view = Open<CListenDlg>();
    LaterOn<CBgPropertySheet>("the employee sheet", [](CBgPropertySheet& sheet) {
        ::SetWindowText(::GetDlgItem(sheet.GetPage(0)->m_hWnd, 1010), "9");
        ::SetWindowText(::GetDlgItem(sheet.GetPage(0)->m_hWnd, 1004), "Olaf Neu");
        sheet.PressButton(PSBTN_OK);
    });
    view.SendMessage(WM_COMMAND, 32773);
    ExpectNoStepWaiting();
    ASSERT_EQ(3, view.m_list.GetItemCount());
    // The search for a selected row starts behind the given index, so -1 begins at the first row.
    // The new employee is expected to be selected after the sheet closes, which is how the test
    // finds its record id.
    int selected = -1;
    selected = view.m_list.GetNextSelectedItem(&selected);
    ASSERT_GE(selected, 0);
    EXPECT_EQ("Neu, Olaf", std::string(view.m_list.GetCellText(selected, 1)));
    CMitarbeiter created;
    ASSERT_TRUE(created.LoadById(static_cast<DWORD>(view.m_list.GetItemData(selected))));
    ASSERT_EQ(1, created.m_aEntitlement.GetSize());
    EXPECT_EQ(27u, created.m_aEntitlement[0]);

    // Edited while another station deleted the employee: the sheet says so, and the row goes.
    view.m_list.SelectItem(view.m_list.FindItemData(lang));
    LaterOn<CBgPropertySheet>("the employee sheet", [&](CBgPropertySheet& sheet) {
        CMitarbeiter gone;
        // Runs while the sheet is open, after it has loaded the employee, so pressing OK tries to
        // save a record that no longer exists.
        ASSERT_TRUE(gone.LoadById(lang) && gone.Delete());
        sheet.PressButton(PSBTN_OK);
    });
    GetRecordingUiServices().ClearCalls();
    view.SendMessage(WM_COMMAND, 32785);
    ExpectNoStepWaiting();
    EXPECT_EQ(-1, view.m_list.FindItemData(lang));
    bool told = false;
    for (const UiCall& c : GetRecordingUiServices().TakeCalls()) told = told || c.text.Find("gel\xF6scht") >= 0;
    EXPECT_TRUE(told);

    // Delete takes the entries and absences with the employee.
    view.m_list.SelectItem(view.m_list.FindItemData(berg));
    GetRecordingUiServices().QueueAnswer(IDOK);
    view.SendMessage(WM_COMMAND, 32787);
    EXPECT_EQ(-1, view.m_list.FindItemData(berg));
    // Berg's entry and absence were the only ones stored, so an empty walk over either kind shows
    // that they were deleted with the employee.
    CZeitItem entry;
    EXPECT_FALSE(entry.GetNext());
    CUrlaubItem absence;
    EXPECT_FALSE(absence.GetNext());
}

// Each view as the user sees it on the five employees of the March fixture.
TEST_F(ReportViews, EveryViewShowsTheFiveEmployees)
{
    // The fixture is thickened with two entries on every weekday, so that the pictures show lists
    // with enough rows to be judged.
    MarchFixture();
    for (int d = 1; d <= 30; ++d) {
        const CDate day(d, 3, 2012);
        if (day.GetDayOfWeek() >= 5) continue;
        Entry(m_noWage, day, CTimeOfDay(7, 30), CDate(), CTimeOfDay(16, 0), 0, 30, "Montage");
        Entry(m_idle, day, CTimeOfDay(9, 0), CDate(), CTimeOfDay(13, 15), 1850, 0, "Buchhaltung");
    }
    g_nStatisticsYear = 2012;
    {
        CJournalDlg& journal = Open<CJournalDlg>();
        // The first two are the entries of the first employee, the one is the 7 March entry of the
        // second, whose April entry lies outside. 1 to 30 March has 22 weekdays with two new
        // entries each, so 3 + 44 = 47 rows.
        EXPECT_EQ(2 + 1 + 2 * 22, journal.m_list.GetItemCount());
        Save("report_journal_five.png");
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
    {
        CStatistikDlg& statistics = Open<CStatistikDlg>();
        statistics.SetMode(1);
        EXPECT_GT(statistics.m_nTotalMoney, 0);
        Save("report_statistics_five.png");
        statistics.SetMode(0);
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
    CListenDlg& list = Open<CListenDlg>();
    EXPECT_EQ(5, list.m_list.GetItemCount());
    Save("report_employee_list_five.png");
}

// "Alle Gruppen" carries picture 6 of the list pictures, the persons that also stand for an
// employee without salutation and for the default group, in the group combo of every view that
// has one; the library's own strip holds a printer at that place.
TEST_F(ReportViews, AllGroupsShowsThePersonsPictureInEveryGroupCombo)
{
    Employee("1", "Hans Müller", MA_HERR);
    // Each view keeps its group in a global of its own, so all five are set before the first view
    // is opened.
    g_nListGroup = g_nJournalGroup = g_nMonthGroup = g_nStatisticsGroup = g_nPlannerGroup = kAllGroups;
    // Counts the pixels of exactly one colour in the left 24 pixels of the combo, where the
    // picture stands. More than ten are asked for in each of the two body colours, so a stray
    // pixel or a picture with just one of them does not pass.
    const auto personPixels = [this](QRgb body) {
        PumpPending();
        const QImage image = Render(m_view->m_hWnd);
        CRect combo;
        m_view->GetDlgItem(IDC_VIEW_GROUP)->GetWindowRect(&combo);
        m_view->ScreenToClient(&combo);
        int count = 0;
        for (int y = combo.top; y < combo.bottom; ++y)
            for (int x = combo.left; x < combo.left + 24; ++x)
                if (image.pixel(x, y) == body) ++count;
        return count;
    };
    const QRgb green = qRgb(40, 150, 60), blue = qRgb(30, 90, 200);
    const auto check = [&](const char* name) {
        // The window is looked up in the permanent map so that the combo object the view created
        // itself comes back. A temporary wrapper would fail the cast and end the check.
        auto* combo = dynamic_cast<CBitmapCombo*>(
            CWnd::FromHandlePermanent(m_view->GetDlgItem(IDC_VIEW_GROUP)->m_hWnd));
        ASSERT_NE(nullptr, combo) << name;
        EXPECT_EQ(kAllGroups, combo->GetItemValue(combo->GetCurSel())) << name;
        EXPECT_GT(personPixels(green), 10) << name;
        EXPECT_GT(personPixels(blue), 10) << name;
        m_frame->DestroyWindow();
        m_frame = nullptr;
    };
    Open<CListenDlg>();
    check("employee list");
    Open<CJournalDlg>();
    check("journal");
    Open<CMonatDlg>();
    check("monthly list");
    Open<CStatistikDlg>();
    check("statistics");
    Open<CPlanungDlg>();
    check("planner");
}

// The sum strips under the journal and the monthly list: white, black text, the sum-row look,
// no separators between their cells although the lists have grid lines.
TEST_F(ReportViews, TheFootersHaveTheSumRowLookWithoutSeparators)
{
    // The footer is a child of the view, so the frame is destroyed only after the last look at it.
    // As each check closes its view, the next Open finds m_frame free.
    const auto check = [this](CColumnWnd* footer, const char* name) {
        ASSERT_NE(nullptr, footer) << name;
        EXPECT_FALSE(footer->m_bSeparators) << name;
        EXPECT_TRUE(footer->m_bFooterStyle) << name;
        EXPECT_EQ(0xFFFFFFu, footer->m_backColor) << name;
        EXPECT_EQ(0u, footer->m_textColor) << name;
        m_frame->DestroyWindow();
        m_frame = nullptr;
    };
    check(Open<CJournalDlg>().m_pFooter, "journal");
    check(Open<CMonatDlg>().m_pFooter, "monthly list");
}

// The header link of the statistics and of the planner posts the year command: its dialog runs
// after the click has returned, a year button takes its year (title and figures follow), Cancel
// keeps the year.
TEST_F(ReportViews, TheHeaderLinkOpensTheYearChoiceAfterTheClick)
{
    struct Case
    {
        const char* name;
        int* year;
        std::function<void()> open;
    };
    // The view type is a template argument and cannot be kept in a table, so each case wraps its
    // Open in a function.
    const Case cases[] = {
        {"statistics", &g_nStatisticsYear, [this] { Open<CStatistikDlg>(); }},
        {"planner", &g_nPlannerYear, [this] { Open<CPlanungDlg>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.year = 2012;
        c.open();
        // The first round takes 2013 by its button, the second cancels with 2013 already set. Both
        // can therefore expect the same year, and a Cancel that went back to 2012 or on to another
        // year would fail.
        for (const int button : {1089, IDCANCEL}) {
            bool returned = false, openedAfter = false;
            LaterOn<CJahrAuswahlDlg>("the year choice", [&](CJahrAuswahlDlg& dlg) {
                // Copies whether the click had already returned at the moment the dialog was up.
                // Had the dialog run inside SendMessage, the flag would still be false here and
                // the check below would fail.
                openedAfter = returned;
                ClickItem(dlg.m_hWnd, button);
            });
            CWnd* link = m_view->GetDlgItem(IDC_VIEW_LINK);
            m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEW_LINK, BN_CLICKED),
                                reinterpret_cast<LPARAM>(link->m_hWnd));
            returned = true;
            EXPECT_TRUE(PumpUntil([] { return WaitingSteps().empty(); }));
            PumpPending();
            EXPECT_TRUE(openedAfter);
            EXPECT_EQ(2013, *c.year);
            EXPECT_NE(std::string::npos, std::string(TextOf(link->m_hWnd)).find("2013"));
        }
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

// The report views as the running program shows them, reached by their commands in the main
// window on the March fixture.
TEST_F(ReportViews, EveryReportViewInTheRunningMainWindow)
{
    MarchFixture();
    // The years are set before the main window starts, so that statistics and planner open on the
    // year of the fixture and not on the current one.
    g_nStatisticsYear = 2012;
    g_nPlannerYear = 2012;
    ASSERT_TRUE(StartMainWindow(theTestApp()));
    PumpPending();
    auto* frame = dynamic_cast<CMainFrame*>(theTestApp().m_pMainWnd);
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1000, 600);
    struct Case
    {
        UINT command;
        int view;
        const char* png;
    };
    const Case cases[] = {
        {32809, kListView, "report_main_list.png"},
        {32884, kJournalView, "report_main_journal.png"},
        {32853, kMonthView, "report_main_monthly.png"},
        {32777, kStatisticsView, "report_main_statistics.png"},
        {32823, kPlannerView, "report_main_planner.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        // The views are reached by their menu commands and not built by hand, so the main window
        // replaces its child each time. The view pointer must be fetched anew after every command.
        frame->SendMessage(WM_COMMAND, c.command);
        PumpPending();
        EXPECT_EQ(c.view, frame->m_nCurrentView);
        CMainChildDlg* view = frame->m_pChildFrame->m_pView;
        ASSERT_NE(nullptr, view);
        EXPECT_NE(nullptr, view->GetDlgItem(IDC_VIEW_GROUP));
        EXPECT_TRUE(Render(frame->m_hWnd).save(QDir::current().filePath(QString::fromLatin1(c.png))));
    }
    // The test's own frame is not used here, so the main window has to be ended by hand. Its
    // remaining messages are worked off before the quit state is cleared; a quit left behind could
    // end the message loop of a later test.
    frame->DestroyWindow();
    theTestApp().Reset();
    PumpPending();
    platform::ui::ClearQuit();
}

// The group chosen in the combo narrows every view to its members and is kept for the run;
// "Alle Gruppen" brings everybody back.
TEST_F(ReportViews, TheGroupComboNarrowsEveryViewToItsMembers)
{
    CGruppen& groups = *GetMitarbeitergruppen();
    // The groups are shared by the whole process, so name and symbol of the one changed here are
    // noted and written back at the end.
    const CString oldName = groups.m_strName[3];
    const int oldSymbol = groups.m_nSymbol[3];
    groups.m_strName[3] = "Lager";
    groups.m_nSymbol[3] = 8;
    const auto member = [](LPCTSTR number, LPCTSTR name, BOOL inGroup) {
        CMitarbeiter m;
        m.m_strFields[MA_NUMBER] = number;
        m.m_strFields[MA_NAME] = name;
        m.m_bGroups[3] = inGroup;
        EXPECT_TRUE(m.Insert());
        return m.GetRecordId();
    };
    const DWORD in = member("1", "Hans Müller", TRUE);
    const DWORD out = member("2", "Eva Schmidt", FALSE);
    Entry(in, CDate(5, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(10, 0));
    Entry(out, CDate(6, 3, 2012), CTimeOfDay(8, 0), CDate(), CTimeOfDay(12, 0));
    SetPeriod(CDate(1, 3, 2012), CDate(31, 3, 2012));
    g_nStatisticsYear = 2012;
    g_nStatisticsMode = 0;
    g_nListGroup = g_nJournalGroup = g_nMonthGroup = g_nStatisticsGroup = kAllGroups;
    // Choosing an item from code does not tell the view, so the selection message that a user's
    // choice would cause is sent separately. The item is found by its value, since its place in
    // the list depends on which groups exist.
    const auto choose = [this](int value) {
        CWnd* item = m_view->GetDlgItem(IDC_VIEW_GROUP);
        auto* combo = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(item->m_hWnd));
        for (int i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemValue(i) == value) combo->SetCurSel(i);
        m_view->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_VIEW_GROUP, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(combo->m_hWnd));
    };
    // What a view shows: its rows, or the statistics' hours.
    const auto shown = [this]() -> int {
        if (auto* statistics = dynamic_cast<CStatistikDlg*>(m_view))
            return static_cast<int>(statistics->m_nTotalHours);
        CWnd* list = m_view->GetDlgItem(IDC_VIEW_LIST);
        return static_cast<int>(list->SendMessage(LVM_GETITEMCOUNT));
    };
    struct Case
    {
        const char* name;
        int* group;
        std::function<void()> open;
        int all, members;
    };
    const Case cases[] = {
        {"employee list", &g_nListGroup, [this] { Open<CListenDlg>(); }, 2, 1},
        {"journal", &g_nJournalGroup, [this] { Open<CJournalDlg>(); }, 2, 1},
        {"monthly list", &g_nMonthGroup, [this] { Open<CMonatDlg>(); }, 2, 1},
        {"statistics", &g_nStatisticsGroup, [this] { Open<CStatistikDlg>(); }, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(c.all, shown());
        choose(3);
        EXPECT_EQ(3, *c.group);
        EXPECT_EQ(c.members, shown());
        m_frame->DestroyWindow();
        m_frame = nullptr;
        // Opened again without a choice, the view must still be narrowed, which shows that the
        // group lives in the global and not in the closed window.
        c.open();  // the group is kept when the view comes again
        EXPECT_EQ(c.members, shown());
        choose(kAllGroups);
        EXPECT_EQ(c.all, shown());
        // Typed by its first letter, the group is applied as well as shown.
        CWnd* combo = m_view->GetDlgItem(IDC_VIEW_GROUP);
        // The combo stands on "Alle Gruppen" at this point, so "L" has to move it to "Lager". No
        // selection message is sent by hand this time; the key alone must lead to the narrowed
        // view.
        combo->SendMessage(WM_KEYDOWN, 'L', 1);
        EXPECT_EQ(3, *c.group);
        EXPECT_EQ(c.members, shown());
        m_frame->DestroyWindow();
        m_frame = nullptr;
        *c.group = kAllGroups;
    }
    groups.m_strName[3] = oldName;
    groups.m_nSymbol[3] = oldSymbol;
}

// What each view enables without a selection, with one, and (the journal's paste) with a copy.
TEST_F(ReportViews, CommandsFollowTheSelectionAndTheCopy)
{
    MarchFixture();
    g_nCopiedZeitItem = 0;
    // Asks the view the way the menu and toolbar do, through the update handler of the command.
    // The expectation inside makes a command without any handler a failure, so it cannot pass by
    // its default state.
    const auto enabled = [this](UINT id) {
        CTestCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
        return ui.m_bEnabled;
    };
    struct Case
    {
        const char* name;
        std::function<CNewListCtrl2&()> open;
        std::vector<UINT> always, selection;
    };
    const Case cases[] = {
        {"employee list",
         [this]() -> CNewListCtrl2& { return Open<CListenDlg>().m_list; },
         {32773, 32813, 32800, 32845, 32798},
         {32785, 32787, 32829}},
        {"journal",
         [this]() -> CNewListCtrl2& { return Open<CJournalDlg>().m_list; },
         {32783, 32813, 32855, 32800, 32845, 32798},
         {32789, 32791, 32905, 32785, 32829}},
        {"monthly list",
         [this]() -> CNewListCtrl2& { return Open<CMonatDlg>().m_list; },
         {32813, 32855, 32800, 32845, 32798},
         {32829, 32785}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewListCtrl2& list = c.open();
        ASSERT_GT(list.GetItemCount(), 0);
        for (UINT id : c.always) EXPECT_TRUE(enabled(id)) << id;
        for (UINT id : c.selection) EXPECT_FALSE(enabled(id)) << id;
        // The TRUE is what selects the row here; the same commands that were off a moment ago must
        // now be on.
        list.EnsureItemVisible(0, TRUE);
        for (UINT id : c.selection) EXPECT_TRUE(enabled(id)) << id;
        if (std::string(c.name) == "journal") {
            // A row is selected at this point and paste is still off, since it depends on a copied
            // entry and not on the selection. The copy is cleared again afterwards so that it does
            // not carry over into other tests.
            EXPECT_FALSE(enabled(32906));
            m_view->SendMessage(WM_COMMAND, 32905);  // copy
            EXPECT_NE(0, g_nCopiedZeitItem);
            EXPECT_TRUE(enabled(32906));
            g_nCopiedZeitItem = 0;
        }
        m_frame->DestroyWindow();
        m_frame = nullptr;
    }
}

}  // namespace

// The period spin steps a month or a year back and forth across the turn of the year.
TEST(ViewPeriodStep, MonthsAndYearsAcrossTheTurnOfTheYear)
{
    // Calls the stepping function directly, without a view. A positive step goes back in time, as
    // with the spin, and the end is set anew each time to the last day of the month or year
    // reached.
    CPeriod p;
    p.m_start = CDate(1, 1, 2012);
    p.SetEnd(CDate(31, 1, 2012));
    StepViewPeriod(p, 1);  // back
    EXPECT_EQ(p.m_start.Format(), CDate(1, 12, 2011).Format());
    EXPECT_EQ(p.m_end.Format(), CDate(31, 12, 2011).Format());
    StepViewPeriod(p, -1);  // forward
    EXPECT_EQ(p.m_start.Format(), CDate(1, 1, 2012).Format());
    EXPECT_EQ(p.m_end.Format(), CDate(31, 1, 2012).Format());
    // The period now runs from 1 January to 31 December, and that alone turns the step from a
    // month into a year: the same step of 1 that led to December before now leads to the whole of
    // 2011.
    p.SetEnd(CDate(31, 12, 2012));  // a whole year steps by years
    StepViewPeriod(p, 1);
    EXPECT_EQ(p.m_start.Format(), CDate(1, 1, 2011).Format());
    EXPECT_EQ(p.m_end.Format(), CDate(31, 12, 2011).Format());
}
