// Combo boxes, list boxes, scroll-bar controls and progress bars as their parents and
// subclasses see them: owner drawing, keyboard searches, the edit part of a combo, selection.
#include "TestWindows.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Paints each owner-drawn item in the colour its item data names and notes what it was asked.
class Owner : public CWnd
{
public:
    // Notifications from child controls as {control id, code}, in the order they arrived. The
    // tests clear it after their set-up, so that only the step under test is compared.
    std::vector<Heard> heard;
    std::vector<DRAWITEMSTRUCT> drawn;
    UINT measuredHeight = 0;  // the answer to WM_MEASUREITEM (0: leave it)
    // The itemID of each WM_MEASUREITEM: -1 cast to UINT asks for the closed field of a combo, 0
    // for its list items.
    std::vector<UINT> measuredItems;
    // Runs inside the notification, before the base class sees it, so a test can act while the
    // sending control is still in the middle of its work.
    std::function<void(const Heard&)> onHeard;

protected:
    // Both owner-draw messages end here with TRUE; whatever else comes in takes the normal route,
    // which leads WM_COMMAND to OnCommand below.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // A copy, because the structure belongs to the sender. Its values can be compared
            // later, but its hDC is of use only while this message is handled.
            drawn.push_back(*dis);
            HBRUSH b = ::CreateSolidBrush(static_cast<COLORREF>(dis->itemData));
            ::FillRect(dis->hDC, &dis->rcItem, b);
            ::DeleteObject(b);
            return TRUE;
        }
        if (message == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measuredItems.push_back(mis->itemID);
            // With measuredHeight at 0 the structure goes back as it came, so the control keeps
            // the height it had filled in.
            if (measuredHeight) mis->itemHeight = measuredHeight;
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A control puts its window handle in lParam, while menus and accelerators send 0 there
        // and are not noted. The low word of wParam is the control's id, the high word the code.
        if (lParam) heard.push_back({LOWORD(wParam), HIWORD(wParam)});
        // The callback gets a reference into the vector. It must read what it needs before doing
        // anything that brings a further notification, since another push_back may move the
        // elements.
        if (lParam && onHeard) onHeard(heard.back());
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Two nested windows: the owner fills the client area of the top window and is the parent of most
// controls. The controls are locals of the test body, so their objects are gone before TearDown
// destroys the top window and the owner with it.
struct ListControls : ::testing::Test
{
    CWnd top;
    Owner owner;

    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 400, 300), &top, 100));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpPending();
    }
    static QWidget* W(HWND h) { return WidgetOf(h); }
    // Adds the texts in the order given. A combo with CBS_SORT puts them elsewhere, so the index
    // of an item need not be its place in the list passed here.
    static void Fill(CComboBox& c, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) c.AddString(t);
    }
};

// Goes through the three components because a COLORREF holds red in its lowest byte and a QRgb
// holds blue there; passing the number straight on would swap the two.
QColor ToQColorForTest(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

TEST_F(ListControls, AnOwnerDrawnComboDrawsItsClosedFieldAndItsItemsThroughTheOwner)
{
    // Must be set before Create: the combo asks for its heights while it is being created, as the
    // two entries in measuredItems show.
    owner.measuredHeight = 20;
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             R(10, 10, 160, 200), &owner, 7));
    EXPECT_EQ(owner.measuredItems, (std::vector<UINT>{static_cast<UINT>(-1), 0u}));
    EXPECT_EQ(combo.GetItemHeight(0), 20);
    EXPECT_EQ(combo.GetItemHeight(-1), 20);
    CRect rc;
    combo.GetWindowRect(&rc);
    // 20 for the measured field plus 6 for the frame around it. The 190 asked for in Create (200 -
    // 10) does not become the window's height.
    EXPECT_EQ(rc.Height(), 26) << "the window is as high as its field, the rest is the dropped list";
    combo.MoveWindow(10, 10, 150, 120);
    combo.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 26) << "also when it is placed again";
    // The height of 120 given to MoveWindow was not lost: it is now that of the dropped rectangle.
    combo.GetDroppedControlRect(&rc);
    EXPECT_EQ(rc.Height(), 120);

    const COLORREF colours[] = {kRed, kBlue, kGreen};
    // Without CBS_SORT each AddString appends, so the three equal texts get the indexes 0, 1 and 2
    // and the colour with the same index.
    for (int i = 0; i < 3; ++i) combo.SetItemData(combo.AddString("x"), colours[i]);
    combo.SetCurSel(1);
    // Drops whatever was drawn during set-up, so that the count of 1 below stands for this one
    // rendering.
    owner.drawn.clear();
    QImage closed = Render(combo.m_hWnd);
    ASSERT_EQ(owner.drawn.size(), 1u);
    // Refers to an element of the vector and is dead after the next clear; the checks of the field
    // must stay above it.
    const DRAWITEMSTRUCT& field = owner.drawn[0];
    EXPECT_EQ(field.CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(field.itemID, 1u);
    EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(field.hwndItem, combo.m_hWnd);
    // Two pixels inside the item's rectangle, clear of the frame. Blue is the data of item 1, the
    // current one.
    EXPECT_EQ(closed.pixel(field.rcItem.left + 2, field.rcItem.top + 2), qRgb(0, 0, 255));

    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(combo.GetDroppedState());
    // The dropped list is a Qt popup, so the test gets it from the application rather than from
    // the combo.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    owner.drawn.clear();
    QImage list(popup->size(), QImage::Format_ARGB32);
    popup->render(&list);
    ASSERT_EQ(owner.drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = owner.drawn[static_cast<size_t>(i)];
        EXPECT_EQ(d.itemID, static_cast<UINT>(i));
        EXPECT_FALSE(d.itemState & ODS_COMBOBOXEDIT);
        EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 20);
        // Samples the middle of the row: each is 20 high, so item 1 is read 10 below its top edge.
        EXPECT_EQ(QColor(list.pixel(5, d.rcItem.top + 10)), ToQColorForTest(colours[i])) << i;
    }
    EXPECT_TRUE(owner.drawn[1].itemState & ODS_SELECTED) << "the current item is highlighted";
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
}

// A combo's own keyboard search takes the next item beginning with the typed letter; a
// subclass that takes the key down (or the character) stops it.
class KeyEater : public CComboBox
{
public:
    // 0 is the value of WM_NULL, so the default lets the keyboard messages through.
    UINT eat = 0;  // WM_KEYDOWN or WM_CHAR, not passed on
    int seen = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == eat) {
            ++seen;
            return 0;
        }
        return CComboBox::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ListControls, AKeyThatASubclassDoesNotPassOnStopsTheComboSearch)
{
    struct Case
    {
        const char* what;
        UINT eat;
        // The selected index after the first and after the second press of B.
        std::vector<int> afterEachB;
    };
    // The search starts after the current item and wraps. From Buchhaltung (1) the first B finds
    // B\xFCro (2); the second passes the end, skips Aufbau (0) and comes back to 1. With either
    // message taken, the selection stays at 1.
    const Case cases[] = {
        {"passed on", 0, {2, 1}},
        {"key down taken", WM_KEYDOWN, {1, 1}},
        {"character taken", WM_CHAR, {1, 1}},
    };
    for (const Case& c : cases) {
        KeyEater combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(10, 10, 160, 200), &owner, 8));
        Fill(combo, {"Aufbau", "Buchhaltung", "B\xFCro"});
        combo.SetCurSel(1);
        combo.SetFocus();
        combo.eat = c.eat;
        // Comes after SetFocus, whose CBN_SETFOCUS would otherwise be counted with the selection
        // changes.
        owner.heard.clear();
        std::vector<int> after;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(W(combo.m_hWnd), Qt::Key_B);
            after.push_back(combo.GetCurSel());
        }
        EXPECT_EQ(after, c.afterEachB) << c.what;
        EXPECT_EQ(owner.heard.size(), c.eat ? 0u : 2u) << c.what << ": CBN_SELCHANGE per move";
        // Shows that the selection stood still because the subclass took both keys, not because
        // they never arrived.
        if (c.eat) {
            EXPECT_EQ(combo.seen, 2) << c.what;
        }
        combo.DestroyWindow();
    }
}

// The completing combo of the address page: its reflected CBN_EDITUPDATE replaces the typed text
// with the first item that begins with it and selects the rest.
class CompletingCombo : public CComboBox
{
public:
    // Starts below 0 so that the first update counts as growth, whatever its length.
    int lastLength = -1;
    HWND colourAskedFor = nullptr;

protected:
    // Handles the combo's own notification, sent back to it by the parent. TRUE marks it as dealt
    // with.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITUPDATE) {
            CString text;
            GetWindowText(text);
            const int length = text.GetLength();
            // Completes only when the text has grown. After "Mi" was completed to "Mittwoch",
            // Backspace removes the selected rest and leaves length 2, which is not more than
            // lastLength (2). Without this test the deleted rest would come straight back.
            if (length > lastLength) {
                lastLength = length;
                const int i = FindString(-1, text);
                CString item;
                if (i >= 0) GetLBText(i, item);
                if (i >= 0 && item.GetLength() >= length) {
                    // Text first, then selection, since new text resets the selection. From length
                    // to the end is selected, so the next typed letter replaces the proposed part.
                    // Setting the text from code sends no CBN_EDITUPDATE, so this does not call
                    // itself again.
                    SetWindowText(item);
                    SetEditSel(length, -1);
                }
            } else {
                lastLength = length;
            }
            return TRUE;
        }
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // For this message lParam is the handle of the edit that asks. It is only noted; the base
        // class still gives the answer.
        if (message == WM_CTLCOLOREDIT) colourAskedFor = reinterpret_cast<HWND>(lParam);
        return CComboBox::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ListControls, TheEditPartOfADropDownComboIsAWindowOfItsOwn)
{
    CompletingCombo combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, R(10, 10, 160, 200), &owner, 9));
    Fill(combo, {"Montag", "Mittwoch"});
    HWND edit = ::GetDlgItem(combo.m_hWnd, 1001);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(::GetParent(edit), combo.m_hWnd);
    char cls[16] = {};
    ::GetClassName(edit, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");

    CFont big;
    // CreatePointFont counts in tenths of a point, so this is 20 point.
    ASSERT_TRUE(big.CreatePointFont(200, "DejaVu Sans"));
    const int before = combo.GetItemHeight(-1);
    combo.SetFont(&big);
    EXPECT_GT(combo.GetItemHeight(-1), before + 5) << "the field follows the font";
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), combo.GetItemHeight(-1) + 6);
    // The font is declared after the combo and so is destroyed before it. The combo must let go of
    // it first.
    combo.SetFont(nullptr);

    combo.SetFocus();
    EXPECT_EQ(::GetFocus(), edit);
    QTest::keyClicks(W(edit), QStringLiteral("mi"));
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, "Mittwoch");
    // Start in the low word, end in the high word: the two typed letters stay unselected and the
    // selection runs to 8, the length of "Mittwoch".
    EXPECT_EQ(combo.GetEditSel(), static_cast<DWORD>(MAKELONG(2, 8)));
    QTest::keyClick(W(edit), Qt::Key_Backspace);
    combo.GetWindowText(text);
    EXPECT_EQ(text, "Mi") << "deleting the completion does not complete again";

    // Painting is what makes the edit ask for its colours, so it has to be rendered before the
    // check.
    Render(edit);
    EXPECT_EQ(combo.colourAskedFor, edit) << "the edit's colour question reaches the combo";

    // Programmatic changes of the edit part send nothing; the user's typing does.
    owner.heard.clear();
    combo.SetWindowText("Montag");
    combo.SetCurSel(0);
    EXPECT_TRUE(owner.heard.empty());
    combo.GetWindowText(text);
    EXPECT_EQ(text, "Mittwoch") << "CB_SETCURSEL shows the item in the edit (sorted: Mittwoch first)";
}

// Follows one list through its changes. After the four AddString calls it is \xC4rger, Meier,
// meier, Zander; InsertString puts Zz in front and moves Meier, with its selection and its data
// 30, from 1 to 2.
TEST_F(ListControls, SortedCombosKeepItemDataWithItsItemAndTheSelectionInPlace)
{
    CComboBox combo;
    ASSERT_TRUE(
        combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, R(10, 10, 160, 200), &owner, 10));
    EXPECT_EQ(combo.AddString("Meier"), 0);
    combo.SetItemData(0, 30);
    EXPECT_EQ(combo.AddString("\xC4rger"), 0) << "sorted by its letters: \xC4 as A";
    EXPECT_EQ(combo.AddString("Zander"), 2);
    EXPECT_EQ(combo.AddString("meier"), 2) << "an equal text goes after the others";
    combo.SetCurSel(1);
    EXPECT_EQ(combo.InsertString(0, "Zz"), 0) << "InsertString does not sort";
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetItemData(2), 30u);
    EXPECT_EQ(combo.FindStringExact(-1, "MEIER"), 2);
    EXPECT_EQ(combo.FindStringExact(2, "MEIER"), 3) << "the search starts after the index given";
    EXPECT_EQ(combo.FindString(-1, "\xE4r"), 1);
    EXPECT_EQ(combo.FindString(-1, "x"), CB_ERR);
    // Returns the number of items left. An item before the selected one has gone, so the selection
    // moves from 2 back to 1 and stays on Meier.
    EXPECT_EQ(combo.DeleteString(0), 4);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // This time the selected item itself goes, and no neighbour takes over the selection.
    // \xC4rger, meier and Zander remain.
    EXPECT_EQ(combo.DeleteString(1), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetItemData(7), static_cast<DWORD_PTR>(CB_ERR));
    CString t;
    combo.GetLBText(1, t);
    EXPECT_EQ(t, "meier");
    EXPECT_EQ(combo.GetLBTextLen(9), CB_ERR);
}

TEST_F(ListControls, ListBoxSelectionFollowsItsKindAndSendsOnlyForTheUser)
{
    struct Case
    {
        const char* what;
        DWORD style;
        // Entry 0 goes with the click on item 0, entry 1 with the click on item 2.
        std::vector<Qt::KeyboardModifiers> clicksOn0Then2;  // modifiers of the two clicks
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"single", 0, {Qt::NoModifier, Qt::NoModifier}, {2}},
        {"multiple: clicks toggle", LBS_MULTIPLESEL, {Qt::NoModifier, Qt::NoModifier}, {0, 2}},
        {"extended: a click selects one", LBS_EXTENDEDSEL, {Qt::NoModifier, Qt::NoModifier}, {2}},
        {"extended: Ctrl adds", LBS_EXTENDEDSEL, {Qt::NoModifier, Qt::ControlModifier}, {0, 2}},
        {"extended: Shift extends", LBS_EXTENDEDSEL, {Qt::NoModifier, Qt::ShiftModifier}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        CListBox list;
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | c.style, R(10, 10, 160, 200), &owner, 11));
        for (const char* t : {"a", "b", "c", "d"}) list.AddString(t);
        CRect item;
        ASSERT_EQ(list.GetItemRect(2, &item), 1);
        const int h = item.Height();
        owner.heard.clear();
        QTest::mouseClick(W(list.m_hWnd), Qt::LeftButton, c.clicksOn0Then2[0], QPoint(5, h / 2));
        // The middle of the third row: two full rows plus half of one.
        QTest::mouseClick(W(list.m_hWnd), Qt::LeftButton, c.clicksOn0Then2[1], QPoint(5, 2 * h + h / 2));
        std::vector<int> selected;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) > 0) selected.push_back(i);
        EXPECT_EQ(selected, c.selected) << c.what;
        // The first click also brings the focus, hence the single LBN_SETFOCUS. Each click then
        // reports one change, whichever kind of list it is.
        EXPECT_EQ(owner.heard,
                  (std::vector<Heard>{{11, LBN_SETFOCUS}, {11, LBN_SELCHANGE}, {11, LBN_SELCHANGE}}))
            << c.what;
        owner.heard.clear();
        // SetCurSel is for single selection; the other kinds take SetSel, where index -1 means all
        // items. Neither may notify the parent.
        if (c.style)
            list.SetSel(-1, FALSE);
        else
            list.SetCurSel(0);
        EXPECT_TRUE(owner.heard.empty()) << c.what;
        list.DestroyWindow();
    }
}

TEST_F(ListControls, AnOwnerDrawnListBoxDrawsEachItemWithItsData)
{
    owner.measuredHeight = 16;
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, R(10, 10, 160, 200),
                            &owner, 12));
    EXPECT_EQ(list.GetItemHeight(0), 16);
    list.SetItemData(list.AddString("a"), kRed);
    list.SetItemData(list.AddString("b"), kGreen);
    list.SetCurSel(1);
    owner.drawn.clear();
    const QImage img = Render(list.m_hWnd);
    ASSERT_EQ(owner.drawn.size(), 2u);
    EXPECT_EQ(owner.drawn[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_FALSE(owner.drawn[0].itemState & ODS_SELECTED);
    EXPECT_TRUE(owner.drawn[1].itemState & ODS_SELECTED);
    // Rows are 16 high, so y = 8 is the middle of item 0 and y = 24 the middle of item 1.
    EXPECT_EQ(QColor(img.pixel(5, 8)), ToQColorForTest(kRed));
    EXPECT_EQ(QColor(img.pixel(5, 24)), ToQColorForTest(kGreen));
}

// The parent sets the position of a scroll-bar control; the bar only reports.
class ScrollParent : public CWnd
{
public:
    std::vector<UINT> codes;
    CScrollBar* from = nullptr;

protected:
    // Notes the request and leaves the bar where it is, which lets the test see that the bar does
    // not move by itself.
    afx_msg void OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
    {
        codes.push_back(nSBCode);
        from = pScrollBar;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScrollParent, CWnd)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(ListControls, AScrollBarControlReportsToItsParentAndMovesOnlyWhenTold)
{
    ScrollParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 200), &top, 13));
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, R(0, 0, 17, 150), &parent, 14));
    // In order: size, mask, minimum 0, maximum 100, page 10, position 95, track position. The
    // highest position is 100 - (10 - 1) = 91, so 95 is cut to 91.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 95, 0};
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.GetScrollPos(), 91) << "clamped to max - (page - 1)";
    EXPECT_EQ(bar.GetScrollLimit(), 91);
    bar.SetScrollPos(5);
    ::SendMessage(bar.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(parent.codes, (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
    // The handler receives the test's own CScrollBar object, not a temporary one for the same
    // handle.
    EXPECT_EQ(parent.from, &bar);
    EXPECT_EQ(bar.GetScrollPos(), 5);
}

TEST_F(ListControls, AProgressBarKeepsItsPositionInItsRangeAndStartsAgainPastTheEnd)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, R(0, 0, 102, 10), &owner, 15));
    bar.SetRange(0, 20);
    int lo = -1, hi = -1;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 20);
    // SetPos and StepIt return the position before the call: 0 here, although 30 is beyond the
    // range and becomes 20.
    EXPECT_EQ(bar.SetPos(30), 0);
    EXPECT_EQ(bar.GetPos(), 20) << "clamped";
    bar.SetPos(10);
    bar.SetStep(8);
    EXPECT_EQ(bar.StepIt(), 10);
    EXPECT_EQ(bar.GetPos(), 18);
    // 18 + 8 = 26 is 6 past the upper end of 20, and these 6 are carried over from the low end.
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 6) << "past the end it starts again from the low end";
    // 10 of 20 fills about 51 of the 102 pixels, so x = 30 lies in the filled part and x = 70
    // beyond it.
    bar.SetPos(10);
    const QImage img = Render(bar.m_hWnd);
    const QColor fill = ToQColorForTest(::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(QColor(img.pixel(30, 5)), fill);
    EXPECT_NE(QColor(img.pixel(70, 5)), fill) << "half the bar is filled";
}

TEST_F(ListControls, DialogCodesOfTheListControls)
{
    CComboBox dropList, dropDown;
    CListBox list;
    CScrollBar bar;
    CProgressCtrl progress;
    ASSERT_TRUE(dropList.Create(WS_CHILD | CBS_DROPDOWNLIST, R(0, 0, 100, 100), &owner, 20));
    ASSERT_TRUE(dropDown.Create(WS_CHILD | CBS_DROPDOWN, R(0, 0, 100, 100), &owner, 21));
    ASSERT_TRUE(list.Create(WS_CHILD, R(0, 0, 100, 100), &owner, 22));
    ASSERT_TRUE(bar.Create(WS_CHILD, R(0, 0, 100, 17), &owner, 23));
    ASSERT_TRUE(progress.Create(WS_CHILD, R(0, 0, 100, 17), &owner, 24));
    struct Case
    {
        HWND h;
        LRESULT code;
    };
    // For the drop-down combo the question goes to its edit part, the window that holds the focus
    // there. It adds DLGC_HASSETSEL to the codes of the others that take characters.
    const Case cases[] = {
        {dropList.m_hWnd, DLGC_WANTCHARS | DLGC_WANTARROWS},
        {::GetDlgItem(dropDown.m_hWnd, 1001), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {list.m_hWnd, DLGC_WANTCHARS | DLGC_WANTARROWS},
        {bar.m_hWnd, DLGC_WANTARROWS},
        {progress.m_hWnd, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(::SendMessage(c.h, WM_GETDLGCODE, 0, 0), c.code);
}

}  // namespace

namespace {

// Returns void because ASSERT_TRUE needs it. A failure there ends this helper but not the test
// that called it.
void SolidBitmap(CBitmap& b, int w, int h, COLORREF c)
{
    std::vector<unsigned char> bits;
    // Four bytes a pixel in the order blue, green, red, unused. Rows of 32-bit pixels need no
    // padding, so the pixels can simply follow each other.
    for (int i = 0; i < w * h; ++i) bits.insert(bits.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    ASSERT_TRUE(b.CreateBitmap(w, h, 1, 32, bits.data()));
}

TEST_F(ListControls, ABitmapButtonShowsTheBitmapOfItsState)
{
    CBitmapButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 100, 100), &top, 30));
    // The bitmap for the focused state is left empty on purpose of the third case, which expects
    // the normal one in its place.
    SolidBitmap(button.m_bitmap, 24, 16, kRed);
    SolidBitmap(button.m_bitmapSel, 24, 16, kBlue);
    SolidBitmap(button.m_bitmapDisabled, 24, 16, kGreen);
    button.SizeToContent();
    CRect rc;
    button.GetClientRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(24, 16));
    struct Case
    {
        const char* what;
        std::function<void()> act;
        COLORREF shown;
    };
    // The cases build on each other and must run in this order: the third first releases the
    // button that the second pressed, and the last disables it while it has the focus.
    const Case cases[] = {
        {"normal", [] {}, kRed},
        {"pressed", [&] { button.SetState(TRUE); }, kBlue},
        {"focused, no bitmap of its own",
         [&] {
             button.SetState(FALSE);
             button.SetFocus();
         },
         kRed},
        {"disabled", [&] { button.EnableWindow(FALSE); }, kGreen},
    };
    for (const Case& c : cases) {
        c.act();
        // (12, 8) is the centre of the 24 x 16 bitmap.
        EXPECT_EQ(QColor(Render(button.m_hWnd).pixel(12, 8)), ToQColorForTest(c.shown)) << c.what;
    }
}

TEST_F(ListControls, TheDroppedListTakesItsKeysThroughTheCombo)
{
    KeyEater combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(10, 10, 160, 200), &owner, 31));
    Fill(combo, {"eins", "zwei", "drei"});
    combo.SetCurSel(0);
    combo.SetFocus();
    QTest::keyClick(W(combo.m_hWnd), Qt::Key_F4);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Dropping the list has sent its own notifications; from here on only the keys count.
    owner.heard.clear();
    // The keys go to the popup yet act on the combo: Down moves from eins (0) to zwei (1), D then
    // finds drei (2). These are the two CBN_SELCHANGE expected at the end.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_D);
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.eat = WM_KEYDOWN;
    QTest::keyClick(popup, Qt::Key_E);
    EXPECT_EQ(combo.GetCurSel(), 2) << "a key down taken by the subclass does not search";
    // Return arrives as a key down too, and would be swallowed if this were left set.
    combo.eat = 0;
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(owner.heard,
              (std::vector<Heard>{
                  {31, CBN_SELCHANGE}, {31, CBN_SELCHANGE}, {31, CBN_SELENDOK}, {31, CBN_CLOSEUP}}));
}

TEST_F(ListControls, AChoiceHandlerThatDestroysTheComboEndsTheDroppedListCleanly)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(10, 10, 160, 200), &owner, 32));
    Fill(combo, {"eins", "zwei", "drei"});
    // Kept aside because the object loses its handle when the handler destroys the window.
    const HWND h = combo.m_hWnd;
    owner.onHeard = [&](const Heard& heard) {
        // Destroys the combo at the first of the two codes to arrive, while the combo is still
        // sending it.
        if (heard.code == CBN_SELENDOK || heard.code == CBN_SELCHANGE) combo.DestroyWindow();
    };
    QTest::mouseClick(W(h), Qt::LeftButton, {}, QPoint(5, 5));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(5, popup->height() / 2));
    // The lambda holds a reference to the local combo, while the owner lives on until the fixture
    // ends.
    owner.onHeard = nullptr;
    PumpPending();
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The owner notes a code before it calls the handler, so a CBN_SELCHANGE would show even if it
    // were the one that destroyed the combo. The check therefore also fixes that CBN_SELENDOK
    // comes first.
    for (const Heard& heard : owner.heard)
        EXPECT_TRUE(heard.code != CBN_CLOSEUP && heard.code != CBN_SELCHANGE)
            << "after the combo went: " << heard;
}

TEST_F(ListControls, ASimpleComboShowsItsListBelowItsEdit)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE, R(10, 10, 160, 150), &owner, 33));
    Fill(combo, {"eins", "zwei"});
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), 140) << "a simple combo keeps its height";
    // The list begins 7 pixels below the height of the field, so the click at one and a half rows
    // further down hits the middle of item 1.
    const int field = combo.GetItemHeight(-1) + 7, item = combo.GetItemHeight(0);
    owner.heard.clear();
    QTest::mouseDClick(W(combo.m_hWnd), Qt::LeftButton, {}, QPoint(5, field + item + item / 2));
    EXPECT_EQ(combo.GetCurSel(), 1);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, "zwei");
    EXPECT_EQ(owner.heard, (std::vector<Heard>{{33, CBN_SETFOCUS}, {33, CBN_SELCHANGE}, {33, CBN_DBLCLK}}));
}

TEST_F(ListControls, AListBoxWithAScrollBarShowsItWhenItsItemsDoNotFit)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, R(10, 10, 160, 110), &owner, 34));
    list.AddString("0");
    // The control takes the style bit away itself while nothing needs scrolling, although Create
    // asked for it.
    EXPECT_FALSE(list.GetStyle() & WS_VSCROLL) << "one item fits";
    for (int i = 1; i < 30; ++i) list.AddString(CString(static_cast<char>('0' + i % 10)));
    EXPECT_TRUE(list.GetStyle() & WS_VSCROLL) << "the bar comes back when the items do not fit";
    const int h = list.GetItemHeight(0);
    CRect rc;
    list.GetClientRect(&rc);
    // Whole rows only. Were 6 in view, the last page of the 30 items would start at 30 - 6 = 24.
    const int visible = rc.Height() / h;
    list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(list.GetTopIndex(), 1);
    // The bar counts in items, not in pixels, so its position equals the top index.
    EXPECT_EQ(::GetScrollPos(list.m_hWnd, SB_VERT), 1);
    list.SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(list.GetTopIndex(), 30 - visible);
    QTest::mouseClick(W(list.m_hWnd), Qt::LeftButton, {}, QPoint(5, h / 2));
    EXPECT_EQ(list.GetCurSel(), 30 - visible) << "a click hits the item shown there";
    // Emptying the list must undo the scrolling as well, or the next items would start out of
    // view.
    list.ResetContent();
    EXPECT_FALSE(list.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

}  // namespace
