// The holiday dialogs over their templates: the choice returns the holiday number behind the
// sorted names; the calendar dialog applies a region after its note, adds a holiday only once,
// removes the selected one, keeps its remove button to the selection; EditDialog's cancel leaves
// the calendar as it was.
#include "controls/ddx/ValueExchange.h"
#include "controls/holidays/HolidayDialogs.h"
#include "controls/holidays/HolidayIds.h"
#include "core/holidays/HolidayCalendar.h"
#include "core/lang/Language.h"
#include "platform/base/Time.h"
#include "tests/controls/FixedTodayTest.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kMessageBoxOk = 2010;

// Today is 15 March 2012 for every test here.
class HolidayDialogs : public FixedTodayTest
{
};

// Selects the combo item carrying value, as a user's choice leaves it.
void ChooseByData(HWND dlg, int comboId, int value)
{
    CWnd* combo = CWnd::FromHandle(::GetDlgItem(dlg, comboId));
    const int index = FindComboItemData(combo, value);
    ASSERT_GE(index, 0) << value;
    combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
}

// The list's rows as "date name" lines, and their item data.
std::vector<std::string> Rows(CMyFeiertageDlg& dlg, std::vector<int>* numbers = nullptr)
{
    std::vector<std::string> rows;
    CNewListCtrl3* list = dlg.GetList();
    for (int i = 0; i < list->GetItemCount(); ++i) {
        rows.push_back(std::string(list->GetItemText(i, 0)) + " " + std::string(list->GetItemText(i, 1)));
        if (numbers) numbers->push_back(static_cast<int>(list->GetItemData(i)));
    }
    return rows;
}

std::string Row(int day, int month, int number)
{
    return std::string(CDate(day, month, 2012).Format()) + " " + std::string(CHolidayCalendar::GetHolidayName(number));
}

BOOL RemoveEnabled(HWND dlg)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg, IDC_REMOVE_HOLIDAY));
}

// A user's click on a row of the list.
void ClickRow(CMyFeiertageDlg& dlg, int row)
{
    CRect r;
    ASSERT_TRUE(dlg.GetList()->GetItemRect(row, &r, LVIR_BOUNDS));
    ClickAt(dlg.GetList()->m_hWnd, QPoint(r.left + 20, r.CenterPoint().y));
    PumpPending();
}

TEST_F(HolidayDialogs, TheChoiceGivesTheNumberBehindTheSortedName)
{
    CMyFeierAuswahlDlg dlg;
    CString opened;
    std::vector<CString> names;
    Later([&] {
        HWND h = ActiveDialog();
        opened = ItemText(h, IDC_HOLIDAY_COMBO);
        CComboBox* combo = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(h, IDC_HOLIDAY_COMBO)));
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            names.push_back(text);
            // The sorted item keeps the number of its name.
            EXPECT_STREQ(text, CHolidayCalendar::GetHolidayName(static_cast<int>(combo->GetItemData(i))));
        }
        ChooseByData(h, IDC_HOLIDAY_COMBO, 12);
        ClickItem(h, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(opened, "Neujahr");
    EXPECT_EQ(dlg.m_nHoliday, 12u);
    ASSERT_EQ(names.size(), 65u);
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), CString(name)) - names.begin(); };
    EXPECT_LT(at("Adelaide Cup"), at("Befreiungstag"));
    EXPECT_LT(at("Befreiungstag"), at("Neujahr"));
    EXPECT_LT(at("Neujahr"), at("Waitangi Day"));

    // Cancel keeps the number the caller set; the dialog opens on it.
    CMyFeierAuswahlDlg again;
    again.m_nHoliday = 43;
    Later([&] {
        opened = ItemText(ActiveDialog(), IDC_HOLIDAY_COMBO);
        ChooseByData(ActiveDialog(), IDC_HOLIDAY_COMBO, 5);
        ClickItem(ActiveDialog(), IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_STREQ(opened, "Anzac Day");
    EXPECT_EQ(again.m_nHoliday, 43u);
}

// The list stands in date order whatever the selection's order; the remove button follows the
// selection; "Übernehmen" shows the note, then the region's defaults.
TEST_F(HolidayDialogs, RegionApplyAndRemoveInTheCalendarDialog)
{
    CHolidayCalendar calendar;
    calendar.Parse("9,4,0,12");
    CMyFeiertageDlg dlg(&calendar);
    std::vector<std::string> opened, applied;
    std::vector<int> numbers;
    CString note;
    BOOL enabledAtStart = TRUE, enabledOnRow = FALSE, enabledAfterRemove = TRUE;
    Later([&] {
        HWND h = ActiveDialog();
        opened = Rows(dlg);
        enabledAtStart = RemoveEnabled(h);
        EXPECT_EQ(FindComboItemData(CWnd::FromHandle(::GetDlgItem(h, IDC_REGION_COMBO)), 9),
                  static_cast<int>(::SendMessage(::GetDlgItem(h, IDC_REGION_COMBO), CB_GETCURSEL, 0, 0)));

        ClickRow(dlg, 1);  // Ostermontag
        enabledOnRow = RemoveEnabled(h);
        ClickItem(h, IDC_REMOVE_HOLIDAY);
        PumpPending();
        enabledAfterRemove = RemoveEnabled(h);
        EXPECT_EQ(Rows(dlg), (std::vector<std::string>{Row(1, 1, 0), Row(26, 12, 4)}));

        ChooseByData(h, IDC_REGION_COMBO, 35);
        Later([&] {
            HWND box = ActiveDialog();
            EXPECT_NE(box, h);
            note = ItemText(box, 2000);
            ClickItem(box, kMessageBoxOk);
        });
        ClickItem(h, IDC_APPLY_REGION);
        applied = Rows(dlg, &numbers);
        ClickItem(h, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened, (std::vector<std::string>{Row(1, 1, 0), Row(9, 4, 12), Row(26, 12, 4)}));
    EXPECT_FALSE(enabledAtStart);
    EXPECT_TRUE(enabledOnRow);
    EXPECT_FALSE(enabledAfterRemove);
    EXPECT_NE(note.Find("Hinweis"), -1);
    EXPECT_EQ(calendar.m_nRegion, 35);
    EXPECT_EQ(numbers, (std::vector<int>{0, 10, 11, 12, 50, 51, 54, 3, 4}));
    EXPECT_EQ(applied.front(), Row(1, 1, 0));
    EXPECT_EQ(applied[6], Row(27, 8, 54));
    EXPECT_STREQ(calendar.Format(), "35,0,10,11,12,50,51,54,3,4");
}

// "Feiertag hinzufügen" runs the choice inside the dialog; a holiday already held is not added
// a second time, a new one is added once and sorted in.
TEST_F(HolidayDialogs, AddTakesANewHolidayOnlyOnce)
{
    CHolidayCalendar calendar;
    calendar.Parse("9,0,4");
    CMyFeiertageDlg dlg(&calendar);
    std::vector<std::string> afterTwice, afterNew;
    auto addViaChoice = [](HWND h, int number) {
        Later([=] {
            ChooseByData(ActiveDialog(), IDC_HOLIDAY_COMBO, number);
            ClickItem(ActiveDialog(), IDOK);
        });
        ClickItem(h, IDC_ADD_HOLIDAY);
    };
    Later([&] {
        HWND h = ActiveDialog();
        addViaChoice(h, 4);
        afterTwice = Rows(dlg);
        addViaChoice(h, 12);
        addViaChoice(h, 12);
        afterNew = Rows(dlg);
        Later([] { ClickItem(ActiveDialog(), IDCANCEL); });  // a cancelled choice adds nothing
        ClickItem(h, IDC_ADD_HOLIDAY);
        ClickItem(h, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(afterTwice, (std::vector<std::string>{Row(1, 1, 0), Row(26, 12, 4)}));
    EXPECT_EQ(afterNew, (std::vector<std::string>{Row(1, 1, 0), Row(9, 4, 12), Row(26, 12, 4)}));
    EXPECT_STREQ(calendar.Format(), "9,0,4,12");
}

// Steps for the dialog EditDialog runs: add a holiday through the choice, optionally pick a
// region, then end with the button.
void AddThenEnd(int number, int endButton, int region = -1)
{
    Later([=] {
        HWND h = ActiveDialog();
        Later([=] {
            ChooseByData(ActiveDialog(), IDC_HOLIDAY_COMBO, number);
            ClickItem(ActiveDialog(), IDOK);
        });
        ClickItem(h, IDC_ADD_HOLIDAY);
        if (region >= 0) ChooseByData(h, IDC_REGION_COMBO, region);
        ClickItem(h, endButton);
    });
}

// Cancel gives FALSE and the calendar as it was, an empty selection and the dates included;
// OK gives TRUE and keeps what the dialog changed.
TEST_F(HolidayDialogs, EditDialogCancelChangesNothing)
{
    CHolidayCalendar calendar;
    calendar.Parse("12,0,3");
    calendar.Remove(0);
    calendar.Remove(3);
    calendar.ComputeDates(2010);
    ASSERT_EQ(calendar.GetCount(), 0);

    AddThenEnd(5, IDCANCEL, 40);
    EXPECT_FALSE(calendar.EditDialog(nullptr));
    EXPECT_EQ(calendar.m_nRegion, 12);
    EXPECT_EQ(calendar.GetCount(), 0);
    EXPECT_STREQ(calendar.Format(), "12");
    EXPECT_EQ(calendar.m_aDates.GetSize(), 0);

    calendar.Parse("12,0,3");
    calendar.ComputeDates(2010);
    AddThenEnd(5, IDCANCEL);
    EXPECT_FALSE(calendar.EditDialog(nullptr));
    EXPECT_STREQ(calendar.Format(), "12,0,3");
    ASSERT_EQ(calendar.m_aDates.GetSize(), 2);
    EXPECT_EQ(calendar.GetDate(1).GetYear(), 2010);  // the dialog's dates of this year are gone

    AddThenEnd(5, IDOK);
    EXPECT_TRUE(calendar.EditDialog(nullptr));
    EXPECT_STREQ(calendar.Format(), "12,0,3,5");
}

}  // namespace
