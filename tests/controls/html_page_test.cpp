/*
 * Exercises CNewHtmlCtrl and the link functions beside it, from splitting text into tokens up to
 * clicks, scrolling and deletion. Two table tests call the functions without a window. The fixture
 * makes a live control under a parent window and points it at a shared list of laid-out pieces.
 * Its tests either lay text out directly on a canvas, or set the window text and render it. In the
 * second way the render has to come before areas, page size or scroll range are read, because the
 * page is laid out while painting.
 */
#include "controls/markup/MarkupLinks.h"
#include "controls/markup/NewHtmlCtrl.h"
#include "core/ui/UiServices.h"
#include "platform/base/MailLaunch.h"
#include "tests/controls/MarkupTestSupport.h"
#include "tests/platform_base/StandInMailClient.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// An index of -1 stands for text that is no tag of this control. The number is the value inside a
// numbered tag, so "<tab40>" gives index 7 and 40.
TEST(HtmlPageTokens, TagsAreRecognisedWholeOrByTheirNumberedBeginning)
{
    struct Case
    {
        const char* tag;
        int index;
        int number;
    };
    // The beginning alone is not enough for a numbered tag: "<table>" and "<imgx>" go on with
    // letters and are refused. The limits differ by tag, as "<tab0>" is refused while "<img-1>" is
    // accepted with -1. A number too large for 16 signed bits is held at 32767.
    const Case cases[] = {
        {"<br>", 0, 0},
        {"<STRONG>", 1, 0},
        {"</strong>", 2, 0},
        {"<Red>", 3, 0},
        {"</red>", 4, 0},
        {"<hr>", 5, 0},
        {"<yellowline>", 6, 0},
        {"<tab40>", 7, 40},
        {"<tab0>", -1, 0},
        {"<table>", -1, 0},
        {"<img3>", 8, 3},
        {"<img-1>", 8, -1},
        {"<imgx>", -1, 0},
        {"<bmp113>", 9, 113},
        {"<h1>", 10, 0},
        {"</H1>", 11, 0},
        {"<rtab80>", 12, 80},
        {"<smallhr>", 13, 0},
        {"<newline5>", 14, 5},
        {"<hbmp>", 15, 0},
        {"<button>", 16, 0},
        {"</button>", 17, 0},
        {"<b>", -1, 0},
        {"word", -1, 0},
        {"<tab99999999999>", 7, 32767},
    };
    for (const Case& c : cases) {
        // Set to 0 for each case, so a number left from the tag before cannot pass for this one's.
        int n = 0;
        EXPECT_EQ(CNewHtmlCtrl::GetTokenIndex(c.tag, &n), c.index) << c.tag;
        EXPECT_EQ(n, c.number) << c.tag;
    }

    // The loop has no step of its own: NextToken moves pos past the token it returns, and false
    // ends the loop.
    const auto tokens = [](const char* text) {
        std::vector<std::string> out;
        CString token;
        for (int pos = 0; CNewHtmlCtrl::NextToken(text, pos, token);) out.push_back(std::string(token));
        return out;
    };
    // A word keeps all the blanks behind it, and a tag ends a word without one. Blanks at the
    // start of the text form a token of their own.
    EXPECT_EQ(tokens("ab  cd<br>e"), (std::vector<std::string>{"ab  ", "cd", "<br>", "e"}));
    EXPECT_EQ(tokens("  x"), (std::vector<std::string>{"  ", "x"}));
    // A "<" that is never closed gives the error text in place of the rest, so "nach" yields no
    // token and the loop still ends.
    EXPECT_EQ(tokens("vor <b nach"), (std::vector<std::string>{"vor ", "[Syntax Error]"}));
}

// A word has to pass two stages: GetMarkupLinkKind decides whether it is a link at all, and
// MakeMarkupLinkUrl builds the address or returns an empty string to refuse it. A word may
// therefore look like a link and still open nothing.
TEST(HtmlPageLinks, OnlyHttpHttpsAndMailAddressesEverReachTheShell)
{
    struct Case
    {
        const char* word;
        int kind;
        const char* url;  // what is handed on for the word's target
    };
    const Case cases[] = {
        {"www.example.org ", kLinkWeb, "http://www.example.org"},
        {"WWW. ", kLinkWeb, ""},  // a link by its length, but no address to open
        {"www.", kLinkNone, ""},
        {"http://", kLinkWeb, ""},
        {"http://a.de/x?y=1", kLinkWeb, "http://a.de/x?y=1"},
        {"HTTPS://a.de", kLinkWeb, "HTTPS://a.de"},
        {"http:a.de", kLinkNone, ""},
        {"file:///etc/passwd", kLinkNone, ""},
        {"mailto:", kLinkNone, ""},
        {"mailto:a@b.de ", kLinkMail, "mailto:a@b.de"},
        {"mailto:anna@firma.de?cc=boss@firma.de&attach=lohnliste.pdf", kLinkMail, ""},
        {"mailto:a@b.de,eve@x.example", kLinkMail, ""},
        {"mailto:anna?cc=boss@firma.de", kLinkMail, "mailto:anna%3Fcc%3Dboss@firma.de"},
        {"/bin/sh", kLinkNone, ""},
    };
    for (const Case& c : cases) {
        const CString word(c.word);
        EXPECT_EQ(GetMarkupLinkKind(word), c.kind) << c.word;
        if (c.kind == kLinkNone) continue;
        const CString target = c.kind == kLinkMail ? word.Mid(7) : word;
        EXPECT_EQ(std::string(MakeMarkupLinkUrl(c.kind, target)), c.url) << c.word;
    }
    // One control character inside refuses the whole address instead of being cut out. With
    // kLinkNone even a good web address gives nothing.
    EXPECT_EQ(MakeMarkupLinkUrl(kLinkWeb, "www.a.de\x01x"), "");
    EXPECT_EQ(MakeMarkupLinkUrl(kLinkNone, "http://a.de"), "");
}

// Gives each test a page of 200 by 100 pixels with the control id 2000, which is the number the
// parent records for a click.
class HtmlPage : public MarkupWindows
{
protected:
    // Owned by its window through m_bAutoDelete, so no test deletes it.
    CNewHtmlCtrl* ctrl = nullptr;
    // Filled by the control through m_pLayout. It belongs to the fixture, so it has to live as
    // long as the control may still lay out.
    CMarkupLayout layout;
    // Height of one plain line of 8 point text, the unit of the expected positions below.
    int base = 0;

    void SetUp() override
    {
        MarkupWindows::SetUp();
        GetRecordingUiServices().Reset();
        ctrl = new CNewHtmlCtrl;
        ctrl->m_bAutoDelete = TRUE;
        // The window is made by a passing CButton, which lets go of it before being deleted.
        // Without UnsubclassWindow the CButton destructor would destroy the window, and
        // SubclassWithScrollBar would find no item 2000 to take over.
        CButton* item = new CButton;
        ASSERT_TRUE(
            item->Create("<html>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 200, 100), &parent, 2000));
        item->UnsubclassWindow();
        delete item;
        ASSERT_TRUE(ctrl->SubclassWithScrollBar(2000, &parent));
        ctrl->m_pLayout = &layout;
        // A line is the text height plus a quarter in whole numbers: a text 14 pixels high gives
        // 14 + 3 = 17.
        const int h = TextSize("Abq", 8).cy;
        base = h + h / 4;
    }
    void TearDown() override
    {
        // Drops what this test recorded, so that the next one does not count calls it never made.
        GetRecordingUiServices().Reset();
        MarkupWindows::TearDown();
    }
    // Lays out without a paint and returns the height used. The canvas and the rectangle share the
    // width, so a test chooses where lines wrap.
    int Lay(const char* text, int width = 200)
    {
        GdiCanvas canvas(width, 200);
        return ctrl->LayoutText(&canvas.dc, CRect(0, 0, width, 200), text, FALSE);
    }
    // Returns copies, so words taken from one layout stay as they were when the next call of Lay
    // refills the list.
    std::vector<CMarkupPiece> Words() const
    {
        std::vector<CMarkupPiece> out;
        for (const CMarkupPiece& p : layout)
            if (p.kind == MarkupPieceKind::Word) out.push_back(p);
        return out;
    }
};

TEST_F(HtmlPage, LayoutOfTitlesTabsRightTabsRulesAndWideWords)
{
    // A bold title: its line is the bold height plus a quarter; the next line starts at the margin.
    const int hb = TextSize("Abq", 8, FW_BOLD).cy;
    // The page starts 2 pixels down. With lines of 15 pixels for both weights the second line
    // begins at 2 + 15 = 17 and the height is 32.
    EXPECT_EQ(Lay("<strong>Titel</strong><br>Text folgt"), 2 + std::max(base, hb + hb / 4) + base);
    auto w = Words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].weight, FW_BOLD);
    EXPECT_EQ(w[1].rect.TopLeft(), CPoint(3, 2 + std::max(base, hb + hb / 4)));
    EXPECT_LT(w[1].weight, FW_BOLD);

    // "<tab40>": every wrapped line starts 40 pixels in; "<br>" clears it.
    Lay("<tab40>eins zwei drei vier fuenf sechs sieben acht<br>neun", 150);
    w = Words();
    int lines = 0;
    // Stops before the last word, "neun", which stands behind the "<br>" and is checked on its
    // own.
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        // 43 is the left margin of 3 plus the tab of 40. A word exactly there begins a line, so
        // counting these words counts the wrapped lines.
        EXPECT_GE(w[i].rect.left, 43) << w[i].text;
        if (w[i].rect.left == 43) ++lines;
    }
    EXPECT_GE(lines, 2);
    EXPECT_EQ(w.back().rect.left, 3);

    // A right tab of 80 ends the next word 80 pixels from the left margin.
    Lay("<rtab80>12,50 x");
    w = Words();
    ASSERT_EQ(w.size(), 2u);
    // The right edge is 3 + 80 = 83 however wide "12,50 " comes out, and the next word starts
    // right there.
    EXPECT_EQ(w[0].rect.right, 83);
    EXPECT_EQ(w[1].rect.left, 83);

    // A word wider than the line starts a new line at the margin; the next word follows below it.
    Lay("ab Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww cd", 100);
    w = Words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[1].rect.TopLeft(), CPoint(3, 2 + base));
    EXPECT_EQ(w[2].rect.TopLeft(), CPoint(3, 2 + 2 * base));

    // "<hr>" breaks the line and draws at half the base height below the new line's top.
    Lay("a<hr>b");
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[1].kind, MarkupPieceKind::Rule);
    // With a base of 15 the rule lies at 2 + 15 + 7 = 24 and is one pixel high. It keeps the
    // margin of 3 on both sides, from 3 to 197, and the text after it starts at 2 + 30 = 32.
    EXPECT_EQ(layout[1].rect, R(3, 2 + base + base / 2, 197, 2 + base + base / 2 + 1));
    EXPECT_EQ(layout[2].rect.top, 2 + 2 * base);
}

TEST_F(HtmlPage, LinksAreBlueAndRecordedAndASyntaxErrorEndsTheText)
{
    Lay("Siehe www.example.org oder mailto:info@example.org http:kein <b>Ende");
    auto w = Words();
    ASSERT_EQ(w.size(), 6u);
    // A COLORREF holds red in its lowest byte and blue in its third, so 0xFF0000 is blue here.
    EXPECT_EQ(w[1].color, 0xFF0000u);
    EXPECT_TRUE(w[1].underline);
    // The page shows a mail link without "mailto:", while the blank behind it stays part of the
    // word and of the recorded target.
    EXPECT_EQ(std::string(w[3].text), "info@example.org ");
    EXPECT_EQ(w[4].color, 0u);
    // Areas are numbered in the order of the text. "http:kein" lacks the slashes and stays black,
    // so the third area is left empty.
    EXPECT_EQ(ctrl->m_areaKinds[0], CNewHtmlCtrl::kAreaWeb);
    EXPECT_EQ(ctrl->m_areaTargets[0], "www.example.org ");
    EXPECT_EQ(ctrl->m_areaKinds[1], CNewHtmlCtrl::kAreaMail);
    EXPECT_EQ(ctrl->m_areaTargets[1], "info@example.org ");
    EXPECT_TRUE(ctrl->m_areaRects[2].IsRectEmpty());

    Lay("vor <b nach");
    w = Words();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(std::string(w[1].text), "[Syntax Error]");
}

TEST_F(HtmlPage, ScrollBarFollowsThePageAndNewTextShowsItsTop)
{
    ctrl->SetWindowText("Eine Zeile");
    Render(ctrl->m_hWnd);
    // The style bit tells whether the bar is there. One line fits, so the page is just the client
    // area and there is nothing to scroll.
    EXPECT_FALSE(ctrl->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(ctrl->m_pageRect, R(0, 0, 200, 100));
    EXPECT_EQ(ctrl->m_nScrollMax, 0);

    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "Zeile<br>";
    ctrl->SetWindowText(lines.c_str());
    Render(ctrl->m_hWnd);
    EXPECT_TRUE(ctrl->GetStyle() & WS_VSCROLL);
    // Read after the render, because the bar has by then taken its part of the width.
    CRect client;
    ctrl->GetClientRect(&client);
    EXPECT_EQ(ctrl->m_pageRect.Width(), client.Width());
    // The largest position puts the page's bottom on the client's bottom: a page of 320 in a
    // client of 100 scrolls by 220 at most.
    EXPECT_EQ(ctrl->m_nScrollMax, ctrl->m_pageRect.Height() - client.Height());
    EXPECT_EQ(ctrl->m_pageRect.Height(), ctrl->GetContentHeight());

    // A page is the client height less a line.
    ctrl->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // The minimum covers a page so short that one step down would pass its end.
    EXPECT_EQ(ctrl->m_nScrollPos, std::min(ctrl->m_nScrollMax, client.Height() - ctrl->m_nLineStep));
    ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30000));
    EXPECT_EQ(ctrl->m_nScrollPos, ctrl->m_nScrollMax);
    // The position stands at the bottom at this moment, so the 0 expected below can only come from
    // the new text.
    ctrl->SetWindowText((lines + "neu").c_str());
    Render(ctrl->m_hWnd);
    EXPECT_EQ(ctrl->m_nScrollPos, 0);
}

// The page is a Tab stop while its text needs the bar, and no longer once the text fits again, by
// new text or by a larger control; a Tab stop the page had of its own stays.
TEST_F(HtmlPage, APageIsATabStopOnlyWhileItsTextNeedsTheBarUnlessItWasOne)
{
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "Zeile<br>";
    // Each case brings the text back to fitting in its own way; ownTabStop says whether the style
    // was set before the bar came.
    struct Case
    {
        const char* what;
        bool ownTabStop;
        std::function<void(CNewHtmlCtrl&)> fit;
    };
    auto shortText = [](CNewHtmlCtrl& page) { page.SetWindowText("Eine Zeile"); };
    const Case cases[] = {
        {"new text that fits", false, shortText},
        {"a control tall enough", false,
         [](CNewHtmlCtrl& page) { page.SetWindowPos(nullptr, 0, 0, 200, 390, SWP_NOMOVE | SWP_NOZORDER); }},
        {"a Tab stop of its own", true, shortText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case leaves the control 390 pixels tall, so the size is put back before each
        // case. Otherwise the long text might fit and no bar would come.
        ctrl->SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
        ctrl->SetWindowText("");
        // ModifyStyle takes the bits to remove first and those to add second, so one of the two
        // arguments is 0 in each case.
        ctrl->ModifyStyle(c.ownTabStop ? 0 : WS_TABSTOP, c.ownTabStop ? WS_TABSTOP : 0);
        ctrl->SetWindowText(lines.c_str());
        Render(ctrl->m_hWnd);
        ASSERT_TRUE(ctrl->GetStyle() & WS_VSCROLL);
        EXPECT_TRUE(ctrl->GetStyle() & WS_TABSTOP);
        c.fit(*ctrl);
        // The bar and the Tab stop are settled while painting, so the styles are read only after
        // this render.
        Render(ctrl->m_hWnd);
        ASSERT_FALSE(ctrl->GetStyle() & WS_VSCROLL);
        EXPECT_EQ(c.ownTabStop, (ctrl->GetStyle() & WS_TABSTOP) != 0);
    }
}

TEST_F(HtmlPage, LayingOutInsidePaintNeverStartsAnotherLayout)
{
    // Growing text brings the scroll bar at some point, which narrows the client area from inside
    // the paint: the page is still laid out once per text, at the width it ends up with, and later
    // paints only copy it.
    std::string text;
    // One word more each time, so that some round is the first to need the bar. That round would
    // lay out twice if the narrower client area started a second layout.
    for (int words = 1; words < 50; ++words) {
        text += "Wort ";
        ctrl->SetWindowText(text.c_str());
        // Taken after the text is set and before the first paint, so the difference counts what
        // the two paints and the messages pumped between them lay out.
        const int before = ctrl->m_nLayoutCount;
        Render(ctrl->m_hWnd);
        PumpPending();
        Render(ctrl->m_hWnd);
        PumpPending();
        EXPECT_EQ(ctrl->m_nLayoutCount - before, 1) << words << " words";
        CRect client;
        ctrl->GetClientRect(&client);
        EXPECT_EQ(ctrl->m_pageRect.Width(), client.Width()) << words << " words";
    }
    // Shows that the loop did pass the point where the bar appears; without it the counts above
    // would prove less.
    EXPECT_TRUE(ctrl->GetStyle() & WS_VSCROLL);
}

TEST_F(HtmlPage, ClicksOpenOnlyCheckedAddressesAndButtonAreasReachTheParent)
{
    // The areas come out as 0 for the web link, 1 for the plain mail link, 2 for the button and 3
    // for the mail link with extra fields. The file word gets none.
    ctrl->SetWindowText("www.example.org mailto:a@b.de <button>Knopf</button> file:///etc/passwd "
                        "mailto:anna@firma.de?cc=boss@firma.de&attach=lohnliste.pdf");
    Render(ctrl->m_hWnd);
    QWidget* widget = WidgetOf(ctrl->m_hWnd);
    const auto clickArea = [&](int i) {
        // Reads the area at the time of the click and aims 2 pixels inside its corner, clear of
        // the edge.
        const CRect r = ctrl->m_areaRects[i];
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
    };
    // Mail goes to the mail program as every mail of the program does: one plain address.
    std::vector<std::vector<std::string>> mails;
    // Keeps the argument lists and starts no program. TRUE reports success to the caller.
    SetMailLauncher([&](const std::vector<std::string>& argv) {
        mails.push_back(argv);
        return TRUE;
    });
    clickArea(0);
    clickArea(1);
    ASSERT_EQ(ctrl->m_areaKinds[3], CNewHtmlCtrl::kAreaMail);
    clickArea(3);
    // The launcher refers to the local list of mails, so it is taken away before that list goes.
    SetMailLauncher(nullptr);
    auto calls = GetRecordingUiServices().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, UiCallKind::ShellOpen);
    EXPECT_EQ(std::string(calls[0].text), "http://www.example.org");
    // One entry for two clicks on mail links: area 3 is a link on the page, but its address is
    // refused when clicked.
    EXPECT_EQ(mails, (std::vector<std::vector<std::string>>{{"xdg-email", "--utf8", "mailto:a@b.de"}}));
    EXPECT_TRUE(parent.clicked.empty());

    ASSERT_EQ(ctrl->m_areaKinds[2], CNewHtmlCtrl::kAreaButton);
    clickArea(2);
    // The parent hears only the control's id, 2000, and the index kept here tells which button of
    // the page was meant.
    EXPECT_EQ(ctrl->m_nPressedArea, 2);
    EXPECT_EQ(parent.clicked, std::vector<UINT>{2000});

    // The file word is plain text: a click on it goes to the button, nothing to the shell.
    const CRect last = Words().back().rect;
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(last.left + 2, last.top + 2));
    EXPECT_EQ(ctrl->m_nPressedArea, -1);
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
}

// The page's mouse moves reach the button's own tracking of a press: a press dragged off the
// page and released there is no click; dragged back and released on the page it is one.
// Through the real xdg-email to a stand-in mail program: a mail link hands the client one
// recipient and nothing else; one that would add a recipient or an attachment hands nothing.
TEST_F(HtmlPage, AMailLinkReachesTheRealMailHandOverAsOnePlainRecipient)
{
    // Declared first and so destroyed last, after the environment and the client that Install sets
    // up with this folder.
    TempFolder tmp;
    ScopedEnv env;
    StandInMailClient client;
    if (!client.Install(tmp, env)) GTEST_SKIP() << "xdg-email is not installed";
    ctrl->SetWindowText("mailto:anna@firma.de?cc=boss@firma.de&attach=lohnliste.pdf<br>mailto:anna@firma.de");
    Render(ctrl->m_hWnd);
    QWidget* widget = WidgetOf(ctrl->m_hWnd);
    const auto clickArea = [&](int i) {
        const CRect r = ctrl->m_areaRects[i];
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(r.left + 2, r.top + 2));
    };
    ASSERT_EQ(ctrl->m_areaKinds[0], CNewHtmlCtrl::kAreaMail);
    ASSERT_EQ(ctrl->m_areaKinds[1], CNewHtmlCtrl::kAreaMail);
    client.Clear();
    clickArea(0);
    // Checked before the second click, since arguments arriving later could not be told apart from
    // those of the good link.
    EXPECT_TRUE(client.Arguments(1500).empty());
    clickArea(1);
    const std::vector<std::string> args = client.Arguments();
    ASSERT_EQ(2u, args.size());
    EXPECT_EQ("-compose", args[0]);
    // A find result of 0 means that the argument begins with this text, so the recipient comes
    // first.
    EXPECT_EQ(0u, args[1].find("to='anna@firma.de,'")) << args[1];
    EXPECT_EQ(std::string::npos, args[1].find("cc=")) << args[1];
    EXPECT_EQ(std::string::npos, args[1].find("attachment=")) << args[1];
    EXPECT_TRUE(GetRecordingUiServices().TakeCalls().empty());
}

TEST_F(HtmlPage, APressDraggedOffThePageIsNoClick)
{
    ctrl->SetWindowText("<button>Knopf</button>");
    Render(ctrl->m_hWnd);
    QWidget* widget = WidgetOf(ctrl->m_hWnd);
    const CRect r = ctrl->m_areaRects[0];
    // The page is 100 pixels high, so y = 300 lies well below it, while x stays the same.
    const QPoint on(r.left + 2, r.top + 2), off(r.left + 2, 300);
    QTest::mousePress(widget, Qt::LeftButton, {}, on);
    QTest::mouseMove(widget, off);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, off);
    EXPECT_TRUE(parent.clicked.empty());

    QTest::mousePress(widget, Qt::LeftButton, {}, on);
    QTest::mouseMove(widget, off);
    QTest::mouseMove(widget, on);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, on);
    // Exactly one entry for both presses, so the first one left nothing behind that counted late.
    EXPECT_EQ(parent.clicked, std::vector<UINT>{2000});
}

TEST_F(HtmlPage, HostileTextNeverCrashesLoopsOrGrowsThePageWithoutBound)
{
    // The fixed seed gives the same texts in each run, so a failing round can be repeated.
    std::mt19937 random(2468);
    const std::vector<std::string> pieces = {"Wort",
                                             " ",
                                             "<br>",
                                             "<strong>",
                                             "</strong>",
                                             "<red>",
                                             "<hr>",
                                             "<smallhr>",
                                             "<yellowline>",
                                             "<tab40>",
                                             "<tab2147483647>",
                                             "<rtab-5>",
                                             "<rtab999999>",
                                             "<img7>",
                                             "<img-1>",
                                             "<bmp-3>",
                                             "<bmp0>",
                                             "<h1>",
                                             "</h1>",
                                             "<button>",
                                             "</button>",
                                             "<hbmp>",
                                             "www.x.de",
                                             "mailto:x",
                                             "http://",
                                             "<",
                                             ">",
                                             "\n",
                                             "<newline40000>",
                                             "Wwwwwwwwwwwwwwwwwwwwwwwwwwww"};
    for (int round = 0; round < 150; ++round) {
        const std::string text = TagSoup(random, pieces, 60);
        GdiCanvas canvas(120, 60);
        // Widths run from 0 to 149 on a canvas 120 wide, so both no room at all and more room than
        // the canvas occur. The loop has no expectation: coming back from the call is what is
        // tested.
        const int width = static_cast<int>(random() % 150);
        ctrl->LayoutText(&canvas.dc, CRect(0, 0, width, 60), text.c_str(), round % 2 == 0);
    }
    std::string tall;
    // The 200 numbers add up to 6,553,400, yet the page has to stay within 16384.
    for (int i = 0; i < 200; ++i) tall += "<newline32767>x";
    ctrl->SetWindowText(tall.c_str());
    Render(ctrl->m_hWnd);
    EXPECT_LE(ctrl->m_pageRect.Height(), 16384);
    EXPECT_GT(ctrl->m_nScrollMax, 0);
    // A thumb drag beyond the page (a position above 32,767 in the message's 16 bits) ends at
    // its bottom, and one inside it lands where it was dragged; the bar follows both.
    ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 60000));
    EXPECT_EQ(ctrl->m_nScrollMax, ctrl->m_nScrollPos);
    EXPECT_EQ(ctrl->m_nScrollMax, ctrl->GetScrollPos(SB_VERT));
    // At most 8192, since the page is no higher than 16384, so it fits the message's 16 bits
    // unchanged.
    const int middle = ctrl->m_nScrollMax / 2;
    ctrl->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, middle));
    EXPECT_EQ(middle, ctrl->m_nScrollPos);
    EXPECT_EQ(middle, ctrl->GetScrollPos(SB_VERT));
    Render(ctrl->m_hWnd);
}

// A page that says when it is deleted.
class CountedHtmlCtrl : public CNewHtmlCtrl
{
public:
    // The counter belongs to the test and is held by reference, so it can still be read when the
    // page is gone.
    explicit CountedHtmlCtrl(int& deleted) : m_deleted(deleted) {}
    ~CountedHtmlCtrl() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST_F(HtmlPage, AnAutoDeletingPageGoesWithItsWindow)
{
    for (const BOOL autoDelete : {TRUE, FALSE}) {
        SCOPED_TRACE(autoDelete);
        int deleted = 0;
        auto* page = new CountedHtmlCtrl(deleted);
        page->m_bAutoDelete = autoDelete;
        CButton* item = new CButton;
        ASSERT_TRUE(item->Create("<html>", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 200, 100), &parent, 2001));
        item->UnsubclassWindow();
        delete item;
        ASSERT_TRUE(page->SubclassWithScrollBar(2001, &parent));
        page->m_pLayout = &layout;
        page->SetWindowText("x");
        // Copied first, because with auto-delete the page object no longer exists after
        // DestroyWindow and must not be touched.
        const HWND hWnd = page->m_hWnd;
        Render(hWnd);
        page->DestroyWindow();
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
        EXPECT_EQ(autoDelete ? 1 : 0, deleted);  // only the auto-deleting page deletes itself
        // Without auto-delete the object outlives its window and is still the test's to delete.
        if (!autoDelete) delete page;
    }
}

}  // namespace
