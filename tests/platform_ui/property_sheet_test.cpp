// Property sheets: pages made when first shown, leaving a page (and its refusal), OK, Cancel
// and Apply over the pages that were made, the start page, and the sheet's tab control.
#include "TestWindows.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kValue = 1001;
constexpr int kPageButton = 1002;
constexpr int kChoice = 1003;

// The pages append to this log in the order they are called, as "made 0", "set 0", "kill 0", so
// one comparison checks both which calls came and their order. SetUp empties it, and a test that
// runs several sheets has to clear it between them.
std::vector<std::string> g_log;
std::vector<std::string> g_messages;

// SetUp installs this as the message function of the data exchange, so a field that cannot be read
// leaves its text in g_messages, where a test can count it.
void RecordMessage(LPCTSTR text)
{
    g_messages.emplace_back(text);
}

// Builds a page template in memory, so no resource is needed. Sizes and positions are dialog
// units, not pixels: a test that compares them with a window must put them through MapDialogRect
// first.
DIALOG_TEMPLATE_MODEL PageTemplate(LPCTSTR caption, short cx = 180, short cy = 90)
{
    DIALOG_TEMPLATE_MODEL t;
    t.style = DS_SETFONT | WS_CHILD | WS_CAPTION;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.pointSize = 8;
    t.faceName = "MS Shell Dlg";
    DIALOG_ITEM_MODEL edit;
    edit.className = "Edit";
    edit.id = kValue;
    edit.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    edit.x = 10;
    edit.y = 10;
    edit.cx = 60;
    edit.cy = 12;
    DIALOG_ITEM_MODEL button;
    button.className = "Button";
    // The literal is split because a hex escape takes as many hex digits as follow it: in one
    // piece, the "e" of "en" would be read as part of the character code.
    button.text =
        "Schlie\xDF"
        "en";
    button.id = kPageButton;
    button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    button.x = 10;
    button.y = 30;
    button.cx = 60;
    button.cy = 14;
    DIALOG_ITEM_MODEL choice;
    choice.className = "ComboBox";
    choice.id = kChoice;
    choice.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
    choice.x = 10;
    choice.y = 50;
    choice.cx = 60;
    choice.cy = 60;
    // The order here is the order of the controls in the page, and so their Tab order. The Tab
    // test expects exactly edit, button, combo box.
    t.items = {edit, button, choice};
    return t;
}

// A page that logs its calls under its number and can be told to refuse being left or applied. The
// refusal flags are read at each call, so a step may switch them while the sheet is running.
class LogPage : public CPropertyPage
{
public:
    LogPage(int n, const DIALOG_TEMPLATE_MODEL& t) : CPropertyPage(t), m_name(std::to_string(n)) {}

    int value = 0;
    bool refuseKill = false;
    bool refuseApply = false;
    // Run by the page's button if set. What it captures must still exist when the button is
    // clicked; the pages belong to the fixture and outlive a test's local sheet.
    std::function<void()> onButton;

    BOOL OnSetActive() override
    {
        g_log.push_back("set " + m_name);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        g_log.push_back("kill " + m_name);
        // With refuseKill set the base class is not called, so the fields are not read and no
        // message comes. Otherwise the base decides, and it refuses too when DoDataExchange fails
        // on a field.
        return !refuseKill && CPropertyPage::OnKillActive();
    }
    // A refusal here is not logged itself. It shows in the log as a "kill" that no "ok" follows,
    // because the base OnApply is what leads to OnOK.
    BOOL OnApply() override { return !refuseApply && CPropertyPage::OnApply(); }
    void OnOK() override { g_log.push_back("ok " + m_name); }
    void OnCancel() override { g_log.push_back("cancel " + m_name); }

protected:
    BOOL OnInitDialog() override
    {
        // Logged before the base class runs, so that "made" stands ahead of whatever the base call
        // may bring about.
        g_log.push_back("made " + m_name);
        return CPropertyPage::OnInitDialog();
    }
    // value is a number, so text such as "zwei" makes the exchange fail. The same line writes
    // value into the edit when the page is set up: a new page shows 0.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kValue, value); }
    afx_msg void OnPageButton()
    {
        if (onButton) onButton();
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(LogPage, CPropertyPage)
ON_BN_CLICKED(kPageButton, &LogPage::OnPageButton)
END_MESSAGE_MAP()

// Runs the steps one after the other from the event loop (inside the sheet's modal loop).
void Steps(std::vector<std::function<void()>> steps)
{
    // The steps run long after this function has returned, so the list and the index live on the
    // heap, held by the closure.
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto index = std::make_shared<size_t>(0);
    // The closure gets only a weak pointer to itself. With a strong one it would own itself and
    // never be freed; as it is, the pending timer holds it, and it goes when no timer is left.
    auto next = std::make_shared<std::function<void()>>();
    *next = [shared, index, weak = std::weak_ptr<std::function<void()>>(next)] {
        // One more timer fires after the last step and ends the chain here.
        if (*index >= shared->size()) return;
        // The index moves on before the step runs, and the next timer is set after the step has
        // returned. A step that turns an event loop of its own therefore does not start the next
        // one early.
        auto step = (*shared)[(*index)++];
        step();
        if (auto n = weak.lock()) QTimer::singleShot(0, [n] { (*n)(); });
    };
    // Nothing runs until an event loop turns, so a test calls Steps first and DoModal after it.
    // The steps capture the test's locals by reference: one still waiting when the test returns
    // would reach for objects that are gone.
    QTimer::singleShot(0, [next] { (*next)(); });
}

void Click(HWND h, QPoint at = QPoint(3, 3))
{
    QTest::mouseClick(WidgetOf(h), Qt::LeftButton, {}, at);
}

// Clicks the middle of the tab as a user would, so the change goes through the tab control and the
// sheet asks the active page first. A failed ASSERT leaves this helper alone; the step that called
// it goes on.
void ClickTab(CPropertySheet& sheet, int index)
{
    CTabCtrl* tab = sheet.GetTabControl();
    ASSERT_NE(tab, nullptr);
    CRect r;
    ASSERT_TRUE(tab->GetItemRect(index, &r));
    Click(tab->m_hWnd, QPoint(r.CenterPoint().x, r.CenterPoint().y));
}

// The id is looked up among the parent's direct children: the sheet for OK and Cancel, the page
// for its own button.
void ClickButton(CWnd& parent, int id)
{
    HWND b = ::GetDlgItem(parent.m_hWnd, id);
    ASSERT_NE(b, nullptr) << id;
    Click(b);
}

// The page must have been made, since the text goes to its edit window. The page's value stays as
// it was until the exchange reads the edit.
void Type(CPropertyPage& page, LPCTSTR text)
{
    ::SetDlgItemText(page.m_hWnd, kValue, text);
}

// The sheets are locals of the tests and take pointers to these pages, so the pages live in the
// fixture and outlast them. One page can then serve several sheets in turn.
struct PropertySheet : ::testing::Test
{
    CWnd top;
    // The second page is the largest, 200 by 120 against 180 by 90, and is not the first one
    // shown. That lets a test see that the sheet's size also counts pages that are not made yet.
    LogPage p0{0, PageTemplate("Adresse")}, p1{1, PageTemplate("Gruppen", 200, 120)},
        p2{2, PageTemplate("Memo")};

    void SetUp() override
    {
        g_log.clear();
        g_messages.clear();
        SetDataExchangeMessageFunction(&RecordMessage);
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The message function is a global setting and has to be taken back, or it would stay in
        // force after this test.
        SetDataExchangeMessageFunction(nullptr);
        top.DestroyWindow();
        PumpPending();
    }
    // The order gives the indexes the tests use: p0 is page 0, p1 page 1, p2 page 2.
    void AddPages(CPropertySheet& sheet)
    {
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
    }
    // The handle tells whether a page has a window: null before it is first shown, and null again
    // once the sheet has closed.
    bool Made(const CPropertyPage& p) const { return p.m_hWnd != nullptr; }
};

TEST_F(PropertySheet, PagesAreMadeWhenFirstShownAndCancelReachesOnlyThose)
{
    CPropertySheet sheet("Mitarbeiter", &top);
    AddPages(sheet);
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetPage(1), &p1);
    // The tab control belongs to the sheet's window, so there is none before DoModal.
    EXPECT_EQ(sheet.GetTabControl(), nullptr);
    Steps({[&] {
               EXPECT_TRUE(Made(p0));
               EXPECT_FALSE(Made(p1));
               EXPECT_FALSE(Made(p2));
               EXPECT_EQ(sheet.GetActivePage(), &p0);
               CTabCtrl* tab = sheet.GetTabControl();
               ASSERT_NE(tab, nullptr);
               EXPECT_EQ(tab->GetDlgCtrlID(), 12320);
               EXPECT_EQ(tab->GetItemCount(), 3);
               // Apply shows disabled until a page is changed.
               HWND apply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
               ASSERT_NE(apply, nullptr);
               EXPECT_FALSE(::IsWindowEnabled(apply));
           },
           [&] {
               // Tabs carry the pages' captions; the pages lie inside the tab control's display area.
               CTabCtrl* tab = sheet.GetTabControl();
               char text[32] = {};
               TCITEM item{TCIF_TEXT, 0, 0, text, sizeof text, 0, 0};
               tab->GetItem(2, &item);
               EXPECT_STREQ(text, "Memo");
               CRect display;
               // GetWindowRect gives screen coordinates and AdjustRect with FALSE cuts the window
               // rectangle down to the display area, so the result can be compared directly with
               // the page's screen rectangle.
               tab->GetWindowRect(&display);
               tab->AdjustRect(FALSE, &display);
               CRect page;
               p0.GetWindowRect(&page);
               EXPECT_EQ(page, display);
               // The largest page decides the size.
               CRect large(0, 0, 200, 120);
               ::MapDialogRect(sheet.m_hWnd, &large);
               // These are the measures of p1, which has no window at this point, so its template
               // must have supplied them.
               EXPECT_EQ(display.Width(), large.Width());
               EXPECT_TRUE(::IsWindowVisible(p0.m_hWnd));
           },
           [&] { ClickTab(sheet, 2); },
           [&] {
               EXPECT_TRUE(Made(p2));
               EXPECT_FALSE(Made(p1));
               EXPECT_FALSE(::IsWindowVisible(p0.m_hWnd));
               EXPECT_TRUE(::IsWindowVisible(p2.m_hWnd));
               EXPECT_EQ(sheet.GetActiveIndex(), 2);
               ClickButton(sheet, IDCANCEL);
           }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Page 2 is made only after page 0 has agreed to be left. Cancel asks no page for leave, hence
    // no "kill 2", and it passes over page 1, which was never made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"made 0", "set 0", "kill 0", "made 2", "set 2", "cancel 0",
                                               "cancel 2"}));
    EXPECT_FALSE(Made(p0));
    EXPECT_FALSE(Made(p2));
}

// Looks up the focus at each call, so a row of keys follows the focus from control to control.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(WidgetOf(::GetFocus()), static_cast<Qt::Key>(key), mods);
}

// Tab runs through the page, the sheet's buttons and the tabs; the Ctrl keys turn the pages
// whatever has the focus, also a combo box that would take Ctrl+PgDn itself.
TEST_F(PropertySheet, TabReachesTheButtonsAndTheTabsAndTheCtrlKeysTurnThePages)
{
    CPropertySheet sheet("Mitarbeiter", &top);
    AddPages(sheet);
    std::vector<int> forward, backward, pages;
    int choiceAfter = -1;
    // Esc should end the sheet in the first step, yet the timer for the second is already set and
    // may fire in a later event loop, when the sheet is gone. The step holds this flag by value
    // and reads it before it touches the sheet.
    const auto running = std::make_shared<bool>(true);
    Steps({[&] {
               // The id is noted before the key is sent. Seven rounds cover the six stops and the
               // return to the edit; the seventh Tab then moves on to the page's button.
               for (int i = 0; i < 7; ++i) {
                   forward.push_back(::GetDlgCtrlID(::GetFocus()));
                   Key(Qt::Key_Tab);
               }
               // Here the id is noted after the key. From the page's button the first Shift+Tab
               // goes back to the edit, the second wraps round to the tab control, 12320.
               for (int i = 0; i < 2; ++i) {
                   Key(Qt::Key_Tab, Qt::ShiftModifier);
                   backward.push_back(::GetDlgCtrlID(::GetFocus()));
               }
               // The combo box gets two entries with the first chosen, so a key it took for itself
               // could move its choice. choiceAfter staying 0 shows that the sheet had the key.
               HWND choice = ::GetDlgItem(p0.m_hWnd, kChoice);
               ::SendMessage(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("eins"));
               ::SendMessage(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zwei"));
               ::SendMessage(choice, CB_SETCURSEL, 0, 0);
               ::SetFocus(choice);
               Key(Qt::Key_PageDown, Qt::ControlModifier);
               choiceAfter = static_cast<int>(::SendMessage(choice, CB_GETCURSEL, 0, 0));
               pages.push_back(sheet.GetActiveIndex());
               Key(Qt::Key_PageUp, Qt::ControlModifier);
               pages.push_back(sheet.GetActiveIndex());
               // Both ends wrap: Ctrl+Shift+Tab goes from page 0 to page 2, and Ctrl+Tab from page
               // 2 to page 0. With the two keys before, pages becomes 1, 0, 2, 0.
               Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
               pages.push_back(sheet.GetActiveIndex());
               Key(Qt::Key_Tab, Qt::ControlModifier);
               pages.push_back(sheet.GetActiveIndex());
               // The focus went along into the page shown.
               EXPECT_TRUE(::IsChild(p0.m_hWnd, ::GetFocus()));
               Key(Qt::Key_Escape);
           },
           [&, running] {
               if (*running && sheet.m_hWnd) sheet.EndDialog(IDOK);  // Esc went nowhere
           }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    *running = false;
    // Apply is disabled and left out.
    EXPECT_EQ(forward, (std::vector<int>{kValue, kPageButton, kChoice, IDOK, IDCANCEL, 12320, kValue}));
    EXPECT_EQ(backward, (std::vector<int>{kValue, 12320}));
    EXPECT_EQ(choiceAfter, 0);
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 2, 0}));
}

// A page whose last controls are a group of two radio buttons, as a station's mode choice:
// Up and Down move and choose within the group and never leave the page for the sheet's buttons.
TEST_F(PropertySheet, UpAndDownStayInARadioGroupOfThePage)
{
    constexpr int kNormal = 1010, kTerminal = 1011;
    DIALOG_TEMPLATE_MODEL t = PageTemplate("Station");
    DIALOG_ITEM_MODEL normal;
    normal.className = "Button";
    normal.text = "Normal";
    normal.id = kNormal;
    normal.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
    normal.x = 90;
    normal.y = 10;
    normal.cx = 60;
    normal.cy = 10;
    DIALOG_ITEM_MODEL terminal = normal;
    terminal.text = "Terminal";
    terminal.id = kTerminal;
    // WS_GROUP is left out here, so this button belongs to the group that the first one opens. It
    // is the page's last control, which means the group ends where the page does.
    terminal.style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    terminal.y = 22;
    t.items.push_back(normal);
    t.items.push_back(terminal);
    LogPage station{3, t};
    CPropertySheet sheet("Optionen", &top);
    sheet.AddPage(&station);
    std::vector<int> focus;
    std::vector<UINT> terminalChecked;
    Steps({[&] {
               ::CheckRadioButton(station.m_hWnd, kNormal, kTerminal, kNormal);
               ::SetFocus(::GetDlgItem(station.m_hWnd, kNormal));
               // Two buttons and two keys each way make the focus wrap in both directions: Down to
               // Terminal, Down round to Normal, Up round to Terminal, Up to Normal.
               for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}) {
                   Key(key);
                   focus.push_back(::GetDlgCtrlID(::GetFocus()));
                   // The check mark is noted with the focus, because an arrow key has to move both
                   // together.
                   terminalChecked.push_back(::IsDlgButtonChecked(station.m_hWnd, kTerminal));
               }
               sheet.EndDialog(IDCANCEL);
           }});
    sheet.DoModal();
    EXPECT_EQ(focus, (std::vector<int>{kTerminal, kNormal, kTerminal, kNormal}));
    EXPECT_EQ(terminalChecked, (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
}

TEST_F(PropertySheet, TheStartPageIsTheOnlyPageMadeAtFirst)
{
    struct Case
    {
        const char* what;
        std::function<void(CPropertySheet&)> choose;
        int shown;
    };
    const Case cases[] = {
        {"the constructor's page", [](CPropertySheet&) {}, 2},
        {"m_psh.nStartPage", [](CPropertySheet& s) { s.m_psh.nStartPage = 1; }, 1},
        {"SetActivePage before DoModal", [](CPropertySheet& s) { s.SetActivePage(1); }, 1},
        {"a start page beyond the pages", [](CPropertySheet& s) { s.m_psh.nStartPage = 7; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        // The constructor asks for page 2, so the first case differs from a sheet that simply
        // starts at page 0. In the last case, index 7 falls back to page 0 and not to this 2.
        CPropertySheet sheet("Mitarbeiter", &top, 2);
        AddPages(sheet);
        c.choose(sheet);
        Steps({[&] {
            EXPECT_EQ(sheet.GetActiveIndex(), c.shown);
            EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), c.shown);
            ClickButton(sheet, IDOK);
        }});
        EXPECT_EQ(sheet.DoModal(), IDOK);
        const std::string n = std::to_string(c.shown);
        // Pages are reused from case to case. Page 1 is shown in two of them and logs "made 1"
        // both times, so closing a sheet must leave a page ready to be made anew.
        EXPECT_EQ(g_log, (std::vector<std::string>{"made " + n, "set " + n, "kill " + n, "ok " + n}));
    }
}

TEST_F(PropertySheet, APageThatRefusesToBeLeftKeepsItsTabAndHoldsOk)
{
    CPropertySheet sheet("Mitarbeiter", &top);
    AddPages(sheet);
    p0.refuseKill = true;
    Steps({[&] { ClickTab(sheet, 1); },
           [&] {
               EXPECT_EQ(sheet.GetActiveIndex(), 0);
               // The click was on tab 1, so the tab control's selection must end up on the page
               // still shown.
               EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
               EXPECT_FALSE(Made(p1));
               // A change of page from code asks the active page just as a click does.
               EXPECT_FALSE(sheet.SetActivePage(2));
               EXPECT_FALSE(Made(p2));
               ClickButton(sheet, IDOK);
           },
           [&] {
               EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));  // OK was held
               // A field that cannot be read refuses too, with the exchange's message.
               p0.refuseKill = false;
               Type(p0, "zwei");
               ClickTab(sheet, 1);
           },
           [&] {
               EXPECT_EQ(sheet.GetActiveIndex(), 0);
               // Only the unreadable "zwei" gave a message. The three refusals before it came from
               // refuseKill, which ends OnKillActive ahead of the exchange.
               EXPECT_EQ(g_messages.size(), 1u);
               Type(p0, "42");
               ClickTab(sheet, 1);
           },
           [&] {
               EXPECT_EQ(sheet.GetActiveIndex(), 1);
               ClickButton(sheet, IDOK);
           }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(p0.value, 42);
    // Page 0 is asked five times: by the click on tab 1, by SetActivePage, by OK, by the click
    // with "zwei" and by the click with "42". OK then asks just the active page 1, and "ok" goes
    // to both made pages in page order.
    EXPECT_EQ(g_log, (std::vector<std::string>{"made 0", "set 0", "kill 0", "kill 0", "kill 0", "kill 0",
                                               "kill 0", "made 1", "set 1", "kill 1", "ok 0", "ok 1"}));
}

// A sheet whose OK checks the pages first: with an empty second page it shows that page again.
class CheckingSheet : public CPropertySheet
{
public:
    CheckingSheet(CWnd* parent, LogPage& needed) : CPropertySheet("Optionen", parent), m_needed(needed) {}
    int refusals = 0;

protected:
    void OnOK() override
    {
        // value changes only when the exchange reads the page, so the edit is looked at as well.
        // After "7" is typed value is still 0, but the edit gives 7 and OK goes through. The
        // handle is tested first because a page not yet made has no edit to read.
        if (m_needed.value == 0 &&
            (!m_needed.m_hWnd || ::GetDlgItemInt(m_needed.m_hWnd, kValue, nullptr, FALSE) == 0)) {
            ++refusals;
            // Returning without the base class keeps the sheet open. SetActivePage goes the usual
            // way: the page being left is asked first.
            SetActivePage(&m_needed);
            return;
        }
        CPropertySheet::OnOK();
    }

private:
    LogPage& m_needed;
};

TEST_F(PropertySheet, ASheetsOwnOkCanRefuseAndShowAPageAgain)
{
    CheckingSheet sheet(&top, p1);
    AddPages(sheet);
    // The flag has to be set before DoModal, which builds the sheet's buttons.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    Steps({[&] {
               EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), nullptr);
               // Page 1 is visited and left while empty, so that the refusal later shows a page
               // that already has its window.
               ClickTab(sheet, 1);
           },
           [&] { ClickTab(sheet, 0); },
           [&] {
               // Enter in the page's edit is the sheet's OK.
               ::SetFocus(::GetDlgItem(p0.m_hWnd, kValue));
               QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Return);
           },
           [&] {
               EXPECT_EQ(sheet.refusals, 1);
               EXPECT_EQ(sheet.GetActiveIndex(), 1);
               ASSERT_TRUE(Made(p1));
               Type(p1, "7");
               // The focus followed to the page shown.
               EXPECT_EQ(::GetFocus(), ::GetDlgItem(p1.m_hWnd, kValue));
               ClickButton(sheet, IDOK);
           }});
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(p1.value, 7);
    // Page 1 is "made" once and "set" twice. The "kill 0" before the second "set 1" comes from the
    // refusal's change of page; the OK that succeeds gives "kill 1", "ok 0" and "ok 1".
    EXPECT_EQ(g_log, (std::vector<std::string>{"made 0", "set 0", "kill 0", "made 1", "set 1", "kill 1",
                                               "set 0", "kill 0", "set 1", "kill 1", "ok 0", "ok 1"}));
}

TEST_F(PropertySheet, ApplyFollowsTheChangedPagesAndARefusingPageKeepsTheSheetOpen)
{
    CPropertySheet sheet("Optionen", &top);
    AddPages(sheet);
    // Declared outside the steps because the first finds the button and the second looks at it
    // again.
    HWND apply = nullptr;
    Steps({[&] {
               apply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
               ASSERT_NE(apply, nullptr);
               p0.SetModified();
               EXPECT_TRUE(::IsWindowEnabled(apply));
               Click(apply);
           },
           [&] {
               EXPECT_FALSE(::IsWindowEnabled(apply));
               EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
               p0.refuseApply = true;
               ClickButton(sheet, IDOK);
           },
           [&] {
               EXPECT_TRUE(::IsWindowVisible(sheet.m_hWnd));
               p0.refuseApply = false;
               // Esc in a page is the sheet's Cancel.
               ::SetFocus(::GetDlgItem(p0.m_hWnd, kValue));
               QTest::keyClick(WidgetOf(::GetFocus()), Qt::Key_Escape);
           }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Apply gives "kill 0", "ok 0" and leaves the sheet open. The refused OK gives "kill 0" with
    // no "ok 0" after it, and Esc gives "cancel 0".
    EXPECT_EQ(g_log, (std::vector<std::string>{"made 0", "set 0", "kill 0", "ok 0", "kill 0", "cancel 0"}));
}

TEST_F(PropertySheet, APageButtonHandlerThatClosesOrDestroysTheSheetEndsItCleanly)
{
    struct Case
    {
        const char* what;
        std::function<void(CPropertySheet&)> close;
        // What DoModal must return. A sheet destroyed without a result counts as cancelled.
        INT_PTR result;
    };
    const Case cases[] = {
        {"PressButton(PSBTN_OK)", [](CPropertySheet& s) { s.PressButton(PSBTN_OK); }, IDOK},
        {"EndDialog", [](CPropertySheet& s) { s.EndDialog(IDCANCEL); }, IDCANCEL},
        {"DestroyWindow", [](CPropertySheet& s) { s.DestroyWindow(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertySheet sheet("Mitarbeiter", &top);
        AddPages(sheet);
        p0.onButton = [&] {
            // Closes the sheet from inside the click on one of its own controls, so the page's
            // code is still on the call stack when the sheet is told to end.
            c.close(sheet);
            // The page is still whole while its handler runs.
            g_log.push_back("after handler");
        };
        Steps({[&] { ClickButton(p0, kPageButton); }});
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_FALSE(Made(p0));
        EXPECT_FALSE(::IsWindow(sheet.m_hWnd));
        // Whatever closing logs, such as the "ok 0" of PSBTN_OK, comes before this entry: nothing
        // reaches the pages' log once the handler has returned.
        EXPECT_EQ(g_log.back(), "after handler");
        g_log.clear();
        // The handler holds references to this round's sheet and case, and p0 lives on after both.
        p0.onButton = nullptr;
    }
    // The modal loop disables the owner; each way of closing has to enable it again.
    EXPECT_TRUE(::IsWindowEnabled(top.m_hWnd));
}

// The program's sheet puts an owner-drawn tab control of its own on id 12320.
class DrawnTabs : public CTabCtrl
{
public:
    std::vector<std::pair<UINT, UINT>> drawn;  // tab, state
    int erased = 0;

    // Notes the tab and its state and paints nothing, so a test can compare the calls.
    void DrawItem(LPDRAWITEMSTRUCT d) override { drawn.emplace_back(d->itemID, d->itemState); }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC*)
    {
        ++erased;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DrawnTabs, CTabCtrl)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class DrawnSheet : public CPropertySheet
{
public:
    explicit DrawnSheet(CWnd* parent) : CPropertySheet("Mitarbeiter", parent) {}
    DrawnTabs tabs;

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CPropertySheet::OnInitDialog();
        // Ties the existing window to this object: its messages now go through DrawnTabs' map, and
        // GetTabControl returns this object. The base class has to run first, since the tab
        // control must exist by now.
        tabs.SubclassWindow(GetTabControl()->m_hWnd);
        tabs.ModifyStyle(0, TCS_OWNERDRAWFIXED);
        return result;
    }
};

TEST_F(PropertySheet, TheTabControlCanBeSubclassedAndDrawnByItsOwnObject)
{
    DrawnSheet sheet(&top);
    AddPages(sheet);
    Steps({[&] {
               EXPECT_EQ(sheet.GetTabControl(), &sheet.tabs);
               EXPECT_EQ(sheet.tabs.GetDlgCtrlID(), 12320);
               // Drops what earlier paints left, so the exact list below stems from Render. erased
               // is not reset, which is why it is checked with "at least".
               sheet.tabs.drawn.clear();
               Render(sheet.tabs.m_hWnd);
               EXPECT_GE(sheet.tabs.erased, 1);
               // The selected tab 0 is drawn last, after 1 and 2.
               EXPECT_EQ(sheet.tabs.drawn,
                         (std::vector<std::pair<UINT, UINT>>{{1, 0}, {2, 0}, {0, ODS_SELECTED}}));
               ClickTab(sheet, 1);  // the sheet still hears the user's choice
           },
           [&] {
               EXPECT_EQ(sheet.GetActiveIndex(), 1);
               EXPECT_TRUE(Made(p1));
               ClickButton(sheet, IDCANCEL);
           }});
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The object outlives its window and must have let go of the handle when the sheet closed.
    EXPECT_EQ(sheet.tabs.m_hWnd, nullptr);
}

TEST_F(PropertySheet, ASheetWithoutPagesOrWithAPageWithoutTemplateIsNotShown)
{
    CPropertySheet empty("leer", &top);
    EXPECT_EQ(empty.DoModal(), -1);
    CPropertySheet sheet("Mitarbeiter", &top);
    CPropertyPage missing(59999);
    // The first page is sound and only the second lacks a template. The log stays empty all the
    // same, so no page may be made before the failure is known.
    sheet.AddPage(&p0);
    sheet.AddPage(&missing);
    EXPECT_EQ(sheet.DoModal(), -1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(::IsWindowEnabled(top.m_hWnd));
}

}  // namespace
