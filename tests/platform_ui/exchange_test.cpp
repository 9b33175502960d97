// Dialog data exchange of the class library's kinds.
#include "FakeCombo.h"
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Checks that a dialog's single DoDataExchange carries values both ways: UpdateData(FALSE) loads
// members into controls, UpdateData(TRUE) reads them back and stops with a message when a field
// does not convert or is too long. The fixture builds the dialog from a template in memory, fills
// its lists and loads it before each test. The exchange reports through a plain function that
// carries no state, so this global leads it to the running fixture's vector.
std::vector<std::string>* g_messages = nullptr;
void RecordMessage(LPCTSTR text)
{
    // Null outside a running fixture; a text arriving then is dropped.
    if (g_messages) g_messages->push_back(text);
}

DIALOG_ITEM_MODEL Item(LPCTSTR cls, int id, DWORD style, short y)
{
    DIALOG_ITEM_MODEL i;
    i.className = cls;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    i.x = 5;
    i.y = y;
    i.cx = 80;
    i.cy = 12;
    return i;
}

// One field of each kind; the members are exchanged by DoDataExchange.
class CFieldsDlg : public CDialog
{
public:
    CString text = "Hallo";
    int number = -12;
    UINT count = 7;
    long big = 100000;
    double ratio = 2.5;
    int check = 1;
    // Zero-based position in the group that starts at control 30, so 1 means button 31.
    int radio = 1;
    int cbIndex = 1;
    CString cbText = "Zwei";
    int lbIndex = 2;
    // Counts the EN_CHANGE notifications of control 10, which shows whether a load really wrote
    // its text.
    int changes = 0;
    CEdit control;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 10, text);
        // Must directly follow the DDX_Text of the same control: a failed check sends the focus to
        // the field exchanged last. When loading, it gives the edit its limit of 8.
        DDV_MaxChars(pDX, text, 8);
        DDX_Text(pDX, 11, number);
        DDX_Text(pDX, 12, count);
        DDX_Text(pDX, 13, big);
        DDX_Text(pDX, 14, ratio);
        DDX_Check(pDX, 20, check);
        DDX_Radio(pDX, 30, radio);
        DDX_CBIndex(pDX, 40, cbIndex);
        DDX_CBString(pDX, 41, cbText);
        DDX_LBIndex(pDX, 42, lbIndex);
        // Bound to the same member as control 40, so a save that touched it here would spoil the
        // index just read.
        DDX_CBIndex(pDX, 99, cbIndex);  // no such control: nothing happens
        DDX_Control(pDX, 10, control);
    }
    afx_msg void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFieldsDlg, CDialog)
ON_EN_CHANGE(10, &CFieldsDlg::OnChange)
END_MESSAGE_MAP()

class Exchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The template names this window class, so it has to be registered before the dialog is
        // created.
        fakecombo::Register();
        g_messages = &messages;
        SetDataExchangeMessageFunction(&RecordMessage);
        DIALOG_TEMPLATE_MODEL t;
        t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
        t.cx = 200;
        t.cy = 220;
        t.pointSize = 8;
        t.faceName = "MS Shell Dlg";
        // WS_GROUP on 30 opens the radio group and on 40 ends it, so 30 to 32 form one group with
        // positions 0 to 2.
        t.items = {Item("Edit", 10, WS_BORDER, 5),
                   Item("Edit", 11, WS_BORDER, 20),
                   Item("Edit", 12, WS_BORDER, 35),
                   Item("Edit", 13, WS_BORDER, 50),
                   Item("Edit", 14, WS_BORDER, 65),
                   Item("Button", 20, BS_AUTOCHECKBOX, 80),
                   Item("Button", 30, BS_AUTORADIOBUTTON | WS_GROUP, 95),
                   Item("Button", 31, BS_AUTORADIOBUTTON, 110),
                   Item("Button", 32, BS_AUTORADIOBUTTON, 125),
                   Item(fakecombo::kClass, 40, WS_GROUP, 140),
                   Item(fakecombo::kClass, 41, 0, 155),
                   Item(fakecombo::kClass, 42, 0, 170)};
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        // Control 42 is exchanged as a list box but is of the same fake class, so it is filled the
        // same way.
        for (int id : {40, 41, 42})
            for (const char* s : {"Eins", "Zwei", "Drei"}) fakecombo::Add(dlg.GetDlgItem(id)->m_hWnd, s, 0);
        // The load during creation ran while the lists were still empty. Only now can positions 1
        // and 2 and the text "Zwei" be selected.
        ASSERT_TRUE(dlg.UpdateData(FALSE));
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        SetDataExchangeMessageFunction(nullptr);
        // The vector dies with the fixture, so the global must not go on pointing at it.
        g_messages = nullptr;
    }
    CString Text(int id) const
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }
    CFieldsDlg dlg;
    std::vector<std::string> messages;
};

TEST_F(Exchange, LoadingFillsTheControlsAndSavingReadsThemBack)
{
    // OnInitDialog loaded the members.
    EXPECT_EQ(CString("Hallo"), Text(10));
    EXPECT_EQ(CString("-12"), Text(11));
    EXPECT_EQ(CString("7"), Text(12));
    EXPECT_EQ(CString("100000"), Text(13));
    EXPECT_EQ(CString("2.5"), Text(14));
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(20));
    EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(31));
    EXPECT_EQ(1, dlg.SendDlgItemMessage(40, CB_GETCURSEL));
    EXPECT_EQ(1, dlg.SendDlgItemMessage(41, CB_GETCURSEL));
    EXPECT_EQ(2, dlg.SendDlgItemMessage(42, LB_GETCURSEL));
    EXPECT_EQ(dlg.GetDlgItem(10)->m_hWnd, dlg.control.m_hWnd);
    EXPECT_EQ(8, dlg.SendDlgItemMessage(10, EM_GETLIMITTEXT));

    dlg.SetDlgItemText(10, " Welt ");
    // Blanks around a number are accepted and it reads as 42, while the text field above keeps its
    // blanks.
    dlg.SetDlgItemText(11, "  42 ");
    // Above 2147483647, the largest signed 32-bit value, so this passes only if the field is read
    // as unsigned.
    dlg.SetDlgItemText(12, "+4000000000");
    dlg.SetDlgItemText(13, "-2147483648");
    dlg.SetDlgItemText(14, "-0.125");
    dlg.CheckDlgButton(20, BST_UNCHECKED);
    dlg.CheckRadioButton(30, 32, 32);
    dlg.SendDlgItemMessage(40, CB_SETCURSEL, 2);
    dlg.SendDlgItemMessage(41, CB_SETCURSEL, 0);
    // Position -1 clears the selection, and the save must hand back that same -1.
    dlg.SendDlgItemMessage(42, LB_SETCURSEL, static_cast<WPARAM>(-1));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(CString(" Welt "), dlg.text);
    EXPECT_EQ(42, dlg.number);
    EXPECT_EQ(4000000000u, dlg.count);
    EXPECT_EQ(-2147483648L, dlg.big);
    EXPECT_DOUBLE_EQ(-0.125, dlg.ratio);
    EXPECT_EQ(0, dlg.check);
    EXPECT_EQ(2, dlg.radio);
    EXPECT_EQ(2, dlg.cbIndex);
    EXPECT_EQ(CString("Eins"), dlg.cbText);
    EXPECT_EQ(-1, dlg.lbIndex);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Exchange, LoadingSetsATextOnlyWhenItDiffers)
{
    // The loads in SetUp may already have counted, so only the difference from here on matters.
    const int before = dlg.changes;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(before, dlg.changes);  // the same text: no EN_CHANGE
    dlg.text = "Neu";
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(before + 1, dlg.changes);
}

TEST_F(Exchange, AFieldThatDoesNotReadKeepsTheFocusWithAMessage)
{
    struct Case
    {
        int id;
        const char* text;
        const char* message;
    };
    // The numbers sit just past a limit: 2147483648 is one above the largest int, 4294967296 one
    // above the largest 32-bit UINT. "1,5" fails because the decimal sign is a point, and "neun
    // Zeichen" has 12 characters where 8 are allowed.
    const Case cases[] = {
        {11, "12a", "Bitte geben Sie eine ganze Zahl ein."},
        {11, "", "Bitte geben Sie eine ganze Zahl ein."},
        {11, "2147483648", "Bitte geben Sie eine ganze Zahl ein."},
        {12, "-1", "Bitte geben Sie eine positive ganze Zahl ein."},
        {12, "4294967296", "Bitte geben Sie eine positive ganze Zahl ein."},
        {13, "99999999999", "Bitte geben Sie eine ganze Zahl ein."},
        {14, "1,5", "Bitte geben Sie eine Zahl ein."},
        {14, "-", "Bitte geben Sie eine Zahl ein."},
        {10, "neun Zeichen", "Bitte geben Sie nicht mehr als 8 Zeichen ein."},
    };
    for (const Case& c : cases) {
        // Restores the controls from the members. It has to come before the limit is lifted, since
        // a load sets the limit of control 10 again.
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        messages.clear();
        // Parks the focus on the check box, so finding it on the tested field later proves that
        // the exchange moved it.
        dlg.GetDlgItem(20)->SetFocus();
        // Qt's edit cuts text set by code at the limit, Windows' does not: lift it.
        dlg.SendDlgItemMessage(c.id, EM_LIMITTEXT, 0);
        dlg.SetDlgItemText(c.id, c.text);
        const int numberBefore = dlg.number;
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        // Comparing the whole vector also demands that exactly one message came.
        EXPECT_EQ(std::vector<std::string>{c.message}, messages) << c.text;
        EXPECT_EQ(c.id, ::GetDlgCtrlID(::GetFocus())) << c.text;
        // Start values that no correct answer matches: the full text must be selected, 0 to 3 for
        // "12a" and 0 to 0 for the empty text, so a start left at 1 fails.
        DWORD start = 1, end = 0;
        dlg.SendDlgItemMessage(c.id, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                               reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(0u, start) << c.text;
        EXPECT_EQ(static_cast<DWORD>(strlen(c.text)), end) << c.text;
        if (c.id == 11) {
            // A text that does not convert must leave the member as it was.
            EXPECT_EQ(numberBefore, dlg.number) << c.text;
        }
        dlg.SetDlgItemText(c.id, c.id == 10 ? "Hallo" : "1");
    }
}

}  // namespace
