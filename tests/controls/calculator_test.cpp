// The calculator: key sequences and what the display shows, the keyboard, the display's
// drawing, and the two results its launchers hand to the caller.
#include "controls/calculator/CalculatorIds.h"
#include "controls/calculator/MyRechnerDlg.h"
#include "controls/launchers/Launchers.h"
#include "tests/controls/ModalSteps.h"
#include "tests/platform_ui/TestApp.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>

namespace {

int ButtonOf(const std::string& key)
{
    static const std::map<std::string, int> kKeys = {
        {",", kCalcDecimalId}, {"/", kCalcDivideId},  {"x", kCalcMultiplyId}, {"-", kCalcSubtractId},
        {"+", kCalcAddId},     {"%", kCalcPercentId}, {"C", kCalcClearId},    {"CL", kCalcClearAllId},
        {"=", IDOK},           {"OK", kCalcOkId},
    };
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return kCalcDigit0Id + (key[0] - '0');
    return kKeys.at(key);
}

// Presses the buttons named in keys (blank separated) as clicks of the buttons would.
void Press(CMyRechnerDlg& dlg, const std::string& keys)
{
    std::istringstream in(keys);
    for (std::string key; in >> key;)
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ButtonOf(key), BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, ButtonOf(key))));
}

CString DisplayText(const CMyRechnerDlg& dlg)
{
    return ItemText(dlg.m_hWnd, kCalcDisplayId);
}

}  // namespace

TEST(Calculator, KeySequencesShowTheirResult)
{
    struct Case
    {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"", "0"},
        {"1 2 3", "123"},
        {"1 2 + 3", "3"},
        {"1 2 + 3 =", "15"},
        {"1 2 +", "12"},
        {"7 - 9 =", "-2"},
        {"6 x 7 =", "42"},
        {"1 / 3 =", "0.33"},
        {"2 / 3 =", "0.67"},
        {"1 0 / 4 =", "2.5"},
        {"5 / 0 =", "Error"},  // no number for a division by 0
        {"5 / 0 = +", "Error"},  // the error stays until a new number or C/CL
        {"5 / 0 = + 2 =", "2"},
        {"5 / 0 = 3 + 2 =", "5"},
        {"5 / 0 = CL", "0"},
        {"9 9 9 9 9 9 9 9 9 9 9 9 x 9 =", "Error"},  // more digits than the display holds
        {"9 9 9 9 9 9 9 9 9 9 9 9 + 0 =", "999999999999"},
        {"5 0 0 0 0 0 0 0 0 0 0 , 5 x 2 0 =", "Error"},  // 100000000010 with its decimal too long
        {"2 + 3 x 4 =", "20"},  // left to right
        {"1 + 2 = = =", "3"},   // "=" without a new operand changes nothing
        {"2 + + 3 =", "5"},     // the last operation counts
        {"2 0 0 x 5 %", "10"},  // percent of the product
        {"5 0 %", "0.5"},
        {"1 2 5 %", "1.25"},
        {"1 %", "0.01"},
        {"1 / 8 = %", "0"},            // 0.125 shown as 0.13, 0.13 % rounds to 0
        {"2 0 0 x 5 % 3 + 4 =", "7"},  // after a percent a new operand starts anew
        {"1 , 5", "1.5"},
        {"1 , 5 + 1 =", "2.5"},  // "1,5" is one and a half
        {"1 , 5 , 2", "1.52"},   // a second "," is refused
        {", 5 + , 5 =", "1"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4", "123456789012"},  // at most 12 characters
        {"1 2 3 4 5 6 7 8 9 0 1 , 5", "12345678901."},
        {"5 + 3 C", "5"},  // the accumulator back into the entry
        {"5 + 3 C 2 =", "52"},
        {"5 + 3 C + 1 =", "6"},
        {"5 + 3 CL", "0"},
        {"5 + 3 CL 4 =", "4"},
        {"0 , 1 + 0 , 2 =", "0.3"},
        {"0 - 0 , 0 0 1 =", "0"},  // no "-0"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        CMyRechnerDlg dlg;
        ASSERT_TRUE(dlg.Create(kCalculatorDialogId));
        Press(dlg, c.keys);
        EXPECT_STREQ(DisplayText(dlg).GetString(), c.shown);
        dlg.DestroyWindow();
    }
}

// Digits of both keyboards, the keypad's operators and decimal key, and Return as "=".
TEST(Calculator, KeyboardKeysPressTheirButtons)
{
    CMyRechnerDlg dlg;
    ASSERT_TRUE(dlg.Create(kCalculatorDialogId));
    ::SetFocus(::GetDlgItem(dlg.m_hWnd, kCalcDigit0Id));
    struct Key
    {
        Qt::Key key;
        bool keypad;
    };
    auto type = [&](std::initializer_list<Key> keys) {
        for (const Key& k : keys) PressKey(k.key, k.keypad ? Qt::KeypadModifier : Qt::NoModifier);
        return DisplayText(dlg);
    };
    EXPECT_EQ(type({{Qt::Key_1, false}, {Qt::Key_2, true}}), "12");
    EXPECT_EQ(type({{Qt::Key_Plus, true}, {Qt::Key_3, false}, {Qt::Key_Return, false}}), "15");
    EXPECT_EQ(type({{Qt::Key_Asterisk, true}, {Qt::Key_2, true}, {Qt::Key_Enter, true}}), "30");
    EXPECT_EQ(type({{Qt::Key_Minus, true},
                    {Qt::Key_1, true},
                    {Qt::Key_Comma, true},
                    {Qt::Key_5, true},
                    {Qt::Key_Return, false}}),
              "28.5");
    EXPECT_EQ(type({{Qt::Key_Slash, true}, {Qt::Key_3, true}, {Qt::Key_Return, false}}), "9.5");
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));  // Return is "=", it does not end the dialog
    dlg.DestroyWindow();
}

// The display draws its text in the character images, right-aligned: each image is found at its
// cell counted from the right.
TEST(Calculator, DisplayDrawsTheCharacterImagesRightAligned)
{
    EXPECT_EQ(CDisplayCtrl::ImageOf('0'), 0);
    EXPECT_EQ(CDisplayCtrl::ImageOf('9'), 9);
    EXPECT_EQ(CDisplayCtrl::ImageOf(':'), 10);
    EXPECT_EQ(CDisplayCtrl::ImageOf('.'), 11);
    EXPECT_EQ(CDisplayCtrl::ImageOf('-'), 13);
    EXPECT_EQ(CDisplayCtrl::ImageOf(','), 12);
    EXPECT_EQ(CDisplayCtrl::ImageOf('E'), 14);
    EXPECT_EQ(CDisplayCtrl::ImageOf('r'), 15);
    EXPECT_EQ(CDisplayCtrl::ImageOf('o'), 16);
    EXPECT_EQ(CDisplayCtrl::PaddedText("-1.5", 6, TRUE), "  -1.5");
    EXPECT_EQ(CDisplayCtrl::PaddedText("-1.5", 6, FALSE), "-1.5");

    CMyRechnerDlg dlg;
    ASSERT_TRUE(dlg.Create(kCalculatorDialogId));
    Press(dlg, "8 , 1");
    HWND display = ::GetDlgItem(dlg.m_hWnd, kCalcDisplayId);
    const QImage image = Render(display);
    const CDisplayCtrl& d = dlg.m_display;
    ASSERT_GT(d.m_nCharsFit, 3);
    EXPECT_EQ(d.m_nCharHeight, 22);
    EXPECT_EQ(d.m_images.GetImageCount(), 17);
    EXPECT_GE(d.m_nCharsFit, CMyRechnerDlg::kMaxEntry);  // every result shown whole
    // Lit pixels (neither the black inside nor the mask colour) per character cell.
    const int x0 = (image.width() - d.m_nCharsFit * d.m_nCharWidth) / 2;
    const int y0 = (image.height() - d.m_nCharHeight) / 2;
    auto lit = [&](int cell) {
        int n = 0;
        for (int y = y0; y < y0 + d.m_nCharHeight; ++y)
            for (int x = x0 + cell * d.m_nCharWidth; x < x0 + (cell + 1) * d.m_nCharWidth; ++x) {
                const QColor p = image.pixelColor(x, y);
                if (p.green() > 200 && p.blue() < 150) ++n;
                EXPECT_FALSE(p == QColor(0, 0, 128)) << "mask colour at " << x << "," << y;
            }
        return n;
    };
    const int last = d.m_nCharsFit - 1;
    const int one = lit(last), point = lit(last - 1), eight = lit(last - 2);
    EXPECT_GT(eight, one);  // seven segments against two
    EXPECT_GT(one, point);
    EXPECT_GT(point, 0);
    EXPECT_EQ(lit(0), 0);  // padding is blank
    EXPECT_EQ(image.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 255, 255));
    dlg.DestroyWindow();
}

TEST(Calculator, ResultTextInHundredthsAndThousandths)
{
    struct Case
    {
        const char* text;
        int cents;
        int thousandths;
    };
    const Case cases[] = {
        {"0", 0, 0},         {"12", 1200, 12000},
        {"1.5", 150, 1500},  {"0.05", 5, 50},
        {"0.01", 1, 10},     {"-1.25", -125, -1250},
        {"-0.5", -50, -500}, {"2.999", 299, 2999},
        {"1.15", 115, 1150}, {"2147483.64", 214748364, 2147483640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int cents = 7, thousandths = 7;
        EXPECT_TRUE(ResultToCents(c.text, cents));
        EXPECT_TRUE(ResultToThousandths(c.text, thousandths));
        EXPECT_EQ(cents, c.cents);
        EXPECT_EQ(thousandths, c.thousandths);
    }
    // Results beyond 32 bits, and what an overflowing product shows, are refused, the value kept.
    for (const char* text : {"21474836.48", "99999999999999", "inf", "-inf", "nan"}) {
        SCOPED_TRACE(text);
        int cents = 7, thousandths = 7;
        EXPECT_FALSE(ResultToCents(text, cents));
        EXPECT_FALSE(ResultToThousandths(text, thousandths));
        EXPECT_EQ(cents, 7);
        EXPECT_EQ(thousandths, 7);
    }
    int cents = 0;
    EXPECT_TRUE(ResultToCents("21474836.47", cents));
    EXPECT_EQ(cents, INT_MAX);
}

// The launchers run the calculator modally: OK gives its result in both forms, Esc gives FALSE
// and leaves the value.
TEST(Calculator, LaunchersHandTheResultToTheCaller)
{
    auto run = [](const char* keys, BOOL (*launcher)(int&), int& value) {
        Later([keys] {
            HWND dlg = ActiveDialog();
            std::istringstream in(keys);
            for (std::string key; in >> key;)
                if (key == "Esc")
                    PressKey(Qt::Key_Escape);
                else
                    ClickItem(dlg, ButtonOf(key));
        });
        return launcher(value);
    };
    int value = 0;
    EXPECT_TRUE(run("1 , 5 OK", PickAmountCents, value));
    EXPECT_EQ(value, 150);
    EXPECT_TRUE(run("1 , 5 OK", PickAmountThousandths, value));
    EXPECT_EQ(value, 1500);
    EXPECT_TRUE(run("2 / 3 OK", PickAmountCents, value));  // the display's 0.67
    EXPECT_EQ(value, 67);
    EXPECT_TRUE(run("2 / 3 OK", PickAmountThousandths, value));
    EXPECT_EQ(value, 670);
    EXPECT_TRUE(run("4 + 6 OK", PickAmountCents, value));  // OK applies the pending addition
    EXPECT_EQ(value, 1000);
    value = 5;
    EXPECT_FALSE(run("9 = Esc", PickAmountCents, value));
    EXPECT_EQ(value, 5);
}
