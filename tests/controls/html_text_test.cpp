/*
 * Checks CHtmlTextCtrl in three stages: splitting text into tokens, laying the tokens out, and
 * answering hit tests and clicks on a link. The token test needs no window. The layout fixture
 * sets the text, renders it to a canvas and reads the pieces the control left in a shared list.
 * Line height, link rectangle and hit tests depend on the latest layout, so they are read after
 * it.
 */
#include "controls/markup/HtmlTextCtrl.h"
#include "tests/controls/MarkupTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A word has the id 0 and a tag its number from 1 to 10; error messages are words too.
struct Token
{
    std::string text;
    int id;
    bool operator==(const Token& o) const { return text == o.text && id == o.id; }
};
// Lets a failed comparison print the tokens as readable text.
std::ostream& operator<<(std::ostream& os, const Token& t)
{
    return os << "[" << t.text << "|" << t.id << "]";
}

std::vector<Token> Tokens(const char* text)
{
    CHtmlTextCtrl ctrl;
    // NextToken takes each token off the front of rest, so the copy is used up and the caller's
    // text stays whole.
    CString rest(text), token;
    int id = -1;
    std::vector<Token> out;
    while (ctrl.NextToken(token, rest, id)) out.push_back({std::string(token), id});
    return out;
}

TEST(HtmlTextTokens, WordsTakeOneBlankTagsIgnoreCaseAndErrorsBecomeWords)
{
    struct Case
    {
        const char* text;
        std::vector<Token> tokens;
    };
    // A word takes a single blank, so the second blank in "a  b" becomes a word of its own. An
    // unknown tag is named in its message, while a missing ">" drops the rest of the text.
    const Case cases[] = {
        {"", {}},
        {"Ab cd", {{"Ab ", 0}, {"cd", 0}}},
        {"a  b", {{"a ", 0}, {" ", 0}, {"b", 0}}},
        {"x<B>y</b>", {{"x", 0}, {"<B>", 1}, {"y", 0}, {"</b>", 2}}},
        {"<U></U><LINK>l</Link><BIG></big><Br><line>",
         {{"<U>", 3},
          {"</U>", 4},
          {"<LINK>", 5},
          {"l", 0},
          {"</Link>", 6},
          {"<BIG>", 7},
          {"</big>", 8},
          {"<Br>", 9},
          {"<line>", 10}}},
        {"<strong>", {{"(error: unknown token \"<strong>\")", 0}}},
        {"a <b drop", {{"a ", 0}, {"(error: missing endtag)", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

struct Laid
{
    std::string text;
    CRect rect;
    int weight;
    int pointSize;
};

// The control has the id 7, which the parent records for a click on the link.
class HtmlTextLayout : public MarkupWindows
{
protected:
    CHtmlTextCtrl ctrl;
    CMarkupLayout layout;
    int lh = 0;

    void SetUp() override
    {
        MarkupWindows::SetUp();
        ASSERT_TRUE(ctrl.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(0, 0, 200, 60), &parent, 7));
        ctrl.m_pLayout = &layout;
        // Lines are as high as 10 point text even where the words are smaller, so this unit is
        // measured in 10 points and the word widths below in 8.
        lh = TextSize("Abq", 10).cy;
    }
    // The text is set first because RenderText takes it from the control. The height of the
    // laid-out text is returned.
    int Run(const char* text, int width = 200)
    {
        ctrl.SetWindowText(text);
        GdiCanvas canvas(width, 100);
        return ctrl.RenderText(&canvas.dc, CRect(0, 0, width, 100), FALSE);
    }
    std::vector<Laid> Words() const
    {
        std::vector<Laid> out;
        for (const CMarkupPiece& p : layout)
            if (p.kind == MarkupPieceKind::Word)
                out.push_back({std::string(p.text), p.rect, p.weight, p.pointSize});
        return out;
    }
};

TEST_F(HtmlTextLayout, BigBoldHeadingWithARuleAcrossTheWholeWidth)
{
    // A rule adds 4 pixels below its line. With a line height of 16 the total is 20 and the rule
    // covers the row at 18.
    EXPECT_EQ(Run("<big><b>Adresse<line>"), lh + 4);
    EXPECT_EQ(ctrl.m_nLineHeight, lh);
    ASSERT_EQ(layout.size(), 2u);
    // A word's rectangle runs on to the right margin, 200 - 4 = 196, and does not end with its
    // letters.
    EXPECT_EQ(layout[0].rect, R(4, 0, 196, lh));  // big text keeps the box's top
    EXPECT_EQ(layout[0].weight, FW_BOLD);
    EXPECT_EQ(layout[0].pointSize, 10);
    EXPECT_EQ(layout[1].kind, MarkupPieceKind::Rule);
    EXPECT_EQ(layout[1].rect, R(0, lh + 2, 200, lh + 3));

    // Text after the rule starts a full line below it and is drawn.
    EXPECT_EQ(Run("<b>Kopf<line>Weiter im Text"), lh + 4 + lh);
    auto w = Words();
    ASSERT_EQ(w.size(), 4u);
    // Smaller text sits 2 pixels below the top of its line: with a line height of 16 the line
    // starts at 20 and the word at 22.
    EXPECT_EQ(w[1].rect, R(4, lh + 4 + 2, 196, lh + 4 + lh));
    GdiCanvas canvas(200, 100);
    // This run looks at the drawn pixels and not at the list, which is put back afterwards for the
    // fixture.
    ctrl.m_pLayout = nullptr;
    ctrl.RenderText(&canvas.dc, CRect(0, 0, 200, 100), FALSE);
    ctrl.m_pLayout = &layout;
    EXPECT_GT(canvas.Ink().bottom, lh + 6);  // the second line has ink, below the rule
}

TEST_F(HtmlTextLayout, WordsAndTagsAreLaidOutAsSwitchesWithLineBreaksAndWrapping)
{
    const int wAb = TextSize("ab", 8).cx;
    const int wAbBlank = TextSize("ab ", 8).cx;

    Run("ab<b>cd");  // the words touch, the second bold
    auto w = Words();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].rect, R(4, 2, 196, lh));
    // No blank stands between word and tag, so the bold word begins exactly where "ab" ends.
    EXPECT_EQ(w[1].rect.left, 4 + wAb);
    EXPECT_EQ(w[1].weight, FW_BOLD);

    Run("ab <B>cd</b>ef");  // the first word keeps its blank; upper-case tags work; </b> is 400
    w = Words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[1].rect.left, 4 + wAbBlank);
    EXPECT_EQ(w[1].weight, FW_BOLD);
    EXPECT_EQ(w[2].weight, FW_NORMAL);

    EXPECT_EQ(Run("ab<br>cd"), 2 * lh);
    w = Words();
    EXPECT_EQ(w[1].rect, R(4, lh + 2, 196, 2 * lh));

    // A word that does not fit the rest of the line goes to the next; one wider than the whole
    // line stays where it is and is clipped at the right margin.
    const int width = 8 + TextSize("ab cd ", 8).cx + 2;
    // The width is both margins of 4, the first two words and 2 pixels more, too little for
    // "efgh".
    Run("ab cd efgh", width);
    w = Words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2].rect.top, lh + 2);
    EXPECT_EQ(w[2].rect.left, 4);
    Run("ab Wwwwwwwwwwwwwwwwwww", 40);
    w = Words();
    ASSERT_EQ(w.size(), 2u);
    // The clip edge is 40 - 4 = 36. The word stays behind "ab " because a fresh line would not
    // hold it either.
    EXPECT_EQ(w[1].rect, R(4 + wAbBlank, 2, 36, lh));

    EXPECT_EQ(Run(""), lh);  // an empty text is one line
}

TEST_F(HtmlTextLayout, OnlyTheLastLinkIsKnownAndAWrappedLinkIsTestedLineByLine)
{
    Run("x <link>Juni</link> y <link>Mai</link>");
    const int start = 4 + TextSize("x Juni y ", 8).cx;
    // The rectangle covers the second link only, measured underlined, and a point on the text
    // before it is no hit.
    EXPECT_EQ(ctrl.m_linkRect, R(start, 0, start + TextSize("Mai", 8, FW_NORMAL, TRUE).cx, lh));
    EXPECT_TRUE(ctrl.HitTestLink(start + 1, 5));
    EXPECT_FALSE(ctrl.HitTestLink(6, 5));

    // Begins far right on line 1, ends left on line 2: the strips of both lines count.
    Run("aaaaaaaaaaaaaaa <link>bbbbbbbbbb</link>", 110);
    const CRect link = ctrl.m_linkRect;
    // For a wrapped link, left is where it starts on the first line and right where it ends on the
    // last. Left may thus exceed right, and an ordinary point-in-rectangle test would fail.
    ASSERT_GT(link.left, link.right);
    EXPECT_TRUE(ctrl.HitTestLink(link.left + 1, 2));
    EXPECT_TRUE(ctrl.HitTestLink(150, 2));  // right of the start, on the first line
    EXPECT_TRUE(ctrl.HitTestLink(link.right - 1, lh + 2));
    EXPECT_FALSE(ctrl.HitTestLink(link.right + 1, lh + 2));
    EXPECT_FALSE(ctrl.HitTestLink(1, 2));
}

TEST_F(HtmlTextLayout, TheControlMeasuresOncePerTextPlacesItAtTheBottomAndClicksOnlyOnTheLink)
{
    ctrl.MoveWindow(0, 0, 200, 40);
    ctrl.m_bAlignBottom = TRUE;
    ctrl.SetWindowText("Arbeitszeiten <link>Juni 2009</link>");
    Render(ctrl.m_hWnd);
    EXPECT_EQ(ctrl.m_nMeasuredHeight, lh);
    EXPECT_EQ(ctrl.m_measuredText, "Arbeitszeiten <link>Juni 2009</link>");
    auto w = Words();
    ASSERT_FALSE(w.empty());
    // With a line height of 16 the text block starts at 40 - 16 - 1 = 23 and the word 2 pixels
    // lower, at 25.
    EXPECT_EQ(w[0].rect.top, 40 - lh - 1 + 2);

    QWidget* widget = WidgetOf(ctrl.m_hWnd);
    // Half a line above the bottom, so the click hits the text itself and still counts for nothing
    // outside the link.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, 40 - lh / 2));  // on "Arbeitszeiten"
    EXPECT_TRUE(parent.clicked.empty());
    const CRect link = ctrl.m_linkRect;
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(link.left + 2, link.top + 3));
    EXPECT_EQ(parent.clicked, std::vector<UINT>{7});
}

TEST_F(HtmlTextLayout, TagSoupNeverCrashesOrLoops)
{
    std::mt19937 random(1357);
    const std::vector<std::string> pieces = {"Wort",
                                             " ",
                                             "  ",
                                             "<b>",
                                             "</b>",
                                             "<u>",
                                             "<link>",
                                             "</link>",
                                             "<big>",
                                             "</big>",
                                             "<br>",
                                             "<line>",
                                             "<",
                                             ">",
                                             "<<",
                                             "<x>",
                                             "\n",
                                             "\t",
                                             "Wwwwwwwwwwwwwwwwwwwwwwwwwwwww",
                                             "\xE4\xF6\xFC"};
    for (int round = 0; round < 200; ++round) {
        const std::string text = TagSoup(random, pieces, 40);
        // Widths from 1 to 120 include some smaller than the two margins together, where no room
        // is left for a word.
        const int h = Run(text.c_str(), 1 + static_cast<int>(random() % 120));
        // Even an empty text takes one line, so no mix of pieces may come out lower.
        EXPECT_GE(h, lh) << text;
        ctrl.HitTestLink(static_cast<int>(random() % 120), static_cast<int>(random() % 200));
    }
    // A long text is laid out in one pass over it.
    std::string big;
    // 160,000 characters in 40,000 tokens, enough for repeated passes over the text to show as a
    // long wait.
    for (int i = 0; i < 20000; ++i) big += "Wort <b>";
    EXPECT_GT(Run(big.c_str()), lh);
}

}  // namespace
