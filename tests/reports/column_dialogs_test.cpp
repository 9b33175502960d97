// The column and colour dialogs and the year choice, driven through their controls as a user
// would: check boxes grey out their colours, OK hands the arrays back, Cancel keeps them; the
// year buttons and the typed year.
#include "controls/combos/BitmapCombo.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/ui/UiServices.h"
#include "reports/columns/ColumnDialogs.h"
#include "reports/yearchoice/YearChoice.h"
#include "tests/controls/ModalSteps.h"
#include "tests/core/records/DataFolderFixture.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

BOOL Enabled(HWND dlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg, id));
}

int Selected(HWND dlg, int id)
{
    return static_cast<int>(::SendMessage(::GetDlgItem(dlg, id), CB_GETCURSEL, 0, 0));
}

// Runs the dialogs on a data folder with the recording services in place of real message boxes, so
// a test can queue answers and read the calls afterwards.
class ColumnDialogs : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_old = SetUiServices(nullptr);
        // The recorder is shared between tests; calls or answers left by an earlier one would
        // otherwise be taken for this test's own.
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        ExpectNoStepWaiting();
        GetRecordingUiServices().Reset();
        // When the recorder itself was installed before, null goes back instead of its address;
        // the tests here reach the recorder with null set, so the effect is the same.
        SetUiServices(m_old == &GetRecordingUiServices() ? nullptr : m_old);
        DataFolderTest::TearDown();
    }
    CUiServices* m_old = nullptr;
};

// Colour 5 belongs to check box 1039 and combo 1040, and column 6 to check box 1041. The colour
// has to survive its combo being greyed out and enabled again.
TEST_F(ColumnDialogs, JournalCheckBoxGreysItsColourAndOkHandsTheArraysBack)
{
    CSpaltenJournalDlg dlg(nullptr);
    for (int i = 0; i < 9; ++i) dlg.m_bVisible[i] = 1;
    dlg.m_nColor[5] = 4;
    bool before = false, hidden = true, again = false;
    int colour = -1;
    int items = 0;
    // DoModal blocks until the dialog closes, so the steps are queued before it and run from its
    // message loop.
    Later([&] {
        HWND h = ActiveDialog();
        EXPECT_TRUE(Render(h).save(QDir::current().filePath(QStringLiteral("column_dialog_journal.png"))));
        before = Enabled(h, 1040);
        items = static_cast<int>(::SendMessage(::GetDlgItem(h, 1040), CB_GETCOUNT, 0, 0));
        ClickItem(h, 1039);  // "Pause" off
        // Each click is followed by a new step, so the dialog has handled it before its effect is
        // read. The handle is captured by value because it is a local of the step that ends here;
        // the results live until DoModal has returned.
        Later([&, h] {
            hidden = Enabled(h, 1040);
            ClickItem(h, 1039);  // and on again
            Later([&, h] {
                again = Enabled(h, 1040);
                colour = Selected(h, 1040);
                ClickItem(h, 1041);  // "Stundenlohn" off
                Later([h] { ClickItem(h, IDOK); });
            });
        });
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(before);
    EXPECT_EQ(7, items);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(again);
    EXPECT_EQ(4, colour);
    // Only index 6 is 0, the column switched off last; column 5 was switched off and on again. The
    // std::array copies compare by value, where built-in arrays would compare addresses.
    EXPECT_EQ((std::array<int, 9>{1, 1, 1, 1, 1, 1, 0, 1, 1}), (std::array<int, 9>{dlg.m_bVisible[0], dlg.m_bVisible[1],
              dlg.m_bVisible[2], dlg.m_bVisible[3], dlg.m_bVisible[4], dlg.m_bVisible[5], dlg.m_bVisible[6],
              dlg.m_bVisible[7], dlg.m_bVisible[8]}));
    EXPECT_EQ(4, dlg.m_nColor[5]);
}

TEST_F(ColumnDialogs, MonthlyDialogWithTheDefaults)
{
    CGlobalDaten settings;
    CSpaltenMonatDlg dlg(nullptr);
    for (int j = 0; j < 8; ++j) {
        dlg.m_bVisible[j] = GetArbeitFeld(settings, j);
        dlg.m_nColor[j] = GetArbeitColor(settings, j);
    }
    std::array<BOOL, 8> enabled{};
    std::array<int, 8> colours{};
    Later([&] {
        HWND h = ActiveDialog();
        // The ids are not evenly spaced (1031 and 1032, then steps of two), so they are listed
        // instead of computed.
        const int combos[8] = {1031, 1032, 1034, 1036, 1038, 1040, 1042, 1044};
        for (int j = 0; j < 8; ++j) {
            enabled[j] = Enabled(h, combos[j]);
            colours[j] = Selected(h, combos[j]);
        }
        ClickItem(h, IDCANCEL);
    });
    // Still in time for the step queued above, which runs only inside DoModal. The first colour
    // expected below is therefore this 0, whatever the settings hold.
    dlg.m_nColor[0] = 0;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // "Arbeitstage" and "Durch. Stundenlohn:" unchecked, their combos disabled; the colours
    // blue, yellow and green for vacation, absence and hours.
    EXPECT_EQ((std::array<BOOL, 8>{1, 1, 0, 1, 1, 1, 0, 1}), enabled);
    EXPECT_EQ((std::array<int, 8>{0, 0, 0, 1, 3, 2, 0, 0}), colours);
}

// The cancelled run has to come first: once the OK run has stored the columns, it could no longer
// be seen that Cancel writes nothing.
TEST_F(ColumnDialogs, TimeListColumnsAreStoredOnOkOnly)
{
    Later([] { ClickItem(ActiveDialog(), IDCANCEL); });
    EXPECT_FALSE(EditTimeListColumns(nullptr));
    EXPECT_EQ("", std::string(CGlobalDaten().GetString("ListenFeld2", "")));

    bool absenceEnabled = false;
    Later([&] {
        HWND h = ActiveDialog();
        EXPECT_TRUE(Render(h).save(QDir::current().filePath(QStringLiteral("column_dialog_time_list.png"))));
        ClickItem(h, 1033);  // "Stunden" off
        // Switching off one column must leave the colour of another one enabled.
        absenceEnabled = Enabled(h, 1046);
        Later([h] { ClickItem(h, IDOK); });
    });
    EXPECT_TRUE(EditTimeListColumns(nullptr));
    // A settings object made after the dialog has closed, so the checks read what was stored.
    CGlobalDaten settings;
    EXPECT_FALSE(GetListenFeld(settings, 2));
    EXPECT_TRUE(GetListenFeld(settings, 5));
    EXPECT_EQ(1, GetListen2Color(settings, 3));
    EXPECT_TRUE(absenceEnabled);
}

TEST_F(ColumnDialogs, FieldListShowsTheExtraFieldCaptionsAndReturnsTheChecks)
{
    CGlobalDaten settings;
    // Set before the dialog is made; the caption of extra field 1 is expected in row 11.
    SetZusatz(settings, 1, "Abteilung");
    CListenSpaltenDlg dlg(nullptr);
    // Three outcomes are covered: field 0 starts checked and is cleared, 11 stays checked, and 14,
    // the last of the 15 rows, is newly checked.
    dlg.m_bField[0] = dlg.m_bField[11] = 1;
    std::string caption;
    int rows = 0;
    Later([&] {
        EXPECT_TRUE(Render(ActiveDialog()).save(QDir::current().filePath(QStringLiteral("column_dialog_fields.png"))));
        // The list is read while the dialog is open, and the caption is copied to outlast it.
        caption = std::string(dlg.m_list.GetCellText(11, 0));
        rows = dlg.m_list.GetItemCount();
        EXPECT_TRUE(dlg.m_list.GetCheck(11));
        dlg.m_list.SetCheck(0, FALSE);
        dlg.m_list.SetCheck(14, TRUE);
        ClickItem(ActiveDialog(), IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Abteilung", caption);
    EXPECT_EQ(15, rows);
    EXPECT_EQ(0, dlg.m_bField[0]);
    EXPECT_EQ(1, dlg.m_bField[11]);
    EXPECT_EQ(1, dlg.m_bField[14]);
}

// ---- Year choice ------------------------------------------------------------------------------

struct YearCase
{
    // 0 asks for the current year.
    int given;
    const char* first;  // caption of the top button
    const char* last;
    int button;
    int expected;
};

// The buttons show five years in a row, with 1088 in the middle and 1089 after it. For 2011 they
// run from 2009 to 2013, so 1089 gives 2012; for 1999 they start at 2000 instead of 1997, so 1088
// gives 2002.
TEST_F(ColumnDialogs, YearButtonsAroundTheGivenYear)
{
    const YearCase cases[] = {
        {2011, "2009", "2013", 1089, 2012},
        {1999, "2000", "2004", 1088, 2002},
        {0, "2010", "2014", 1088, 2012},  // the current year (the test clock's 2012)
    };
    for (const YearCase& c : cases) {
        SCOPED_TRACE(c.given);
        std::string first, last, edit;
        Later([&] {
            HWND h = ActiveDialog();
            if (c.given == 2011) EXPECT_TRUE(Render(h).save(QDir::current().filePath(QStringLiteral("year_choice.png"))));
            first = std::string(ItemText(h, 1013));
            last = std::string(ItemText(h, 1090));
            edit = std::string(ItemText(h, 1085));
            ::SetWindowText(::GetDlgItem(h, 1085), "kein Jahr");  // the buttons do not read it
            ClickItem(h, c.button);
        });
        EXPECT_EQ(c.expected, ChooseYear(c.given, nullptr));
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.last, last);
        // The edit shows the given year even where no button does, as with 1999.
        EXPECT_EQ(std::to_string(c.given == 0 ? 2012 : c.given), edit);
    }
}

TEST_F(ColumnDialogs, TypedYearBefore2000IsAskedAndOutOfRangeRefused)
{
    // Cancel at the question keeps the dialog open with the focus in the edit; OK then keeps 1995.
    GetRecordingUiServices().QueueAnswer(IDCANCEL);
    // Answers are used in the order queued: Cancel for the first OK click, OK for the second. That
    // is why two calls are expected below.
    GetRecordingUiServices().QueueAnswer(IDOK);
    bool focus = false;
    Later([&] {
        HWND h = ActiveDialog();
        ::SetWindowText(::GetDlgItem(h, 1085), "1995");
        ClickItem(h, IDOK);
        // Looks at the dialog only after the question has been answered with Cancel, then presses
        // OK again with the text unchanged.
        Later([&, h] {
            focus = ::GetFocus() == ::GetDlgItem(h, 1085) && ::IsWindowVisible(h);
            ClickItem(h, IDOK);
        });
    });
    EXPECT_EQ(1995, ChooseYear(2011, nullptr));
    EXPECT_TRUE(focus);
    const auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_NE(std::string::npos, std::string(calls[0].text).find("vertippt"));

    // 10000 and 0 are no years: the exchange refuses them and the dialog stays; Cancel gives the
    // year back.
    static std::string refused;
    // The lambda captures nothing, so the text goes into a static. The function set before is kept
    // and put back after the dialog, or later tests would write here too.
    const DataExchangeMessageFn old = SetDataExchangeMessageFunction([](LPCTSTR text) { refused = text; });
    bool stayed = false;
    Later([&] {
        HWND h = ActiveDialog();
        ::SetWindowText(::GetDlgItem(h, 1085), "10000");
        ClickItem(h, IDOK);
        Later([&, h] {
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
            // The refused year keeps the dialog open, and ChooseYear would not return unless it is
            // closed here.
            EndOpenDialogs();
        });
    });
    EXPECT_EQ(2011, ChooseYear(2011, nullptr));
    SetDataExchangeMessageFunction(old);
    EXPECT_TRUE(stayed);
    EXPECT_NE(std::string::npos, refused.find("9999"));
}

// The planner's and the statistics' year: a typed year from 2100 on is no year of theirs (dates
// end before it), nor one before 1; the year shown stays.
TEST_F(ColumnDialogs, TheViewsTakeATypedYearOnlyBelow2100)
{
    struct Case
    {
        const char* typed;
        // Whether ChooseViewYear reports a new year. Typing 2011, the year already shown, gives
        // FALSE just like a refused one.
        BOOL taken;
        int year;
    } cases[] = {{"2099", TRUE, 2099}, {"2100", FALSE, 2011}, {"9999", FALSE, 2011}, {"2011", FALSE, 2011},
                 {"2013", TRUE, 2013}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Later([&] {
            HWND h = ActiveDialog();
            ::SetWindowText(::GetDlgItem(h, 1085), c.typed);
            ClickItem(h, IDOK);
        });
        // Passed in as the year shown and changed only when a new one is taken, so every case
        // starts again from 2011.
        int year = 2011;
        EXPECT_EQ(c.taken, ChooseViewYear(year, nullptr));
        EXPECT_EQ(c.year, year);
    }
    // Refused years are turned down silently: no question or message went through the services.
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
}

}  // namespace
