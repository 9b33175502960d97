// The spare widgets of the converter: each row converted in a dialog, the line's drawing and
// swallowed clicks, the headline's split text, the link button's layout and clicks, and the
// bitmap list's packed item data.
#include "controls/dialogs/NewDialog.h"
#include "controls/look/LookTables.h"
#include "controls/spare/BitmapList.h"
#include "controls/spare/LineCtrl.h"
#include "controls/spare/LinkButtonCtrl.h"
#include "controls/spare/NewHeadlineCtrl.h"
#include "tests/controls/DialogTestSupport.h"
#include "tests/controls/WidgetTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <climits>

namespace {

class ClickDialog : public CNewDialog
{
public:
    std::vector<UINT> clicked;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam && HIWORD(wParam) == BN_CLICKED) clicked.push_back(LOWORD(wParam));
        return CNewDialog::OnCommand(wParam, lParam);
    }
};

class SpareWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisualStyleLevel(2);
        ResetLookTables();
        SetThemeColor(4, RGB(1, 2, 3));  // the box colour, the converted controls' background
        SetThemeColor(5, RGB(4, 5, 6));
        dlg.m_boxColor = GetThemeColor(4);
        dlg.m_textColor = GetThemeColor(5);
    }
    void TearDown() override
    {
        if (dlg.m_hWnd) dlg.DestroyWindow();
        PumpPending();
        ResetLookTables();
    }
    bool Create(std::vector<DIALOG_ITEM_MODEL> items) { return dlg.CreateIndirect(DialogModel(std::move(items))); }
    template <class T>
    T* Ctrl(int id)
    {
        return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, id)));
    }
    CString Text(int id)
    {
        CString s;
        dlg.GetDlgItemText(id, s);
        return s;
    }

    ClickDialog dlg;
};

TEST_F(SpareWidgets, EachRowConvertsInADialog)
{
    const DWORD od = BS_OWNERDRAW;
    ASSERT_TRUE(Create({
        Item("Button", "<line>", 10, od, 0, 0, 100, 4),
        Item("Button", "<GRAYLINE>x", 11, od, 0, 6, 100, 4),
        Item("Button", "<h1>Titel\nUnter", 12, od, 0, 12, 100, 20),
        Item("Button", "<h2>Titel", 13, od, 0, 34, 100, 20),
        Item("Button", "<lbutton>A|B", 14, od, 0, 56, 100, 14),
        Item("ListBox", "", 15, LBS_OWNERDRAWFIXED | WS_VSCROLL, 110, 0, 80, 60),
        Item("ListBox", "", 16, LBS_NOTIFY, 110, 70, 80, 30),
    }));
    auto* line = Ctrl<CLineCtrl>(10);
    auto* gray = Ctrl<CLineCtrl>(11);
    ASSERT_TRUE(line && gray);
    EXPECT_TRUE(line->m_bAutoDelete);
    EXPECT_EQ(line->m_backColor, RGB(1, 2, 3));
    EXPECT_EQ(line->m_lineColor, GetThemeColor(58));
    EXPECT_EQ(gray->m_lineColor, 0xDCDCDCu);
    EXPECT_EQ(Text(10), "");
    EXPECT_EQ(Text(11), "");

    auto* h1 = Ctrl<CNewHeadlineCtrl>(12);
    auto* h2 = Ctrl<CNewHeadlineCtrl>(13);
    ASSERT_TRUE(h1 && h2);
    EXPECT_EQ(h1->m_nStyle, 1);
    EXPECT_EQ(h2->m_nStyle, 0);
    EXPECT_EQ(Text(12), "Titel\nUnter");
    EXPECT_EQ(h1->m_backColor, RGB(1, 2, 3));
    EXPECT_EQ(h1->m_textColor, RGB(4, 5, 6));

    ASSERT_NE(Ctrl<CLinkButtonCtrl>(14), nullptr);
    EXPECT_EQ(Text(14), "A|B");

    auto* list = Ctrl<CBitmapList>(15);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->GetStyle() & WS_BORDER, 0u);
    EXPECT_EQ(list->GetItemHeight(0), 18);
    EXPECT_EQ(Ctrl<CBitmapList>(16), nullptr);  // not owner-drawn: left alone
}

// A line across the full width at half the height; the control hears clicks, its parent does not.
TEST_F(SpareWidgets, LineDrawsAtHalfHeightAndSwallowsClicks)
{
    ASSERT_TRUE(Create({Item("Button", "<line>", 10, BS_OWNERDRAW, 0, 0, 100, 10)}));
    auto* line = Ctrl<CLineCtrl>(10);
    ASSERT_NE(line, nullptr);
    line->m_lineColor = RGB(200, 0, 0);
    line->Invalidate();
    const QImage image = Render(line->m_hWnd);
    const int mid = image.height() / 2;
    for (int x : {0, image.width() / 2, image.width() - 1}) {
        EXPECT_EQ(At(image, x, mid), RGB(200, 0, 0)) << x;
        EXPECT_EQ(At(image, x, mid - 1), RGB(1, 2, 3)) << x;
        EXPECT_EQ(At(image, x, mid + 1), RGB(1, 2, 3)) << x;
    }
    QTest::mouseClick(WidgetOf(line->m_hWnd), Qt::LeftButton, {}, QPoint(5, mid));
    PumpPending();
    EXPECT_TRUE(dlg.clicked.empty());
}

// Title and subtitle split at the first line feed, split again after a new text; "<h1>" keeps
// them on one line, "<h2>" puts the subtitle under the title.
TEST_F(SpareWidgets, HeadlineSplitsItsTextAndPlacesTheSubtitleByStyle)
{
    ASSERT_TRUE(Create({Item("Button", "<h1>Titel\nUnter", 10, BS_OWNERDRAW, 0, 0, 150, 30),
                        Item("Button", "<h2>Titel\nUnter", 11, BS_OWNERDRAW, 0, 32, 150, 30)}));
    auto* h1 = Ctrl<CNewHeadlineCtrl>(10);
    auto* h2 = Ctrl<CNewHeadlineCtrl>(11);
    ASSERT_TRUE(h1 && h2);
    for (auto* h : {h1, h2}) {
        h->m_backColor = RGB(255, 255, 255);
        h->m_textColor = RGB(0, 0, 0);
    }
    auto ink = [](CNewHeadlineCtrl* h) {
        CRect client;
        h->GetClientRect(&client);
        GdiCanvas canvas(client.Width(), client.Height());
        DrawOnto(canvas, *h, 0);
        return canvas.Ink();
    };
    const CRect one = ink(h1), two = ink(h2);
    EXPECT_STREQ(h1->m_strTitle, "Titel");
    EXPECT_STREQ(h1->m_strSubtitle, "Unter");
    EXPECT_GT(one.Width(), two.Width());
    EXPECT_GT(two.Height(), one.Height());
    EXPECT_EQ(one.left, 4);  // inset 4 pixels

    h2->SetWindowText("Neu");
    ink(h2);
    EXPECT_STREQ(h2->m_strTitle, "Neu");
    EXPECT_STREQ(h2->m_strSubtitle, "");
}

class LinkLayout : public SpareWidgets
{
protected:
    // The width of an entry as the control measures it: bold text plus two blanks.
    int Natural(CLinkButtonCtrl& links, const char* text)
    {
        CClientDC dc(&links);
        CFont font, bold;
        CreatePointFontPair(&dc, 80, "Ms Sans Serif", font, bold);
        CFont* old = dc.SelectObject(&bold);
        const int w = dc.GetTextExtent(text, static_cast<int>(strlen(text))).cx + 2 * dc.GetTextExtent(" ", 1).cx;
        dc.SelectObject(old);
        return w;
    }
};

TEST_F(LinkLayout, EntriesFillTheWidthOrLeaveTheRestToTheStretchedOne)
{
    ASSERT_TRUE(Create({Item("Button", "<lbutton>x", 10, BS_OWNERDRAW, 0, 0, 200, 14)}));
    auto* links = Ctrl<CLinkButtonCtrl>(10);
    ASSERT_NE(links, nullptr);
    CRect client;
    links->GetClientRect(&client);

    links->SetWindowText(" Eins | Zwei |Drei");
    links->HitTest(CPoint(0, 0));
    ASSERT_EQ(links->m_nCount, 3);
    EXPECT_STREQ(links->m_texts[1], "Zwei");
    EXPECT_EQ(links->m_nStretched, -1);
    EXPECT_EQ(links->m_rects[0].left, 0);
    EXPECT_EQ(links->m_rects[1].left, links->m_rects[0].right);
    EXPECT_EQ(links->m_rects[2].right, client.right);
    EXPECT_EQ(links->m_rects[1].bottom, client.bottom);

    links->SetWindowText("Eins|<center>Mitte|Drei");
    links->HitTest(CPoint(0, 0));
    EXPECT_EQ(links->m_nStretched, 1);
    EXPECT_STREQ(links->m_texts[1], "Mitte");
    EXPECT_EQ(links->m_rects[0].Width(), Natural(*links, "Eins"));
    EXPECT_EQ(links->m_rects[2].Width(), Natural(*links, "Drei"));
    EXPECT_EQ(links->m_rects[1].Width(), client.Width() - Natural(*links, "Eins") - Natural(*links, "Drei"));
    EXPECT_EQ(links->m_rects[2].right, client.right);

    // A resize lays out again.
    links->SetWindowPos(nullptr, 0, 0, 300, client.Height(), SWP_NOMOVE | SWP_NOZORDER);
    links->HitTest(CPoint(0, 0));
    EXPECT_EQ(links->m_rects[2].right, 300);

    CString many;
    for (int i = 0; i < 25; ++i) many += (i ? "|" : "") + CString("e");
    links->SetWindowText(many);
    links->HitTest(CPoint(0, 0));
    EXPECT_EQ(links->m_nCount, 20);
    EXPECT_EQ(links->m_rects[19].right, 300);
}

TEST_F(LinkLayout, AClickRecordsTheEntryAndReachesTheParent)
{
    ASSERT_TRUE(Create({Item("Button", "<lbutton>Eins|Zwei|Drei", 10, BS_OWNERDRAW, 0, 0, 200, 14)}));
    auto* links = Ctrl<CLinkButtonCtrl>(10);
    ASSERT_NE(links, nullptr);
    links->HitTest(CPoint(0, 0));
    const CPoint second = links->m_rects[1].CenterPoint();
    QTest::mouseMove(WidgetOf(links->m_hWnd), QPoint(second.x, second.y));
    EXPECT_EQ(links->m_nHover, 1);
    QTest::mouseClick(WidgetOf(links->m_hWnd), Qt::LeftButton, {}, QPoint(second.x, second.y));
    PumpPending();
    EXPECT_EQ(links->m_nClicked, 1);
    EXPECT_EQ(dlg.clicked, std::vector<UINT>{10});

    // The fixed entry is neither hovered nor recorded.
    links->m_nFixed = 2;
    const CPoint third = links->m_rects[2].CenterPoint();
    QTest::mouseMove(WidgetOf(links->m_hWnd), QPoint(third.x, third.y));
    EXPECT_EQ(links->m_nHover, -1);
    QTest::mouseClick(WidgetOf(links->m_hWnd), Qt::LeftButton, {}, QPoint(third.x, third.y));
    PumpPending();
    EXPECT_EQ(links->m_nClicked, 1);
}

// The item data packs the image in the low 8 bits and the caller's value above; every value that
// fits comes back as it went in, negative ones too.
TEST_F(SpareWidgets, BitmapListPacksImageAndValueIntoTheItemData)
{
    struct Case
    {
        int image;
        LONG_PTR value;
    };
    const Case cases[] = {{0, 0}, {3, 1}, {255, 12345}, {7, -1}, {1, -40000}, {2, 1L << 30}, {4, INT_MAX}};
    for (const Case& c : cases) {
        const DWORD_PTR data = CBitmapList::PackItemData(c.image, c.value);
        EXPECT_EQ(data & 0xFF, static_cast<DWORD_PTR>(c.image)) << c.value;
        EXPECT_EQ(CBitmapList::ImageOf(data), c.image) << c.value;
        EXPECT_EQ(CBitmapList::ValueOf(data), c.value) << c.value;
    }

    ASSERT_TRUE(Create({Item("ListBox", "", 10, LBS_OWNERDRAWFIXED | WS_VSCROLL, 0, 0, 100, 60)}));
    auto* list = Ctrl<CBitmapList>(10);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AddItem("Eins", 2, 100), 0);
    EXPECT_EQ(list->AddItem("Drei", 4, -7), 1);
    EXPECT_EQ(list->InsertItem(1, "Zwei", 3, 200), 1);
    EXPECT_EQ(list->GetItemValue(0), 100);
    EXPECT_EQ(list->GetItemValue(1), 200);
    EXPECT_EQ(list->GetItemImage(1), 3);
    EXPECT_EQ(list->GetItemValue(2), -7);
    EXPECT_EQ(list->GetItemImage(2), 4);
}

// An item's image at the left edge, its text from 18 pixels in, the current item marked.
TEST_F(SpareWidgets, BitmapListDrawsTheImageBesideTheText)
{
    StripResources strips({{9801, {16, {RGB(200, 0, 0), RGB(0, 160, 0)}}}});
    ASSERT_TRUE(Create({Item("ListBox", "", 10, LBS_OWNERDRAWFIXED, 0, 0, 100, 60)}));
    auto* list = Ctrl<CBitmapList>(10);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->LoadImages(9801));
    list->AddItem("Eins", 1, 5);
    auto draw = [&](int current, GdiCanvas& canvas) {
        list->m_nCurrent = current;
        DRAWITEMSTRUCT dis{ODT_LISTBOX, 10, 0, ODA_DRAWENTIRE, 0, list->m_hWnd, canvas.dc.m_hDC, CRect(0, 0, 100, 18),
                           list->GetItemData(0)};
        list->DrawItem(&dis);
    };
    GdiCanvas plain(100, 18, RGB(1, 1, 1)), current(100, 18, RGB(1, 1, 1));
    draw(-1, plain);
    draw(0, current);
    EXPECT_EQ(plain.At(8, 9), RGB(0, 160, 0));
    EXPECT_EQ(plain.At(17, 9), ::GetSysColor(COLOR_WINDOW));
    // Text pixels: anything but the window colour (the text is smoothed).
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    auto inked = [&](GdiCanvas& c, const CRect& area) {
        return area.Width() * area.Height() - CountColor(c, window, area);
    };
    EXPECT_EQ(inked(plain, CRect(16, 0, 18, 18)), 0);
    const int plainInk = inked(plain, CRect(18, 0, 100, 18));
    EXPECT_GT(plainInk, 0);
    // The current item: bold, with "*" appended.
    EXPECT_GT(inked(current, CRect(18, 0, 100, 18)), plainInk + 4);
}

}  // namespace
