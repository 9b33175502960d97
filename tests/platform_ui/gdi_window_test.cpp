// Contexts of windows: CPaintDC in WM_PAINT, a client context taken outside a paint, and an
// owner-drawn button drawn through the context of its DRAWITEMSTRUCT.
#include "TestWindows.h"

#include <gtest/gtest.h>

namespace {

// Windows are created under a visible top-level parent, rendered to an image, and checked by
// comparing single pixels with the colours their handlers paint. Green is the background, blue and
// black come from painting, and red marks what a client context adds, so a pixel tells which
// drawing came last. The tests follow a client context through its life: measuring, drawing on the
// retained picture, growing it, and being taken during a paint. Each context must be released
// before the image is rendered, which the inner scopes and the ReleaseDC calls see to.
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// QRgb and COLORREF store red and blue in opposite order, and QRgb also carries alpha, so the raw
// values cannot be compared. The channels are repacked and alpha is dropped.
COLORREF PixelOf(const QImage& img, int x, int y)
{
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

class GdiPaintWnd : public CWnd
{
protected:
    // CPaintDC sends the erase message when it begins the paint, so the green lies under what
    // OnPaint draws. Returning TRUE reports the background as done.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, kGreen);
        return TRUE;
    }
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        // Rectangle fills its inside with the current brush, which would be white by default; the
        // null brush leaves the green visible.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(0, 0, 10, 6);  // black frame, right and bottom edges left out
        // Covers x 2 to 4 and y 2 to 3, inside the frame.
        dc.FillSolidRect(2, 2, 3, 2, kBlue);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GdiPaintWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

class OwnerDrawParent : public CWnd
{
protected:
    // A button with BS_OWNERDRAW asks its parent to draw it, so the handler sits here and not in
    // the button.
    afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS)
    {
        // FromHandle gives a temporary wrapper around a handle owned by the sender: don't keep or
        // delete it.
        CDC* dc = CDC::FromHandle(lpDIS->hDC);
        CRect r(lpDIS->rcItem);
        dc->FillSolidRect(&r, kBlue);
        // Drawn after the fill, which would otherwise cover it. White goes to the top and left
        // edges, black to the right and bottom, and black takes the top right corner.
        dc->Draw3dRect(&r, RGB(255, 255, 255), RGB(0, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OwnerDrawParent, CWnd)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

struct GdiWindowFixture : ::testing::Test
{
    // Parent of the windows the tests create. Windows that are local to a test go out of scope
    // before TearDown destroys this one.
    OwnerDrawParent top;
    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { top.DestroyWindow(); }
};

TEST_F(GdiWindowFixture, PaintContextDrawsInClientCoordinatesInsideTheBorder)
{
    GdiPaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, R(5, 5, 45, 25), &top, 1));
    const QImage img = Render(w.m_hWnd);
    // Client (x, y) is image (x + 1, y + 1).
    EXPECT_EQ(PixelOf(img, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(img, 9, 1), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(img, 10, 1), RGB(0, 0, 0));  // client x 9: the frame's right column
    EXPECT_EQ(PixelOf(img, 11, 3), kGreen);        // client x 10: left out
    EXPECT_EQ(PixelOf(img, 5, 7), kGreen);         // client y 6: left out
    // Image (3, 3) and (5, 4) are the first and last pixel of the blue block, client (2, 2) and
    // (4, 3). The next check, at client x 5, is one past it.
    EXPECT_EQ(PixelOf(img, 3, 3), kBlue);
    EXPECT_EQ(PixelOf(img, 5, 4), kBlue);
    EXPECT_EQ(PixelOf(img, 6, 3), kGreen);
}

TEST_F(GdiWindowFixture, AClientContextOutsideAPaintMeasuresAndDrawsOnTheRetainedPicture)
{
    GdiPaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    {
        CClientDC dc(&w);
        CFont font;
        // The size is in tenths of a point: 80 is 8 points, and 8 * 96 / 72 = 10.67 rounds to the
        // 11 pixels expected below. That is the character height, so internal leading is
        // subtracted from the cell.
        font.CreatePointFont(80, "MS Shell Dlg", &dc);
        CFont* old = dc.SelectObject(&font);
        EXPECT_GT(dc.GetTextExtent("Zeit").cx, 10);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
        // The font is declared after the context and so destroyed before it; it must be deselected
        // first.
        dc.SelectObject(old);
        CRect box;
        dc.GetClipBox(&box);
        // Outside a paint no update region limits the drawing, so the clip box is the whole client
        // area.
        EXPECT_EQ(box, R(0, 0, 40, 20));
        dc.FillSolidRect(20, 10, 4, 4, kRed);
    }
    QImage shown = Render(w.m_hWnd);
    EXPECT_EQ(PixelOf(shown, 21, 11), kRed);  // over what WM_PAINT painted
    EXPECT_EQ(PixelOf(shown, 30, 15), kGreen);
    EXPECT_EQ(PixelOf(shown, 3, 3), kBlue);
    // The first Render showed the retained picture; this one has the window painted again, and the
    // green background replaces the red block.
    QImage repainted = Render(w.m_hWnd);
    EXPECT_EQ(PixelOf(repainted, 21, 11), kGreen);  // a repaint paints over it, as on Windows
}

TEST_F(GdiWindowFixture, TheRetainedPictureIsMadeOnlyWhenAClientContextDrawsOrReads)
{
    using platform::ui::RetainedPictureSize;
    GdiPaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    // Takes and releases a context without drawing, to show that measuring alone neither creates
    // nor resizes the picture.
    const auto measure = [&] {
        CClientDC dc(&w);
        EXPECT_GT(dc.GetTextExtent("Zeit").cx, 0);
    };
    measure();
    EXPECT_TRUE(RetainedPictureSize(w.m_hWnd).isEmpty());
    {
        CClientDC dc(&w);
        dc.FillSolidRect(2, 2, 4, 4, kRed);
    }
    EXPECT_EQ(QSize(40, 20), RetainedPictureSize(w.m_hWnd));

    // A grown window: measuring leaves the picture, the next drawing grows it and keeps what it held.
    w.SetWindowPos(nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER);
    measure();
    EXPECT_EQ(QSize(40, 20), RetainedPictureSize(w.m_hWnd));
    {
        CClientDC dc(&w);
        dc.FillSolidRect(50, 25, 2, 2, kBlue);
        // Checked while the context is still open: the picture grows at the drawing call, not at
        // the release.
        EXPECT_EQ(QSize(60, 30), RetainedPictureSize(w.m_hWnd));
        // Lies in the red block drawn at the old size, so growing must copy the former content.
        EXPECT_EQ(kRed, dc.GetPixel(3, 3));
        EXPECT_EQ(kBlue, dc.GetPixel(50, 25));
    }

    // Reading a context of a window that never drew gives the empty picture's black, as before.
    GdiPaintWnd fresh;
    ASSERT_TRUE(fresh.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 10, 10), &top, 2));
    CClientDC dc(&fresh);
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(1, 1));
}

// Client contexts taken inside WM_PAINT, as renderers do to measure text.
class ClientContextInPaintWnd : public CWnd
{
public:
    // The first two modes measure with the paint context open. DrawInsidePaint draws while it is
    // open, DrawAfterPaint once it has been closed in the same handler.
    enum Mode { MeasureClientDC, MeasureGetDC, DrawInsidePaint, DrawAfterPaint };
    Mode mode = MeasureClientDC;
    int paints = 0;

protected:
    void Measure(CDC& dc) { EXPECT_GT(dc.GetTextExtent("Arbeitszeit").cx, 10); }
    afx_msg void OnPaint()
    {
        ++paints;
        CRect rc;
        GetClientRect(&rc);
        // The inner braces end the CPaintDC, and with it the paint, before the client context is
        // taken.
        if (mode == DrawAfterPaint) {
            {
                CPaintDC dc(this);
                dc.FillSolidRect(&rc, kGreen);
            }
            CClientDC client(this);
            client.FillSolidRect(2, 2, 4, 4, kRed);
            return;
        }
        CPaintDC dc(this);
        dc.FillSolidRect(&rc, kGreen);
        if (mode == MeasureClientDC) {
            CClientDC client(this);
            Measure(client);
        } else if (mode == MeasureGetDC) {
            // A context from GetDC has no destructor that gives it back, so it needs the ReleaseDC
            // below.
            CDC* client = GetDC();
            Measure(*client);
            ReleaseDC(client);
        } else {
            CClientDC client(this);
            client.FillSolidRect(2, 2, 4, 4, kRed);
        }
        // The pixel lies within the red block of x and y 2 to 5. If the client context drew into a
        // separate picture laid over the paint, red would hide it.
        dc.FillSolidRect(3, 3, 1, 1, kBlue);  // after the client context's drawing: over it
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClientContextInPaintWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(GdiWindowFixture, AClientContextInsideAPaintAsksForNoFurtherPaintAndDrawsIntoThatPaint)
{
    using M = ClientContextInPaintWnd;
    for (M::Mode mode : {M::MeasureClientDC, M::MeasureGetDC, M::DrawInsidePaint, M::DrawAfterPaint}) {
        // Adds the mode's number to failure messages, since the same checks run four times.
        SCOPED_TRACE(static_cast<int>(mode));
        ClientContextInPaintWnd w;
        w.mode = mode;
        ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
        PumpUntil([&] { return w.paints > 0; }, 2000);
        // A paint that asks for another leaves something to paint after every paint, and each
        // round of the pending events paints again: the window must come to rest.
        const int before = w.paints;
        // GetUpdateRect returns zero once nothing is left to paint.
        EXPECT_TRUE(PumpUntil([&] { return !w.GetUpdateRect(nullptr); }, 2000));
        // Five more rounds give a window that keeps asking for paints at least five chances to
        // show it, while two further paints are tolerated.
        for (int round = 0; round < 5; ++round) PumpPending();
        EXPECT_LE(w.paints - before, 2);
        if (mode == M::DrawInsidePaint || mode == M::DrawAfterPaint) {
            const QImage img = Render(w.m_hWnd);
            EXPECT_EQ(PixelOf(img, 2, 2), kRed);  // in this very paint
            // DrawAfterPaint returns before the blue pixel is drawn, so red stays. In
            // DrawInsidePaint the paint context draws last and blue wins.
            EXPECT_EQ(PixelOf(img, 3, 3), mode == M::DrawAfterPaint ? kRed : kBlue);
            EXPECT_EQ(PixelOf(img, 10, 10), kGreen);
        }
        w.DestroyWindow();
    }
}

TEST_F(GdiWindowFixture, TheWindowsOwnContextDrawsLikeAClientContext)
{
    GdiPaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    CDC* dc = w.GetDC();
    ASSERT_NE(nullptr, dc);
    dc->FillSolidRect(20, 10, 4, 4, kRed);
    // One means the context was released; a null context releases nothing and gives 0.
    EXPECT_EQ(1, w.ReleaseDC(dc));
    EXPECT_EQ(0, w.ReleaseDC(nullptr));
    EXPECT_EQ(PixelOf(Render(w.m_hWnd), 21, 11), kRed);
}

TEST_F(GdiWindowFixture, OwnerDrawnButtonDrawsThroughItsItemContext)
{
    CWnd button;
    // The button is 30 by 20, so the pixels at x 29 and y 19 below are its last column and row.
    ASSERT_TRUE(
        button.Create("Button", "OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 40, 30), &top, 7));
    const QImage img = Render(button.m_hWnd);
    EXPECT_EQ(PixelOf(img, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelOf(img, 29, 0), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(img, 29, 19), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(img, 15, 10), kBlue);
    button.DestroyWindow();
}

// Needs no window, so it does without the fixture.
TEST(GdiWindow, ScreenContextMeasuresAtNinetySixDpi)
{
    HDC screen = ::GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSY), 96);
    SIZE size{};
    ::SelectObject(screen, ::GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_TRUE(::GetTextExtentPoint32(screen, "abc", 3, &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_EQ(::ReleaseDC(nullptr, screen), 1);
    // After the release the handle no longer names an object, and the type of an invalid handle is
    // 0.
    EXPECT_EQ(::GetObjectType(screen), 0u);
}

}  // namespace
