// The calendar and period dialogs over their templates: the period's fields under every date
// format, the calendar buttons that open the calendar from inside the period dialog, the month
// pop-up, the calendar closing on a click, and the front functions PickDate and CPeriod::Edit.
#include "controls/calendar/CalendarIds.h"
#include "controls/calendar/KalenderDlg.h"
#include "controls/launchers/Launchers.h"
#include "core/lang/Language.h"
#include "core/values/Period.h"
#include "platform/ui/controls/MonthCalCtrl.h"
#include "platform/ui/controls/internal/MonthCalLayout.h"
#include "platform/ui/menu/internal/PopupMenu.h"
#include "tests/controls/FixedTodayTest.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Today is 15 March 2012 (a leap year) for every test here.
class CalendarDialogs : public FixedTodayTest
{
};

SYSTEMTIME Day(int day, int month, int year)
{
    SYSTEMTIME st{};
    st.wDay = static_cast<WORD>(day);
    st.wMonth = static_cast<WORD>(month);
    st.wYear = static_cast<WORD>(year);
    return st;
}

// Clicks a day of the calendar dialog's month calendar.
void ClickDay(HWND calendarDlg, int day, int month, int year)
{
    HWND cal = ::GetDlgItem(calendarDlg, kCalendarCtrlId);
    RECT r{};
    ASSERT_TRUE(platform::ui::MonthCalDayRect(cal, Day(day, month, year), &r));
    ClickAt(cal, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

SYSTEMTIME Selection(HWND calendarDlg)
{
    SYSTEMTIME st{};
    ::SendMessage(::GetDlgItem(calendarDlg, kCalendarCtrlId), MCM_GETCURSEL, 0,
                  reinterpret_cast<LPARAM>(&st));
    return st;
}

void SetItem(HWND dlg, int id, const char* text)
{
    ::SetWindowText(::GetDlgItem(dlg, id), text);
}

std::string Str(const CDate& d)
{
    return std::to_string(d.m_nDay) + "." + std::to_string(d.m_nMonth) + "." + std::to_string(d.m_nYear);
}

}  // namespace

TEST_F(CalendarDialogs, PeriodFieldsShowAndReadBackUnderEveryDateFormat)
{
    struct Case
    {
        int format;
        const char* from;   // 5 March 2012 shown
        const char* to;     // 29 February 2012 shown
        const char* typed;  // 1 April 2011 typed into the from field
    };
    const Case cases[] = {
        {0, "05.03.2012", "29.02.2012", "01.04.2011"}, {1, "05-03-2012", "29-02-2012", "01-04-2011"},
        {2, "05/03/2012", "29/02/2012", "01/04/2011"}, {3, "03/05/2012", "02/29/2012", "04/01/2011"},
        {4, "03-05-2012", "02-29-2012", "04-01-2011"}, {5, "2012-03-05", "2012-02-29", "2011-04-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        SetDateFormatIndex(c.format);
        CMyZeitraumDlg dlg;
        dlg.m_dateVon = CDate(5, 3, 2012);
        dlg.m_dateBis = CDate(29, 2, 2012);
        CString shownFrom, shownTo;
        Later([&] {
            HWND d = ActiveDialog();
            shownFrom = ItemText(d, kPeriodFromEditId);
            shownTo = ItemText(d, kPeriodToEditId);
            SetItem(d, kPeriodFromEditId, c.typed);
            SetItem(d, kPeriodToEditId, "");
            ClickItem(d, IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shownFrom, c.from);
        EXPECT_EQ(shownTo, c.to);
        EXPECT_EQ(Str(dlg.m_dateVon), "1.4.2011");
        EXPECT_TRUE(dlg.m_dateBis.IsEmpty());
    }
}

// The constructor's period is this month up to today; unreadable text reads as an empty date.
TEST_F(CalendarDialogs, PeriodStartsOnThisMonthAndUnreadableTextIsEmpty)
{
    CMyZeitraumDlg dlg;
    EXPECT_EQ(Str(dlg.m_dateVon), "1.3.2012");
    EXPECT_EQ(Str(dlg.m_dateBis), "15.3.2012");
    Later([] {
        HWND d = ActiveDialog();
        SetItem(d, kPeriodFromEditId, "gestern");
        PressKey(Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_dateVon.IsEmpty());
    EXPECT_EQ(Str(dlg.m_dateBis), "15.3.2012");
}

// CPeriod::Edit: an emptied start keeps the old start, an emptied end is stored empty; cancel
// changes nothing.
TEST_F(CalendarDialogs, PeriodEditKeepsAnEmptiedStartAndStoresAnEmptiedEnd)
{
    CPeriod period;
    period.m_start = CDate(1, 1, 2012);
    period.m_end = CDate(31, 1, 2012);
    Later([] {
        HWND d = ActiveDialog();
        EXPECT_EQ(ItemText(d, kPeriodFromEditId), "01.01.2012");
        SetItem(d, kPeriodFromEditId, "");
        SetItem(d, kPeriodToEditId, "");
        ClickItem(d, IDOK);
    });
    EXPECT_TRUE(period.Edit(nullptr));
    EXPECT_EQ(Str(period.m_start), "1.1.2012");
    EXPECT_TRUE(period.m_end.IsEmpty());

    period.m_end = CDate(31, 1, 2012);
    Later([] {
        HWND d = ActiveDialog();
        SetItem(d, kPeriodFromEditId, "03.03.2012");
        PressKey(Qt::Key_Escape);
    });
    EXPECT_FALSE(period.Edit(nullptr));
    EXPECT_EQ(Str(period.m_start), "1.1.2012");
    EXPECT_EQ(Str(period.m_end), "31.1.2012");
}

// The calendar opens on its date (today for an empty one) and closes at once on a clicked day.
TEST_F(CalendarDialogs, CalendarOpensOnItsDateAndClosesOnAClickWithThatDay)
{
    CMyKalenderDlg dlg;
    EXPECT_EQ(Str(dlg.m_date), "15.3.2012");
    dlg.m_date = CDate(7, 2, 2012);
    SYSTEMTIME opened{};
    Later([&] {
        HWND d = ActiveDialog();
        opened = Selection(d);
        ClickDay(d, 23, 2, 2012);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.wDay, 7);
    EXPECT_EQ(opened.wMonth, 2);
    EXPECT_EQ(Str(dlg.m_date), "23.2.2012");

    // An empty date opens on today; the arrow keys move the choice without closing it, and
    // Enter takes the day reached.
    CMyKalenderDlg empty;
    empty.m_date = CDate();
    SYSTEMTIME moved{};
    Later([&] {
        HWND d = ActiveDialog();
        opened = Selection(d);
        ::SetFocus(::GetDlgItem(d, kCalendarCtrlId));
        PressKey(Qt::Key_Right);
        // The modal loop turns before the next keys: an arrow that closed the dialog ends it here.
        LaterOn<CMyKalenderDlg>("the calendar after an arrow key", [&](CMyKalenderDlg&) {
            HWND again = ActiveDialog();
            PressKey(Qt::Key_Down);
            PressKey(Qt::Key_Left);
            moved = Selection(again);
            PressKey(Qt::Key_Return);
        });
    });
    EXPECT_EQ(empty.DoModal(), IDOK);
    ExpectNoStepWaiting();
    EXPECT_EQ(opened.wDay, 15);
    EXPECT_EQ(opened.wMonth, 3);
    EXPECT_EQ(moved.wDay, 22);
    EXPECT_EQ(Str(empty.m_date), "22.3.2012");
}

TEST_F(CalendarDialogs, PickDateGivesTheClickedDayAndLeavesTheDateOnCancel)
{
    CDate date;
    Later([] { PressKey(Qt::Key_Escape); });
    EXPECT_FALSE(PickDate(date));
    EXPECT_TRUE(date.IsEmpty());

    date = CDate(10, 1, 2011);
    SYSTEMTIME opened{};
    Later([&] {
        HWND d = ActiveDialog();
        opened = Selection(d);
        ClickDay(d, 12, 1, 2011);
    });
    EXPECT_TRUE(PickDate(date));
    EXPECT_EQ(opened.wDay, 10);
    EXPECT_EQ(opened.wYear, 2011);
    EXPECT_EQ(Str(date), "12.1.2011");
}

// A calendar button runs the calendar dialog from inside the period dialog's handler; the day
// chosen there lands in its own field only, and the edits made before are kept.
TEST_F(CalendarDialogs, CalendarButtonsFillTheirFieldFromANestedCalendar)
{
    CMyZeitraumDlg dlg;
    HWND period = nullptr;
    SYSTEMTIME opened{};
    Later([&] {
        period = ActiveDialog();
        SetItem(period, kPeriodFromEditId, "02.03.2012");
        SetItem(period, kPeriodToEditId, "05.03.2012");
        Later([&] {
            HWND cal = ActiveDialog();
            EXPECT_NE(cal, period);
            opened = Selection(cal);
            ClickDay(cal, 20, 3, 2012);
        });
        ClickItem(period, kPeriodToButtonId);
        EXPECT_EQ(ItemText(period, kPeriodToEditId), "20.03.2012");
        EXPECT_EQ(ItemText(period, kPeriodFromEditId), "02.03.2012");
        Later([&] { PressKey(Qt::Key_Escape); });  // the calendar of the from field, cancelled
        ClickItem(period, kPeriodFromButtonId);
        EXPECT_EQ(ItemText(period, kPeriodFromEditId), "02.03.2012");
        ClickItem(period, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened.wDay, 5);  // the calendar opens on the field's date
    EXPECT_EQ(Str(dlg.m_dateVon), "2.3.2012");
    EXPECT_EQ(Str(dlg.m_dateBis), "20.3.2012");
}

TEST(CalendarMonthMenu, TwelveMonthsUpToThisOneWithASeparatorAtTheNewYear)
{
    HMENU menu = CMyZeitraumDlg::BuildMonthMenu(CDate(15, 3, 2012));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
            texts.emplace_back("-");
            continue;
        }
        char buffer[64] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
        texts.emplace_back(buffer);
        ids.push_back(::GetMenuItemID(menu, i));
    }
    ::DestroyMenu(menu);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"April 2011", "Mai 2011", "Juni 2011", "Juli 2011", "August 2011",
                                        "September 2011", "Oktober 2011", "November 2011", "Dezember 2011",
                                        "-", "Januar 2012", "Februar 2012", "März 2012"}));
    EXPECT_EQ(ids, std::vector<UINT>(std::begin(kPeriodMonthCommands), std::end(kPeriodMonthCommands)));

    // December: all twelve in one year, no separator.
    menu = CMyZeitraumDlg::BuildMonthMenu(CDate(1, 12, 2011));
    EXPECT_EQ(::GetMenuItemCount(menu), 12);
    ::DestroyMenu(menu);
}

// The pop-up opens under the month button; choosing February 2012 ends the dialog with the whole
// month, the 1st to the 29th.
TEST_F(CalendarDialogs, MonthPopupUnderItsButtonSetsTheWholeChosenMonth)
{
    struct Case
    {
        int item;  // position in the pop-up (the separator is 9)
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{11, "1.2.2012", "29.2.2012"}, Case{12, "1.3.2012", "31.3.2012"},
                          Case{0, "1.4.2011", "30.4.2011"}}) {
        SCOPED_TRACE(c.item);
        CMyZeitraumDlg dlg;
        QPoint menuAt, buttonCorner;
        Later([&] {
            HWND d = ActiveDialog();
            CRect r;
            ::GetWindowRect(::GetDlgItem(d, kPeriodMonthButtonId), &r);
            buttonCorner = QPoint(r.left, r.bottom);
            Later([&] {
                ASSERT_EQ(platform::ui::PopupMenuLevelCount(), 1);
                QWidget* popup = platform::ui::PopupMenuWidget(0);
                menuAt = popup->mapToGlobal(QPoint(0, 0));
                QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                                  platform::ui::PopupMenuItemRect(0, c.item).center());
            });
            ClickItem(d, kPeriodMonthButtonId);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(menuAt, buttonCorner);
        EXPECT_EQ(Str(dlg.m_dateVon), c.from);
        EXPECT_EQ(Str(dlg.m_dateBis), c.to);
    }
}

// A pop-up closed without a choice leaves the dialog open with its fields as they were.
TEST_F(CalendarDialogs, MonthPopupCancelledKeepsTheDialogAndItsFields)
{
    CMyZeitraumDlg dlg;
    dlg.m_dateVon = CDate(3, 1, 2012);
    dlg.m_dateBis = CDate(9, 1, 2012);
    bool stillOpen = false;
    Later([&] {
        HWND d = ActiveDialog();
        Later([] { PressKey(Qt::Key_Escape); });
        ClickItem(d, kPeriodMonthButtonId);
        PumpPending();
        stillOpen = ::IsWindow(d) && ::IsWindowVisible(d);
        EXPECT_EQ(ItemText(d, kPeriodFromEditId), "03.01.2012");
        ClickItem(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Str(dlg.m_dateVon), "3.1.2012");
    EXPECT_EQ(Str(dlg.m_dateBis), "9.1.2012");
}

// Pictures of both dialogs, kept in the build folder.
TEST_F(CalendarDialogs, RendersTheCalendarAndThePeriodDialog)
{
    CMyKalenderDlg calendar;
    ASSERT_TRUE(calendar.Create(kCalendarDialogId));
    const QImage calImage = Render(calendar.m_hWnd);
    EXPECT_TRUE(calImage.save(QDir::current().filePath(QStringLiteral("calendar.png"))));
    CRect calRect, client;
    ::GetWindowRect(::GetDlgItem(calendar.m_hWnd, kCalendarCtrlId), &calRect);
    RECT need{};
    ::SendMessage(::GetDlgItem(calendar.m_hWnd, kCalendarCtrlId), MCM_GETMINREQRECT, 0,
                  reinterpret_cast<LPARAM>(&need));
    EXPECT_GE(calRect.Width(), need.right);  // the template holds the whole month
    EXPECT_GE(calRect.Height(), need.bottom);
    calendar.DestroyWindow();

    CMyZeitraumDlg period;
    period.m_dateVon = CDate(1, 3, 2012);
    period.m_dateBis = CDate(15, 3, 2012);
    ASSERT_TRUE(period.Create(kPeriodDialogId));
    period.UpdateData(FALSE);
    const QImage periodImage = Render(period.m_hWnd);
    EXPECT_TRUE(periodImage.save(QDir::current().filePath(QStringLiteral("period.png"))));
    period.DestroyWindow();
}

// The month calendar draws the month, the weekdays and today's line in the program's language,
// today in the user's date format; German without a table.
TEST_F(CalendarDialogs, TheCalendarSpeaksTheProgramsLanguage)
{
    ASSERT_TRUE(LoadTestLanguageTable("item=M\xE4rz#maart#March#mars#marzo#marzo#marzec\n"
                                      "item=Mo#ma#Mo#Lu#Lu#lu#pn\n"
                                      "item=Di#di#Tu#Ma#Ma#ma#wt\n"
                                      "item=Mi#wo#We#Me#Mi#me#sr\n"
                                      "item=Do#do#Th#Je#Ju#gi#cz\n"
                                      "item=Fr#vr#Fr#Ve#Vi#ve#pt\n"
                                      "item=So#zo#Su#Di#Do#do#nd\n"
                                      "item=Heute: %s#Vandaag: %s#Today: %s#Aujourd'hui : %s#Hoy: %s#Oggi: %s#Dzisiaj: %s\n"));
    InstallMonthCalTexts();
    const SYSTEMTIME today = Day(15, 3, 2012);
    struct Case
    {
        int language, format;
        const char *month, *monday, *sunday, *todayLine, *png;
    };
    const Case cases[] = {
        {0, 0, "M\xE4rz", "Mo", "So", "Heute: 15.03.2012", nullptr},
        {2, 3, "March", "Mo", "Su", "Today: 03/15/2012", "calendar_en.png"},
        {3, 2, "mars", "Lu", "Di", "Aujourd'hui : 15/03/2012", "calendar_fr.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage(c.language);
        SetDateFormatIndex(c.format);
        const MonthCalTexts texts = AfxGetMonthCalTexts(today);
        EXPECT_EQ(texts.months[2], c.month);
        EXPECT_EQ(texts.weekdays[0], c.monday);
        EXPECT_EQ(texts.weekdays[6], c.sunday);
        EXPECT_EQ(texts.today, c.todayLine);
        if (!c.png) continue;
        CMyKalenderDlg calendar;
        EXPECT_TRUE(calendar.Create(kCalendarDialogId));
        if (!calendar.m_hWnd) continue;
        EXPECT_TRUE(Render(calendar.m_hWnd).save(QDir::current().filePath(QString::fromLatin1(c.png))));
        calendar.DestroyWindow();
    }
    CurrentLanguage(0);
    GetLanguageTable().Clear();
    AfxSetMonthCalTextSource(nullptr);
}
