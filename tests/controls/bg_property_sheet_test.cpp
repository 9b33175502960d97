// The property-sheet base run modally with the program's pages: no Apply button, translated
// texts, tabs in their pages' colours, a background that leaves the pages alone, and a sheet
// ended from a page's own button.
#include "controls/dialogs/BgPropertyPage.h"
#include "controls/look/LookTables.h"
#include "controls/notebox/FlatButton.h"
#include "controls/sheet/BgPropertySheet.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/LanguageTestSupport.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs CBgPropertySheet through its real modal loop and looks at it from inside. In the tests that
// use RunInside, pages and colours are set up first; RunInside then queues the checks, enters
// DoModal and ends the sheet once they are done. SheetPage adds a close button whose handler calls
// back into the test, which lets one test end the sheet while the page's handler is still on the
// stack. Colours are checked by drawing into a GdiCanvas or by rendering the tab control to an
// image.
constexpr int kCloseButton = 1002;

DIALOG_TEMPLATE_MODEL SheetPageModel(const char* caption)
{
    // The button text is split into two literals because the e after \xDF is itself a hex digit
    // and would be read as part of the escape.
    DIALOG_TEMPLATE_MODEL t = DialogModel(
        {
            Item("Static", "Name:", 1001, SS_LEFT, 8, 8, 40, 8),
            Item("Button",
                 "Schlie\xDF"
                 "en",
                 kCloseButton, BS_PUSHBUTTON | WS_TABSTOP, 8, 24, 50, 14),
        },
        180, 90);
    t.style = DS_SETFONT | WS_CHILD | WS_CAPTION;
    t.caption = caption;
    return t;
}

class SheetPage : public CBgPropertyPage
{
public:
    explicit SheetPage(const char* caption) : CBgPropertyPage(SheetPageModel(caption)) {}

    std::function<void()> onClose;
    // Set only after onClose has returned. The write goes into the page object, so the page must
    // outlive the callback that ends its sheet.
    bool handlerReturned = false;

protected:
    afx_msg void OnClose()
    {
        if (onClose) onClose();
        handlerReturned = true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SheetPage, CBgPropertyPage)
ON_BN_CLICKED(kCloseButton, &SheetPage::OnClose)
END_MESSAGE_MAP()

CString TabText(CTabCtrl& tabs, int i)
{
    char text[64] = {};
    TCITEM item{TCIF_TEXT, 0, 0, text, sizeof text, -1, 0};
    tabs.GetItem(i, &item);
    return text;
}

CString ItemText(CWnd& wnd, int id)
{
    CString text;
    wnd.GetDlgItemText(id, text);
    return text;
}

// Runs the sheet modally and calls inside(sheet) from its loop, then ends it with Cancel.
INT_PTR RunInside(CBgPropertySheet& sheet, const std::function<void()>& inside)
{
    // A fatal assertion inside the checks returns from their lambda only, so the sheet is still
    // ended and DoModal does not hang. The handle test covers checks that closed the sheet
    // themselves.
    QTimer::singleShot(0, [&] {
        inside();
        if (sheet.m_hWnd) sheet.EndDialog(IDCANCEL);
    });
    return sheet.DoModal();
}

class BgPropertySheet : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadTestLanguageTable("item=Mitarbeiter#medewerker#Employee#x#x#x#x\n"
                                          "item=Adresse#adres#Address#x#x#x#x\n"
                                          "item=Gruppen#groepen#Groups#x#x#x#x\n"
                                          "item=OK#ok#Okay#x#x#x#x\n"
                                          "item=Abbrechen#annuleren#Cancel#x#x#x#x\n"));
    }
    static void TearDownTestSuite() { GetLanguageTable().Clear(); }
    void SetUp() override { VisualStyleLevel(2); }
    void TearDown() override
    {
        // The language outlives a test, so one that leaves it at 2 would change the texts of the
        // next.
        CurrentLanguage(0);
        PumpPending();
    }

    // Members of the fixture, so each test gets fresh pages that outlive the sheet it declares
    // locally. "Memo" has no entry in the table and keeps its text in either language.
    SheetPage p0{"Adresse"}, p1{"Gruppen"}, p2{"Memo"};

    void AddPages(CBgPropertySheet& sheet)
    {
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
    }
};

TEST_F(BgPropertySheet, HasNoApplyButtonAndTranslatesItsTextsOnlyOutsideGerman)
{
    struct Case
    {
        int language;
        const char *caption, *tab0, *tab1, *tab2, *ok, *cancel;
    };
    const Case cases[] = {
        {0, "Mitarbeiter", "Adresse", "Gruppen", "Memo", "OK", "Abbrechen"},
        {2, "Employee", "Address", "Groups", "Memo", "Okay", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        CurrentLanguage(c.language);
        CBgPropertySheet sheet("Mitarbeiter");
        AddPages(sheet);
        RunInside(sheet, [&] {
            EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), nullptr);
            CString caption;
            sheet.GetWindowText(caption);
            EXPECT_EQ(caption, c.caption);
            ASSERT_NE(sheet.GetTabControl(), nullptr);
            CTabCtrl& tabs = *sheet.GetTabControl();
            EXPECT_EQ(TabText(tabs, 0), c.tab0);
            EXPECT_EQ(TabText(tabs, 1), c.tab1);
            EXPECT_EQ(TabText(tabs, 2), c.tab2);
            EXPECT_EQ(ItemText(sheet, IDOK), c.ok);
            EXPECT_EQ(ItemText(sheet, IDCANCEL), c.cancel);
            // OK and Cancel are the library's flat buttons; the tab control is the sheet's own.
            for (int id : {IDOK, IDCANCEL}) {
                // A handle without a permanent object gives null, which the cast passes on, so an
                // unconverted button and one of another class both fail here.
                EXPECT_NE(dynamic_cast<CNewButtonCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(sheet.m_hWnd, id))),
                          nullptr)
                    << id;
                EXPECT_EQ(::GetWindowLong(::GetDlgItem(sheet.m_hWnd, id), GWL_STYLE) & 0xB, 0xB);
            }
            EXPECT_EQ(CWnd::FromHandlePermanent(tabs.m_hWnd), &sheet.m_tabCtrl);
            EXPECT_NE(tabs.GetStyle() & TCS_OWNERDRAWFIXED, 0u);
        });
    }
}

// Thirty-one pages: the first thirty tabs take their pages' colours, the 31st is drawn in tab 0's.
TEST_F(BgPropertySheet, TabsTakeTheirPagesColoursUpToThirty)
{
    // Declared before the sheet and thus destroyed after it, since the sheet is given plain
    // pointers to the pages.
    std::vector<std::unique_ptr<SheetPage>> pages;
    CBgPropertySheet sheet("Viele");
    for (int i = 0; i < 31; ++i) {
        pages.push_back(std::make_unique<SheetPage>("S"));
        // The step of 8 keeps all 31 values distinct and inside a byte: the last page gets 30 * 8
        // = 240.
        pages.back()->m_backColor = RGB(i * 8, 100, 200);
        pages.back()->m_textColor = RGB(0, i * 8, 0);
        sheet.AddPage(pages.back().get());
    }
    RunInside(sheet, [&] {
        CBgTabCtrl& tabs = sheet.m_tabCtrl;
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(tabs.m_tabFillColors[i], RGB(i * 8, 100, 200)) << i;
            EXPECT_EQ(tabs.m_tabTextColors[i], RGB(0, i * 8, 0)) << i;
        }
        // Counted from 0: tab 1 has its own colour RGB(8, 100, 200), while tab 30 is past the
        // thirty entries and falls back to tab 0's RGB(0, 100, 200).
        for (int tab : {1, 30}) {
            SCOPED_TRACE(tab);
            // The canvas is two rows higher than the item's rectangle, so row 19 shows whether
            // drawing runs out below it. The item state of 0 means not selected.
            GdiCanvas canvas(40, 20);
            DRAWITEMSTRUCT dis{ODT_TAB, AFX_IDC_TAB_CONTROL, static_cast<UINT>(tab), ODA_DRAWENTIRE, 0,
                               tabs.m_hWnd, canvas.dc.m_hDC, CRect(0, 0, 40, 18), 0};
            tabs.DrawItem(&dis);
            const COLORREF fill = tab == 30 ? RGB(0, 100, 200) : RGB(8, 100, 200);
            EXPECT_EQ(canvas.At(1, 1), fill);
            // Right and bottom are exclusive, so (39, 17) is the last pixel of the rectangle and
            // belongs to the frame, while (38, 16) is the nearest fill pixel inside it.
            EXPECT_EQ(canvas.At(38, 16), fill);
            EXPECT_NE(canvas.At(39, 17), fill);  // an unselected tab is framed
            EXPECT_EQ(canvas.At(20, 19), RGB(255, 255, 255));  // an unselected tab stays in its rectangle
        }
    });
}

// Closing from inside a page's click handler, through the page's converted flat button clicked
// by the pointer: the handler returns into a page that is still whole, and the sheet ends.
TEST_F(BgPropertySheet, EndsCleanlyWhenClosedFromAPagesOwnButton)
{
    struct Case
    {
        const char* what;
        std::function<void(CBgPropertySheet&)> close;
        INT_PTR result;
    };
    // The two ways differ in the result: EndDialog passes on the code it is given, and pressing
    // Cancel yields IDCANCEL.
    const Case cases[] = {
        {"EndDialog", [](CBgPropertySheet& s) { s.EndDialog(IDOK); }, IDOK},
        {"PressButton", [](CBgPropertySheet& s) { s.PressButton(PSBTN_CANCEL); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New pages for each case: handlerReturned has to start false, and both pages have to
        // outlive the sheet.
        SheetPage page{"Adresse"}, other{"Gruppen"};
        CBgPropertySheet sheet("Mitarbeiter");
        sheet.AddPage(&page);
        sheet.AddPage(&other);
        page.onClose = [&] { c.close(sheet); };
        QTimer::singleShot(0, [&] {
            HWND button = ::GetDlgItem(page.m_hWnd, kCloseButton);
            ASSERT_NE(dynamic_cast<CNewButtonCtrl2*>(CWnd::FromHandlePermanent(button)), nullptr);
            QTest::mouseMove(WidgetOf(button), QPoint(5, 5));
            QTest::mouseClick(WidgetOf(button), Qt::LeftButton, {}, QPoint(5, 5));
        });
        QTimer::singleShot(3000, [&] {
            if (sheet.m_hWnd) sheet.EndDialog(-5);  // safety net: the click did not end it
        });
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_TRUE(page.handlerReturned);
        EXPECT_EQ(page.m_hWnd, nullptr);
        EXPECT_EQ(sheet.m_tabCtrl.m_hWnd, nullptr);
        PumpPending();
    }
}

// The background is painted around the tab control's pane and never over the page; the selected
// tab reaches 2 pixels below the row and so merges with the area below it.
TEST_F(BgPropertySheet, BackgroundLeavesThePageAloneAndTheSelectedTabReachesDown)
{
    CBgPropertySheet sheet("Mitarbeiter");
    sheet.m_backColor = RGB(10, 200, 30);
    p0.m_backColor = RGB(200, 0, 0);
    p1.m_backColor = RGB(0, 0, 200);
    AddPages(sheet);
    RunInside(sheet, [&] {
        CRect client;
        sheet.GetClientRect(&client);
        constexpr COLORREF kMarker = RGB(1, 2, 3);
        // The canvas starts in a colour that neither the sheet nor the two coloured pages use, so
        // a pixel still in it was not touched by the erase.
        GdiCanvas canvas(client.Width(), client.Height(), kMarker);
        sheet.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc.m_hDC));
        CRect pane, page;
        sheet.m_tabCtrl.GetWindowRect(&pane);
        sheet.ScreenToClient(&pane);
        p0.GetWindowRect(&page);
        sheet.ScreenToClient(&page);
        EXPECT_EQ(canvas.At(1, 1), sheet.m_backColor);
        EXPECT_EQ(canvas.At(pane.left + 1, pane.top + 1), sheet.m_backColor);  // the pane's edge
        EXPECT_EQ(canvas.At(pane.left + 2, pane.top + 2), kMarker);
        // The pane's edge is 2 pixels wide. With the right side exclusive, right - 1 and right - 2
        // are edge and right - 3 is the first pixel inside.
        EXPECT_EQ(canvas.At(pane.right - 3, pane.bottom - 3), kMarker);
        EXPECT_EQ(CountColor(canvas, sheet.m_backColor, page), 0);

        const QImage tabs = Render(sheet.m_tabCtrl.m_hWnd);
        CRect r0, r1;
        sheet.m_tabCtrl.GetItemRect(0, &r0);
        sheet.m_tabCtrl.GetItemRect(1, &r1);
        EXPECT_EQ(At(tabs, r0.CenterPoint().x, r0.top + 1), p0.m_backColor);
        EXPECT_EQ(At(tabs, r1.CenterPoint().x, r1.top + 1), p1.m_backColor);
        // The rectangle's bottom is exclusive, so offsets 0 and 1 are the two rows below the tab:
        // the selected tab's colour fills both, the other tab's colour neither.
        for (int dy : {0, 1}) {
            EXPECT_EQ(At(tabs, r0.CenterPoint().x, r0.bottom + dy), p0.m_backColor) << dy;
            EXPECT_NE(At(tabs, r1.CenterPoint().x, r1.bottom + dy), p1.m_backColor) << dy;
        }
        EXPECT_EQ(At(tabs, r1.right + 20, 1), sheet.m_backColor);  // the strip beside the tabs
        // Leaves a picture in the working directory for viewing; this check fails only if it
        // cannot be written.
        EXPECT_TRUE(Render(sheet.m_hWnd).save(QDir::current().filePath(QStringLiteral("sheet.png"))));
    });
}

// With every page in one colour, the selected tab still stands out: the others are framed.
TEST_F(BgPropertySheet, TheSelectedTabIsMarkedWhenAllPagesShareOneColour)
{
    CBgPropertySheet sheet("Mitarbeiter");
    p0.m_backColor = p1.m_backColor = RGB(240, 240, 240);
    AddPages(sheet);
    RunInside(sheet, [&] {
        const QImage tabs = Render(sheet.m_tabCtrl.m_hWnd);
        CRect r0, r1;
        sheet.m_tabCtrl.GetItemRect(0, &r0);
        sheet.m_tabCtrl.GetItemRect(1, &r1);
        // The selected tab has its fill right up to its corner and left edge. On the other tab
        // those edge pixels are the frame, and the fill starts one pixel further in.
        EXPECT_EQ(At(tabs, r0.left, r0.top), p0.m_backColor);
        EXPECT_EQ(At(tabs, r0.left, r0.CenterPoint().y), p0.m_backColor);
        EXPECT_NE(At(tabs, r1.left, r1.CenterPoint().y), p1.m_backColor);
        EXPECT_NE(At(tabs, r1.CenterPoint().x, r1.top), p1.m_backColor);
        EXPECT_EQ(At(tabs, r1.CenterPoint().x, r1.top + 1), p1.m_backColor);
    });
}

}  // namespace
