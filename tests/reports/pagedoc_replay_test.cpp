// Replaying a page document into device contexts: fitting, pixels at two resolutions, the
// printer's sheet and offset, and what each text item asks of the context.
#include "reports/pagedoc/PageDocument.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

namespace {

// The colour around the sheet differs from white, so that a painted sheet and an untouched canvas
// can be told apart.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kDesk = RGB(200, 200, 200);

// The zoom is the smaller of the two ratios, so the whole page fits, and the space left over is
// halved. For 2100 x 2970 in 500 x 500 it is 500 / 2970: the page becomes 353.5 wide, and (500 -
// 353.5) / 2 puts its left edge at 73. The last case is the same fit moved by the target's corner.
TEST(PageFitting, PageFitsTheTargetCentred)
{
    struct Case
    {
        CRect page;
        CRect target;
        double zoom;
        CRect output;
    };
    const Case cases[] = {
        {CRect(0, 0, 2100, 2970), CRect(0, 0, 595, 842), 595.0 / 2100, CRect(0, 0, 595, 841)},
        {CRect(0, 0, 2100, 2970), CRect(0, 0, 500, 500), 500.0 / 2970, CRect(73, 0, 426, 500)},
        {CRect(0, 0, 2970, 2100), CRect(0, 0, 500, 500), 500.0 / 2970, CRect(0, 73, 500, 426)},
        {CRect(0, 0, 2100, 2970), CRect(5, 5, 215, 302), 0.1, CRect(5, 5, 215, 302)},
        {CRect(0, 0, 2100, 2970), CRect(100, 50, 600, 550), 500.0 / 2970, CRect(173, 50, 526, 550)},
    };
    for (const Case& c : cases) {
        CPageDocument doc;
        doc.m_rcPage = c.page;
        doc.FitToRect(c.target);
        EXPECT_DOUBLE_EQ(doc.m_dZoom, c.zoom);
        EXPECT_EQ(doc.m_rcOutput, c.output) << c.target.right << " x " << c.target.bottom;
    }
}

// Each corner is scaled on its own and then moved by the output's corner. At zoom 0.1 and left
// edge 5, x = 500 becomes 55 and 100 becomes 15, so a line drawn from right to left stays one.
TEST(PageFitting, OutputRectanglesScaleAndKeepTheirDirection)
{
    CPageDocument doc;
    doc.FitToRect(CRect(5, 7, 215, 304));
    EXPECT_EQ(doc.ToOutputRect(CRect(500, 100, 100, 100)), CRect(55, 17, 15, 17));
    EXPECT_EQ(doc.ToOutputRect(CRect(-30, 0, 2100, 2970)), CRect(2, 7, 215, 304));  // truncated towards zero
    doc.FitToRect(CRect(0, 0, 595, 842));
    // At 595 / 2100 the edges 1000 and 1010 become 283.3 and 286.2, so the rectangle is 3 wide
    // although 10 units scale to 2.8. Rectangles that share an edge on the page therefore share it
    // in the output.
    EXPECT_EQ(doc.ToOutputRect(CRect(1000, 1000, 1010, 1010)), CRect(283, 283, 286, 286));
}

// The first page: a red line, a blue filled rectangle and a green text; the second a red line.
void RecordTwoPages(CPageDocument& doc)
{
    // All coordinates are multiples of 100, so they fall on whole pixels at the zooms 0.1 and 0.5
    // used below.
    doc.SetLineColor(kRed);
    doc.AddLine(100, 500, 1100, 500);
    doc.AddFilledRect(200, 1000, 600, 1400, kBlue);
    doc.SetTextColor(kGreen);
    doc.AddText("Hallo", CRect(1000, 2000, 2000, 2300), DT_SINGLELINE | DT_VCENTER, 20, TRUE, 0);
    doc.AddPageBreak();
    doc.AddLine(100, 100, 100, 2000);
}

// The right and bottom edges lie outside the box, as PtInRect counts them.
struct Box
{
    CRect rect;
    COLORREF color;  // CLR_INVALID: any colour but white (text)
};

// Every pixel of the area is white unless it lies in one of the boxes, which hold their colour;
// a text box holds some ink. Returns the first difference, or an empty text.
std::string CheckPixels(const std::function<COLORREF(int, int)>& at, const CRect& area,
                        const std::vector<Box>& boxes)
{
    std::vector<int> ink(boxes.size(), 0);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = at(x, y);
            bool inside = false;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (!boxes[i].rect.PtInRect(CPoint(x, y))) continue;
                inside = true;
                // Smoothed glyphs have mixed colours and gaps, so a text box accepts any pixel and
                // merely counts the inked ones. In a box with a colour a single wrong pixel ends
                // the check.
                if (boxes[i].color == CLR_INVALID ? c != kWhite : c == boxes[i].color)
                    ++ink[i];
                else if (boxes[i].color != CLR_INVALID)
                    return "box " + std::to_string(i) + " at " + std::to_string(x) + "," + std::to_string(y);
            }
            if (!inside && c != kWhite) return "ink at " + std::to_string(x) + "," + std::to_string(y);
        }
    // Catches an item that was not drawn at all, which in a text box would otherwise pass as
    // white.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (ink[i] == 0) return "box " + std::to_string(i) + " empty";
    return "";
}

TEST(PageReplay, PreviewDrawsTheSheetItsFrameAndTheItemsWhereTheCoordinatesSay)
{
    CPageDocument doc;
    RecordTwoPages(doc);
    GdiCanvas canvas(220, 310, kDesk);
    ASSERT_TRUE(doc.DrawPage(&canvas.dc, CRect(5, 5, 215, 302), 0));  // zoom 0.1

    EXPECT_EQ(canvas.At(4, 4), kDesk);
    EXPECT_EQ(canvas.At(215, 302), kDesk);
    // The black frame lies on the outermost pixels of the sheet, 5 to 214 across and 5 to 301
    // down.
    for (CPoint p : {CPoint(5, 5), CPoint(214, 5), CPoint(5, 301), CPoint(214, 301), CPoint(100, 5)})
        EXPECT_EQ(canvas.At(p.x, p.y), 0u) << p.x << "," << p.y;
    const auto at = [&](int x, int y) { return canvas.At(x, y); };
    // The area leaves out the frame, which would count as ink. The line at y = 500 is expected at
    // 500 * 0.1 + 5 = 55, one pixel high.
    EXPECT_EQ(CheckPixels(at, CRect(6, 6, 214, 301),
                          {{CRect(15, 55, 115, 56), kRed},
                           {CRect(25, 105, 65, 145), kBlue},
                           {CRect(105, 205, 205, 235), CLR_INVALID}}),
              "");

    // The second page holds only its own line.
    GdiCanvas second(220, 310, kDesk);
    doc.DrawPage(&second.dc, CRect(5, 5, 215, 302), 1);
    const auto at2 = [&](int x, int y) { return second.At(x, y); };
    EXPECT_EQ(CheckPixels(at2, CRect(6, 6, 214, 301), {{CRect(15, 15, 16, 205), kRed}}), "");
}

TEST(PageReplay, OutlinesAreHollowAndFramedRectanglesFillInsideABlackFrame)
{
    CPageDocument doc;
    doc.SetLineColor(kGreen);
    doc.AddRect(1000, 100, 1500, 600);
    // The framed rectangle is built field by field; its colour is that of the filling, while the
    // frame is black regardless.
    CPageItem* framed = doc.NewItem();
    framed->m_nKind = kPageItemFramedRect;
    framed->m_rect.SetRect(200, 1500, 700, 2000);
    framed->m_color = kBlue;
    GdiCanvas canvas(220, 310, kDesk);
    doc.DrawPage(&canvas.dc, CRect(5, 5, 215, 302), 0);

    EXPECT_EQ(canvas.At(105, 40), kGreen);
    EXPECT_EQ(canvas.At(154, 40), kGreen);
    EXPECT_EQ(canvas.At(130, 15), kGreen);
    EXPECT_EQ(canvas.At(130, 64), kGreen);
    EXPECT_EQ(canvas.At(130, 40), kWhite);
    EXPECT_EQ(canvas.At(155, 40), kWhite);
    // The edges 200 and 700 become 25 and 75. The right one is exclusive, so the frame is on
    // pixels 25 and 74 with blue between them.
    const std::pair<int, COLORREF> row[] = {{24, kWhite}, {25, 0}, {26, kBlue},
                                            {73, kBlue},  {74, 0}, {75, kWhite}};
    for (auto [x, color] : row) EXPECT_EQ(canvas.At(x, 180), color) << x;
    EXPECT_EQ(canvas.At(50, 155), 0u);
    EXPECT_EQ(canvas.At(50, 204), 0u);
}

// A printer's context over a picture of its printable area: a 600-dpi sheet of 1050 x 1485
// pixels (zoom 0.5) whose printable area starts 25 pixels right and 30 down.
struct PrinterPicture
{
    // Declared before the painter, so that it is destroyed after it: a painter must not outlive
    // its picture.
    QImage image{1000, 1425, QImage::Format_RGB32};
    QPainter painter;
    CDC dc;

    PrinterPicture()
    {
        // A new QImage holds undefined pixels until it is filled.
        image.fill(Qt::white);
        painter.begin(&image);
        platform::ui::DeviceInfo info;
        info.technology = DT_RASPRINTER;
        info.dpiX = info.dpiY = 600;
        info.bounds = QRect(0, 0, 1000, 1425);
        info.physicalSize = QSize(1050, 1485);
        info.physicalOffset = QPoint(25, 30);
        info.printing = true;
        dc.Attach(platform::ui::CreatePainterContext(&painter, info));
        dc.m_bPrinting = TRUE;
    }
    // The context draws through the painter and goes first. A test may already have ended the
    // painter to read the picture, hence the question.
    ~PrinterPicture()
    {
        dc.DeleteDC();
        if (painter.isActive()) painter.end();
    }
    // Qt and Windows keep red and blue in opposite order, so the colour is put together anew.
    COLORREF At(int x, int y) const
    {
        const QRgb c = image.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
};

// The page is fitted to the whole sheet and moved back by the printer's offset, so the output
// begins at -25, -30. The red line at y = 500 lands at 500 * 0.5 - 30 = 220.
TEST(PageReplay, PrintingPlacesThePageOnTheWholeSheet)
{
    CPageDocument doc;
    RecordTwoPages(doc);
    PrinterPicture printer;
    doc.PrintPage(&printer.dc, 0);
    printer.painter.end();

    EXPECT_DOUBLE_EQ(doc.m_dZoom, 0.5);
    EXPECT_EQ(doc.m_rcOutput, CRect(-25, -30, 1025, 1455));
    EXPECT_FALSE(doc.m_bPrinting);
    const auto at = [&](int x, int y) { return printer.At(x, y); };
    // No sheet and no frame on paper.
    EXPECT_EQ(CheckPixels(at, CRect(0, 0, 1000, 1425),
                          {{CRect(25, 220, 525, 221), kRed},
                           {CRect(75, 470, 275, 670), kBlue},
                           {CRect(475, 970, 975, 1120), CLR_INVALID}}),
              "");
}

TEST(PageReplay, LineWidthsCountOnlyOnPaperAndPrintingLeavesThePreviewAsItWas)
{
    CPageDocument doc;
    CPageItem* line = doc.NewItem();
    line->m_nKind = kPageItemLine;
    line->m_rect.SetRect(100, 1000, 1900, 1000);
    line->m_nLineWidth = 6;
    // Counts the black pixels of one column. The ranges used enclose the line, at y = 105 in the
    // preview and 470 on paper.
    const auto thickness = [](const std::function<COLORREF(int, int)>& at, int x, int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y) n += at(x, y) == 0;
        return n;
    };

    GdiCanvas before(220, 310, kDesk);
    doc.DrawPage(&before.dc, CRect(5, 5, 215, 302), 0);
    EXPECT_EQ(thickness([&](int x, int y) { return before.At(x, y); }, 100, 90, 120), 1);

    PrinterPicture printer;
    doc.PrintPage(&printer.dc, 0);
    printer.painter.end();
    // All 6 pixels: the zoom of 0.5 does not halve the line width here.
    EXPECT_EQ(thickness([&](int x, int y) { return printer.At(x, y); }, 400, 440, 500), 6);

    // Printing changes the document's zoom and output rectangle; a preview drawn afterwards must
    // not show it.
    GdiCanvas after(220, 310, kDesk);
    doc.DrawPage(&after.dc, CRect(5, 5, 215, 302), 0);
    EXPECT_TRUE(after.SamePixels(before));
}

// A context that notes the font and the call of every DrawText.
class NotingDC : public CDC
{
public:
    QImage image{50, 50, QImage::Format_RGB32};
    LOGFONT font{};
    UINT format = 0;
    CRect rect;
    CString text;
    int texts = 0;

    NotingDC()
    {
        image.fill(Qt::white);
        Attach(platform::ui::CreateImageContext(&image));
    }
    // Must delete the context here: the image is a member and is gone before the destructor of the
    // base class runs.
    ~NotingDC() override { DeleteDC(); }
    CFont* SelectObject(CFont* pFont) override
    {
        // Only fonts selected before the first text are noted, so that putting the old font back
        // afterwards does not overwrite the one under test.
        if (texts == 0) pFont->GetLogFont(&font);
        return CDC::SelectObject(pFont);
    }
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) override
    {
        ++texts;
        text = lpszString;
        format = nFormat;
        // Copied before the call is passed on, because DrawText can change the rectangle it is
        // given.
        rect = *lpRect;
        return CDC::DrawText(lpszString, nCount, lpRect, nFormat);
    }
    using CDC::DrawText;
    using CDC::SelectObject;
};

// The height is size * 3.528 * zoom, cut, and negative as GDI wants it for a character height: 10
// at 0.5 gives 17.64, hence -17. The angle is in degrees, while the escapement counts tenths of a
// degree.
TEST(PageReplay, TextItemsAskForAFontScaledWithTheZoom)
{
    struct Case
    {
        int size;
        BOOL bold;
        int angle;
        double zoom;
        int height;
        int weight;
    };
    const Case cases[] = {
        {10, FALSE, 0, 1.0, -35, FW_NORMAL},
        {10, TRUE, 90, 0.5, -17, FW_BOLD},
        {8, FALSE, 0, 595.0 / 2100, -7, FW_NORMAL},  // 7.996 truncated
    };
    for (const Case& c : cases) {
        CPageDocument doc;
        doc.AddText("Seite 1", CRect(100, 200, 300, 400), DT_CENTER | DT_WORDBREAK, c.size, c.bold, c.angle);
        // Set by hand without fitting, so the output rectangle keeps its empty start value and
        // adds no offset.
        doc.m_dZoom = c.zoom;
        NotingDC dc;
        doc.DrawItem(&dc, doc.GetItem(0));
        EXPECT_EQ(dc.texts, 1);
        EXPECT_EQ(dc.font.lfHeight, c.height) << c.size << " at " << c.zoom;
        EXPECT_EQ(dc.font.lfWeight, c.weight);
        EXPECT_EQ(dc.font.lfEscapement, c.angle * 10);
        EXPECT_EQ(dc.font.lfPitchAndFamily & 0xF0, FF_SWISS);
        EXPECT_STREQ(dc.font.lfFaceName, "Arial");
        // The item's own flags plus DT_NOPREFIX, without which an ampersand in a text would become
        // an underline.
        EXPECT_EQ(dc.format, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_EQ(dc.rect, doc.ToOutputRect(CRect(100, 200, 300, 400)));
        EXPECT_STREQ(dc.text, "Seite 1");
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    }
}

}  // namespace
