// Exchange of the program's values with dialog controls: round trips and what unreadable text gives.
#include "controls/ddx/ValueExchange.h"
#include "core/lang/Language.h"
#include "core/text/Money.h"
#include "core/ui/UiServices.h"
#include "tests/platform_ui/FakeCombo.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test runs the DDX and DDV functions against a real dialog holding one edit and one combo
// box. The usual path is to show a value with Run(FALSE), check the control, overwrite the
// variable, then read it back with Run(TRUE), so a match can only come from the control. Typed
// text is put straight into the edit to check how it is parsed. The date format and decimal
// separator are shared settings outside the fixture, so TearDown puts them back after tests that
// change them.
constexpr int kEdit = 10, kCombo = 20;

class ValueExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The template below names fakecombo::kClass, and a dialog cannot be created while the
        // window class of one of its controls is unknown.
        fakecombo::Register();
        DIALOG_TEMPLATE_MODEL t;
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        t.cx = 150;
        t.cy = 60;
        t.pointSize = 8;
        t.faceName = "MS Shell Dlg";
        DIALOG_ITEM_MODEL edit;
        edit.className = "Edit";
        edit.id = kEdit;
        edit.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        edit.cx = 100;
        edit.cy = 12;
        // The copy takes over the edit's style and size; only class, id and row differ.
        DIALOG_ITEM_MODEL combo = edit;
        combo.className = fakecombo::kClass;
        combo.id = kCombo;
        combo.y = 20;
        t.items = {edit, combo};
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        combo_ = dlg.GetDlgItem(kCombo);
        savedFormat = GetDateFormatIndex();
        // Calls recorded by an earlier test would upset the count of exactly one warning in the
        // validation test.
        GetRecordingUiServices().Reset();
    }
    void TearDown() override
    {
        SetDateFormatIndex(savedFormat);
        // The separator goes back to a point whatever it was before, so a test that needs a comma
        // sets it itself.
        DecimalSeparator(".");
        dlg.DestroyWindow();
    }
    // Runs one exchange in the given direction.
    BOOL Run(BOOL save, const std::function<void(CDataExchange*)>& body)
    {
        CDataExchange dx(&dlg, save);
        // A failed validation leaves the exchange by throwing CUserException; here that becomes
        // FALSE, while any other exception passes on to the test framework.
        try {
            body(&dx);
        } catch (CUserException* e) {
            // MFC exceptions caught by pointer belong to the catcher and are released through
            // Delete, not with the delete operator.
            e->Delete();
            return FALSE;
        }
        return TRUE;
    }
    CString Text() const
    {
        CString s;
        dlg.GetDlgItemText(kEdit, s);
        return s;
    }
    void SetText(const char* s) { dlg.SetDlgItemText(kEdit, s); }
    // CB_GETCURSEL answers -1 when nothing is selected, and the tests compare with that value.
    int Selection() const { return static_cast<int>(combo_->SendMessage(CB_GETCURSEL)); }

    CDialog dlg;
    CWnd* combo_ = nullptr;
    int savedFormat = 0;
};

TEST_F(ValueExchange, TimesReadBackWhatTheyShowAndUnreadableTextIsEmpty)
{
    CTimeOfDay t(7, 30);
    Run(FALSE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, kEdit, t); });
    EXPECT_EQ(CString("07:30 Uhr"), Text());
    t.Clear();
    Run(TRUE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, kEdit, t); });
    EXPECT_EQ(CTimeOfDay(7, 30), t);

    // "1745" has no colon and is split into 17 and 45; unreadable and empty text both give the
    // default, empty time.
    const std::pair<const char*, CTimeOfDay> typed[] = {
        {"7:30", CTimeOfDay(7, 30)}, {"xyz", CTimeOfDay()}, {"", CTimeOfDay()}, {"1745", CTimeOfDay(17, 45)}};
    for (const auto& [text, expected] : typed) {
        // Starting from 1:01 shows that unreadable text really empties the variable instead of
        // leaving it alone.
        CTimeOfDay v(1, 1);
        SetText(text);
        Run(TRUE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, kEdit, v); });
        EXPECT_EQ(expected, v) << text;
    }
    CTimeOfDay empty;
    Run(FALSE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, kEdit, empty); });
    EXPECT_EQ(CString(), Text());
}

TEST_F(ValueExchange, DatesReadBackUnderEveryDateFormat)
{
    // Swapped day and month would show up: 31 cannot be a month, and 5 March would come back as 3
    // May. 29 February exists only because 2024 is a leap year.
    const CDate dates[] = {CDate(31, 12, 2011), CDate(5, 3, 2009), CDate(29, 2, 2024)};
    for (int format = 0; format <= 5; ++format) {
        SetDateFormatIndex(format);
        for (const CDate& d : dates) {
            CDate shown = d;
            Run(FALSE, [&](CDataExchange* dx) { DDX_Date(dx, kEdit, shown); });
            EXPECT_EQ(d.Format(), Text());
            CDate back;
            Run(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, kEdit, back); });
            EXPECT_EQ(d, back) << "format " << format << ": " << Text().GetString();
        }
        CDate v(1, 1, 2000);
        SetText("");
        Run(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, kEdit, v); });
        EXPECT_TRUE(v.IsEmpty()) << format;
    }
    SetDateFormatIndex(0);
    CDate v;
    // A day past the end of the month is pulled back to the last one, here 28 because 2011 is not
    // a leap year, whereas text without a date gives an empty date.
    SetText("31.2.2011");
    Run(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, kEdit, v); });
    EXPECT_EQ(CDate(28, 2, 2011), v);
    SetText("kein Datum");
    Run(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, kEdit, v); });
    EXPECT_TRUE(v.IsEmpty());
}

TEST_F(ValueExchange, AnEmptyDateFailsItsValidationWithAWarning)
{
    CDate d;
    // With the focus on the combo first, finding it on the edit afterwards proves that the failed
    // validation moved it.
    dlg.GetDlgItem(kCombo)->SetFocus();
    EXPECT_FALSE(Run(TRUE, [&](CDataExchange* dx) {
        // The DDX call must come directly before its DDV call, since MFC validation reports its
        // failure on the control exchanged last.
        DDX_Date(dx, kEdit, d);
        DDV_Date(dx, d);
    }));
    const std::vector<UiCall> calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(CString("Bitte geben Sie ein gültiges Datum ein"), calls[0].text);
    EXPECT_EQ(kEdit, ::GetDlgCtrlID(::GetFocus()));
    d = CDate(1, 2, 2020);
    EXPECT_TRUE(Run(TRUE, [&](CDataExchange* dx) { DDV_Date(dx, d); }));
    EXPECT_TRUE(Run(FALSE, [&](CDataExchange* dx) { DDV_Date(dx, CDate()); }));  // loading never fails
}

TEST_F(ValueExchange, NumbersWithUnitsRoundTrip)
{
    DecimalSeparator(",");
    struct Case
    {
        const char* name;
        std::function<void(CDataExchange*)> exchange;
        const char* shown;
        std::function<bool()> same;  // the member holds the value again after saving
        // Sets a value other than the starting one. The "or none" cases go to 5 and 3, so their -1
        // has to come from the empty text.
        std::function<void()> clear;
    };
    // -5 hundredths has a whole part of 0, so the minus sign has to be shown separately from it:
    // "-0,05".
    int i = 15, iNone = -1, hundredths = -5, tenths = 75;
    // This is above the int range and is shown as signed: 3000000000 - 4294967296 = -1294967296.
    // Reading that text back into a UINT gives 3000000000 again.
    UINT u = 3000000000u;
    // 12.5 has an exact binary form, so the round trip can be compared with ==.
    double dbl = 12.5, dNone = -1;
    // The amount counts ten-thousandths, so 123456789 stands for 12345.6789.
    LONGLONG amount = 123456789;
    const Case cases[] = {
        {"int", [&](CDataExchange* dx) { DDX_IntUnit(dx, kEdit, i, "Std."); }, "15 Std.",
         [&] { return i == 15; }, [&] { i = 0; }},
        {"uint", [&](CDataExchange* dx) { DDX_UIntUnit(dx, kEdit, u, "x"); }, "-1294967296 x",
         [&] { return u == 3000000000u; }, [&] { u = 0; }},
        {"int or none", [&](CDataExchange* dx) { DDX_IntUnitOrNone(dx, kEdit, iNone, "Tage"); }, "",
         [&] { return iNone == -1; }, [&] { iNone = 5; }},
        {"double", [&](CDataExchange* dx) { DDX_DoubleUnit(dx, kEdit, dbl, "km"); }, "12.50 km",
         [&] { return dbl == 12.5; }, [&] { dbl = 0; }},
        {"double or none", [&](CDataExchange* dx) { DDX_DoubleUnitOrNone(dx, kEdit, dNone, "km"); }, "",
         [&] { return dNone == -1; }, [&] { dNone = 3; }},
        {"hundredths", [&](CDataExchange* dx) { DDX_Hundredths(dx, kEdit, hundredths, "EUR"); }, "-0,05 EUR",
         [&] { return hundredths == -5; }, [&] { hundredths = 0; }},
        {"tenths", [&](CDataExchange* dx) { DDX_Tenths(dx, kEdit, tenths, "h"); }, "7,5 h",
         [&] { return tenths == 75; }, [&] { tenths = 0; }},
        {"amount", [&](CDataExchange* dx) { DDX_Amount64(dx, kEdit, amount, "EUR"); },
         FormatFixed4(123456789, "EUR").GetString(), [&] { return amount == 123456789; },
         [&] { amount = 0; }},
    };
    for (const Case& c : cases) {
        Run(FALSE, c.exchange);
        EXPECT_EQ(CString(c.shown), Text()) << c.name;
        c.clear();
        Run(TRUE, c.exchange);
        EXPECT_TRUE(c.same()) << c.name << ": " << Text().GetString();
    }

    // What users type.
    const std::pair<const char*, int> hundredthsTyped[] = {
        {"12,3 EUR", 1230}, {"12.34", 1234}, {"1,239", 123}, {"-1,50", -150}, {"7", 700}};
    // Comma and point are both read as decimal separator although the comma is set. Missing
    // decimals are filled up, so "12,3" gives 1230 and "7" gives 700, and extra ones are cut off,
    // so "1,239" gives 123 and not 124.
    for (const auto& [text, expected] : hundredthsTyped) {
        SetText(text);
        Run(TRUE, [&](CDataExchange* dx) { DDX_Hundredths(dx, kEdit, hundredths, ""); });
        EXPECT_EQ(expected, hundredths) << text;
    }
    SetText("2,5 km");
    Run(TRUE, [&](CDataExchange* dx) { DDX_DoubleUnit(dx, kEdit, dbl, "km"); });
    EXPECT_DOUBLE_EQ(2.5, dbl);
    SetText("1.5");
    Run(TRUE, [&](CDataExchange* dx) { DDX_Amount64(dx, kEdit, amount, ""); });
    EXPECT_EQ(15000, amount);
    SetText("1,25");
    Run(TRUE, [&](CDataExchange* dx) { DDX_Amount64(dx, kEdit, amount, ""); });
    EXPECT_EQ(12500, amount);
}

TEST_F(ValueExchange, TextLimitFollowsTheBuffer)
{
    char buffer[6] = "abc";
    Run(FALSE, [&](CDataExchange* dx) { DDX_TextLimit(dx, kEdit, buffer, sizeof buffer); });
    // One of the six bytes is kept for the terminating zero, leaving five characters; "xyz12"
    // below then fills the buffer exactly.
    EXPECT_EQ(5, dlg.SendDlgItemMessage(kEdit, EM_GETLIMITTEXT));
    EXPECT_EQ(CString("abc"), Text());
    SetText("xyz12");
    Run(TRUE, [&](CDataExchange* dx) { DDX_TextLimit(dx, kEdit, buffer, sizeof buffer); });
    EXPECT_STREQ("xyz12", buffer);
}

TEST_F(ValueExchange, ComboItemsByDataValuePartAndNumber)
{
    HWND c = combo_->m_hWnd;
    // The first two items pack two numbers into their data: 7 << 8 | 1 is 1793 and 9 << 8 | 2 is
    // 2306.
    fakecombo::Add(c, "10 Minuten", 7 << 8 | 1);
    fakecombo::Add(c, "20 Minuten", 9 << 8 | 2);
    fakecombo::Add(c, "30 Minuten", 42);
    EXPECT_EQ(2, FindComboItemData(combo_, 42));
    // The whole data value is compared, so 9 does not match 2306; with TRUE the next search finds
    // it in the upper part, 2306 >> 8 = 9.
    EXPECT_EQ(-1, FindComboItemData(combo_, 9));
    EXPECT_EQ(1, FindBitmapComboItem(combo_, 9, TRUE));
    EXPECT_EQ(-1, FindBitmapComboItem(combo_, 9, FALSE));
    // This search goes by the number in the item's text, not by its data.
    EXPECT_EQ(1, FindComboNumber(combo_, 20));
    EXPECT_EQ(-1, FindComboNumber(combo_, 25));

    int v = 42;
    Run(FALSE, [&](CDataExchange* dx) { DDX_CBItemData(dx, kCombo, v); });
    EXPECT_EQ(2, Selection());
    v = 0;
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBItemData(dx, kCombo, v); });
    EXPECT_EQ(42, v);
    v = 5;  // no item carries it: no selection, which saves as -1
    Run(FALSE, [&](CDataExchange* dx) { DDX_CBItemData(dx, kCombo, v); });
    EXPECT_EQ(-1, Selection());
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBItemData(dx, kCombo, v); });
    EXPECT_EQ(-1, v);

    UINT uv = 42;
    Run(FALSE, [&](CDataExchange* dx) { DDX_CBItemDataUInt(dx, kCombo, uv); });
    uv = 0;
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBItemDataUInt(dx, kCombo, uv); });
    EXPECT_EQ(42u, uv);

    v = 9;
    Run(FALSE, [&](CDataExchange* dx) { DDX_CBItemDataOrValue(dx, kCombo, v, TRUE); });
    EXPECT_EQ(1, Selection());
    v = 0;
    // Saving gives back the upper part, 9, and not the full item data 2306.
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBItemDataOrValue(dx, kCombo, v, TRUE); });
    EXPECT_EQ(9, v);
    combo_->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    // Without a selection this exchange stores 0, unlike DDX_CBItemData, which stored -1 above.
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBItemDataOrValue(dx, kCombo, v, FALSE); });
    EXPECT_EQ(0, v);

    // 30 appears only in the text of the third item, whose data is 42, so reading back 30 shows
    // that the text is used.
    v = 30;
    Run(FALSE, [&](CDataExchange* dx) { DDX_CBNumber(dx, kCombo, v); });
    EXPECT_EQ(2, Selection());
    v = 0;
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBNumber(dx, kCombo, v); });
    EXPECT_EQ(30, v);
    combo_->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    v = 77;  // no selection: the member stays
    Run(TRUE, [&](CDataExchange* dx) { DDX_CBNumber(dx, kCombo, v); });
    EXPECT_EQ(77, v);
}

}  // namespace

TEST_F(ValueExchange, MoneyShowsCentsWithTheUnitAndReadsTypedAmounts)
{
    DecimalSeparator(",");
    int cents = -1234;
    Run(FALSE, [&](CDataExchange* dx) { DDX_Money(dx, kEdit, cents, "EUR"); });
    EXPECT_EQ(CString("-12,34 EUR"), Text());
    cents = 0;
    Run(TRUE, [&](CDataExchange* dx) { DDX_Money(dx, kEdit, cents, "EUR"); });
    EXPECT_EQ(-1234, cents);

    // A lone point is the decimal separator, so "12.05" gives 1205, but in "1.234,56" the point
    // only groups digits and the comma separates the cents. Text without a number gives 0.
    const std::pair<const char*, int> typed[] = {
        {"12,5", 1250}, {"12.05", 1205}, {"-0,50", -50}, {"abc", 0}, {"1.234,56", 123456}, {"7 EUR", 700}};
    for (const auto& [text, expected] : typed) {
        SetText(text);
        // 99 is none of the expected results, so an exchange that left the variable untouched
        // would fail.
        cents = 99;
        Run(TRUE, [&](CDataExchange* dx) { DDX_Money(dx, kEdit, cents, "EUR"); });
        EXPECT_EQ(expected, cents) << text;
    }
}
