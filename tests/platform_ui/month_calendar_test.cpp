// The month calendar: the selection by message and by the user, the range, several days, and
// the calendar dialog that closes at the first day clicked.
#include "TestWindows.h"
#include "platform/ui/controls/internal/MonthCalLayout.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives a month calendar through its message calls and through simulated mouse and keyboard
// input, then compares the notifications its parent heard with the selection read back. The
// fixture builds a top window and a recording parent first, and a test then calls Make to put the
// calendar in that parent with the style it needs. Clicks are aimed by asking the layout helpers
// for the rectangle of a day, an arrow or the today line, so tests name dates and not pixels. The
// last test leaves Make out and runs the calendar inside a modal dialog instead.
constexpr UINT kCal = 41;

// Weekday and time stay zero and nothing is checked, so a test can also build a day that does not
// exist, such as 30 February 2012.
SYSTEMTIME Day(int y, int m, int d)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    return st;
}

// Only the date goes into the text, so comparisons ignore the weekday and the time that a control
// may fill in.
std::string Text(const SYSTEMTIME& st)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return buf;
}

// A notification heard with its days.
struct Selection
{
    UINT code;
    std::string start, end;
    bool operator==(const Selection& o) const { return code == o.code && start == o.start && end == o.end; }
};

// gtest finds this by argument lookup and prints the days with it when a comparison of selections
// fails.
std::ostream& operator<<(std::ostream& os, const Selection& s)
{
    return os << (s.code == MCN_SELECT      ? "MCN_SELECT "
                  : s.code == MCN_SELCHANGE ? "MCN_SELCHANGE "
                                            : "?")
              << s.start << ".." << s.end;
}

class CalParent : public CWnd
{
public:
    std::vector<Selection> heard;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The header is the first member, so the id can be read whichever control sent the
        // notification; the days are read only once the id is the calendar's.
        const auto* n = reinterpret_cast<const NMSELCHANGE*>(lParam);
        if (n->nmhdr.idFrom == kCal) heard.push_back({n->nmhdr.code, Text(n->stSelStart), Text(n->stSelEnd)});
        // The base still gets each notification after it is recorded, so the normal routing goes
        // on.
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

void ClickAt(HWND h, const RECT& r, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, mods,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

void ClickDay(CMonthCalCtrl& cal, const SYSTEMTIME& day, Qt::KeyboardModifiers mods = {})
{
    RECT r;
    // A failed ASSERT leaves only this helper: no click is made, and the calling test runs on to
    // its own checks.
    ASSERT_TRUE(platform::ui::MonthCalDayRect(cal.m_hWnd, day, &r)) << Text(day);
    ClickAt(cal.m_hWnd, r, mods);
}

struct MonthCalendar : ::testing::Test
{
    CWnd top;
    CalParent parent;
    CMonthCalCtrl cal;

    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 400, 300), &top, 100));
    }
    void Make(DWORD style)
    {
        ASSERT_TRUE(cal.Create(WS_CHILD | WS_VISIBLE | style, R(10, 10, 250, 210), &parent, kCal));
        // A fixed today keeps the tests independent of the clock; the click on the today line
        // relies on this date.
        const SYSTEMTIME today = Day(2012, 3, 14);
        cal.SetToday(&today);
    }
    void TearDown() override
    {
        // Destroying the top window takes the parent and the calendar with it, while their fixture
        // objects still exist.
        top.DestroyWindow();
        PumpPending();
    }
    // Gives "none" when the control refuses the question, so that a refusal can't pass for a date.
    std::string Cur()
    {
        SYSTEMTIME st{};
        return cal.GetCurSel(&st) ? Text(st) : "none";
    }
};

TEST_F(MonthCalendar, AClickOnADayChangesAndChoosesItAndMessagesSendNothing)
{
    Make(0);
    const SYSTEMTIME march10 = Day(2012, 3, 10);
    ASSERT_TRUE(cal.SetCurSel(&march10));
    EXPECT_EQ(Cur(), "2012-03-10");
    SYSTEMTIME got{};
    cal.GetCurSel(&got);
    // The date passed in had weekday 0, so the 6 was worked out by the control.
    EXPECT_EQ(got.wDayOfWeek, 6);  // a Saturday
    EXPECT_TRUE(parent.heard.empty());

    ClickDay(cal, Day(2012, 3, 21));
    EXPECT_EQ(parent.heard, (std::vector<Selection>{{MCN_SELCHANGE, "2012-03-21", "2012-03-21"},
                                                    {MCN_SELECT, "2012-03-21", "2012-03-21"}}));
    EXPECT_EQ(Cur(), "2012-03-21");

    // The chosen day again: no change, but it is chosen.
    parent.heard.clear();
    ClickDay(cal, Day(2012, 3, 21));
    EXPECT_EQ(parent.heard, (std::vector<Selection>{{MCN_SELECT, "2012-03-21", "2012-03-21"}}));

    // A day of the next month shown in the last week moves the month to it.
    parent.heard.clear();
    ClickDay(cal, Day(2012, 4, 1));
    EXPECT_EQ(Cur(), "2012-04-01");
    RECT r;
    // Only one month fits, and a grid for March would end long before 30 April, so a rectangle for
    // that day proves that April is now shown.
    EXPECT_TRUE(platform::ui::MonthCalDayRect(cal.m_hWnd, Day(2012, 4, 30), &r));

    // The arrows move the month and the selection with it; keys move the day.
    parent.heard.clear();
    ASSERT_TRUE(platform::ui::MonthCalArrowRect(cal.m_hWnd, false, &r));
    ClickAt(cal.m_hWnd, r);
    // From 1 April the back arrow leads to 1 March. The selection changes but no day is chosen, so
    // MCN_SELECT is not expected here, unlike after a click or a key.
    EXPECT_EQ(parent.heard, (std::vector<Selection>{{MCN_SELCHANGE, "2012-03-01", "2012-03-01"}}));
    parent.heard.clear();
    QTest::keyClick(WidgetOf(cal.m_hWnd), Qt::Key_Left);
    // One day before 1 March is 29 February, as 2012 is a leap year, so the key also crosses into
    // another month.
    EXPECT_EQ(parent.heard, (std::vector<Selection>{{MCN_SELCHANGE, "2012-02-29", "2012-02-29"},
                                                    {MCN_SELECT, "2012-02-29", "2012-02-29"}}));
    parent.heard.clear();
    ASSERT_TRUE(platform::ui::MonthCalTodayRect(cal.m_hWnd, &r));
    ClickAt(cal.m_hWnd, r);
    EXPECT_EQ(Cur(), "2012-03-14");
    // The selection was 29 February, so going to today is both a change and a choice: two
    // notifications.
    EXPECT_EQ(parent.heard.size(), 2u);

    SYSTEMTIME today{};
    ASSERT_TRUE(cal.GetToday(&today));
    EXPECT_EQ(Text(today), "2012-03-14");
    const SYSTEMTIME bad = Day(2012, 2, 30);
    EXPECT_FALSE(cal.SetCurSel(&bad));
    EXPECT_EQ(Cur(), "2012-03-14");
}

TEST_F(MonthCalendar, TheRangeBoundsTheSelectionByMessageAndByTheUser)
{
    Make(0);
    const SYSTEMTIME start = Day(2012, 3, 28);
    ASSERT_TRUE(cal.SetCurSel(&start));
    const SYSTEMTIME lo = Day(2012, 3, 5), hi = Day(2012, 3, 20);
    ASSERT_TRUE(cal.SetRange(&lo, &hi));
    // 28 March lies past the upper limit of 20 March, so the selection goes to that limit, the
    // nearest day allowed.
    EXPECT_EQ(Cur(), "2012-03-20");  // moved into the range
    SYSTEMTIME gotLo{}, gotHi{};
    EXPECT_EQ(cal.GetRange(&gotLo, &gotHi), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(Text(gotLo), "2012-03-05");
    EXPECT_EQ(Text(gotHi), "2012-03-20");

    const SYSTEMTIME outside = Day(2012, 3, 4);
    EXPECT_FALSE(cal.SetCurSel(&outside));
    parent.heard.clear();
    // 21 March is still drawn and has a rectangle, but it is one day past the limit, so the click
    // is ignored without a notification.
    ClickDay(cal, Day(2012, 3, 21));
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_EQ(Cur(), "2012-03-20");
    QTest::keyClick(WidgetOf(cal.m_hWnd), Qt::Key_Down);  // a week on would leave the range
    EXPECT_EQ(Cur(), "2012-03-20");

    // Only a lower limit.
    ASSERT_TRUE(cal.SetRange(&lo, nullptr));
    EXPECT_EQ(cal.GetRange(&gotLo, &gotHi), GDTR_MIN);
    // gotHi still held 20 March from the earlier call, so year 0 shows that a missing limit is
    // cleared and not just left alone.
    EXPECT_EQ(gotHi.wYear, 0);
    ClickDay(cal, Day(2012, 3, 21));
    EXPECT_EQ(Cur(), "2012-03-21");
    // Limits the wrong way round are refused and change nothing.
    EXPECT_FALSE(cal.SetRange(&hi, &lo));
    EXPECT_EQ(cal.GetRange(nullptr, nullptr), GDTR_MIN);
}

TEST_F(MonthCalendar, WithMultiSelectARunOfDaysIsChosenUpToTheMaximalCount)
{
    Make(MCS_MULTISELECT);
    SYSTEMTIME a = Day(2012, 3, 5), b = Day(2012, 3, 9), from{}, to{};
    SYSTEMTIME one{};
    // The calls for a single day fail in this style, both reading and setting; the range calls
    // take their place.
    EXPECT_FALSE(cal.GetCurSel(&one));
    EXPECT_FALSE(cal.SetCurSel(&a));
    ASSERT_TRUE(cal.SetSelRange(&b, &a));  // given either way round
    ASSERT_TRUE(cal.GetSelRange(&from, &to));
    EXPECT_EQ(Text(from) + " " + Text(to), "2012-03-05 2012-03-09");
    EXPECT_TRUE(parent.heard.empty());
    SYSTEMTIME far = Day(2012, 3, 12);  // eight days: one more than the default count
    EXPECT_FALSE(cal.SetSelRange(&a, &far));
    ASSERT_TRUE(cal.SetMaxSelCount(8));
    EXPECT_TRUE(cal.SetSelRange(&a, &far));

    // A plain click sets the anchor at 13 March, and the clicks with Shift extend the run from
    // there.
    ClickDay(cal, Day(2012, 3, 13));
    ClickDay(cal, Day(2012, 3, 15), Qt::ShiftModifier);
    EXPECT_EQ(parent.heard.back(), (Selection{MCN_SELECT, "2012-03-13", "2012-03-15"}));
    ClickDay(cal, Day(2012, 3, 31), Qt::ShiftModifier);  // cut to eight days from the anchor
    ASSERT_TRUE(cal.GetSelRange(&from, &to));
    // The anchor counts as the first of the eight days: 13 + 7 = 20.
    EXPECT_EQ(Text(from) + " " + Text(to), "2012-03-13 2012-03-20");
}

// The calendar dialog's use: the first day clicked ends the dialog with that day.
class PickDialog : public CDialog
{
public:
    SYSTEMTIME picked{};

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const SYSTEMTIME start = Day(2012, 3, 14);
        // Setting the day by message sends no notification, so it can't end the dialog before the
        // user clicks.
        static_cast<CMonthCalCtrl*>(GetDlgItem(kCal))->SetCurSel(&start);
        return TRUE;
    }
    afx_msg void OnSelect(NMHDR* hdr, LRESULT* result)
    {
        // The day is copied into the dialog object, which outlives both the notification structure
        // and the dialog's window.
        picked = reinterpret_cast<NMSELECT*>(hdr)->stSelStart;
        *result = 0;
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};

// Only MCN_SELECT is mapped, so a mere change of the selection leaves the dialog open.
BEGIN_MESSAGE_MAP(PickDialog, CDialog)
ON_NOTIFY(MCN_SELECT, kCal, &PickDialog::OnSelect)
END_MESSAGE_MAP()

TEST_F(MonthCalendar, ADialogEndsAtTheFirstDayClickedInItsCalendar)
{
    DIALOG_TEMPLATE_MODEL t;
    t.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 140;
    t.cy = 110;
    t.caption = "Kalender";
    t.pointSize = 8;
    t.faceName = "MS Shell Dlg";
    DIALOG_ITEM_MODEL item;
    item.className = "SysMonthCal32";
    item.id = kCal;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    item.x = 5;
    item.y = 5;
    item.cx = 130;
    item.cy = 100;
    t.items.push_back(item);

    PickDialog dlg;
    dlg.InitModalIndirect(t, &top);
    // DoModal blocks and the calendar exists only while it runs, so the click is queued beforehand
    // and happens once the dialog's event loop turns.
    QTimer::singleShot(0, [&] {
        CMonthCalCtrl* c = static_cast<CMonthCalCtrl*>(dlg.GetDlgItem(kCal));
        ASSERT_NE(c, nullptr);
        ClickDay(*c, Day(2012, 3, 22));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Text(dlg.picked), "2012-03-22");
}

}  // namespace
