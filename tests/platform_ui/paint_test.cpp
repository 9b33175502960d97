// Painting a window: erase before paint, the paint rectangle, the client origin, colours of
// controls asked from the parent, and owner drawing with its structures.
#include "TestWindows.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Paints windows and controls, mostly by rendering them to an image, and checks the pixels
// together with the structures their handlers were given. Pure colours tell who painted: in the
// plain window red is the erase and blue the paint, while in owner drawing green is the parent and
// blue the control. Handlers that fill an area draw through the QPainter behind the CDC and skip
// it when there is none. The parent classes record what they were asked, and either answer
// themselves or let the default handling reflect the message to the control.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);

class PaintWnd : public CWnd
{
public:
    BOOL eraseAnswer = TRUE;
    int paints = 0;
    // A copy, because the structure inside CPaintDC is gone when OnPaint returns.
    PAINTSTRUCT lastPaint{};

protected:
    // Fills the whole client area whatever it answers, so eraseAnswer changes only what the paint
    // is told and not what is drawn.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect rc;
        GetClientRect(&rc);
        if (QPainter* p = pDC->GetPainter()) p->fillRect(QRect(0, 0, rc.Width(), rc.Height()), kRed);
        return eraseAnswer;
    }
    afx_msg void OnPaint()
    {
        // The constructor begins the paint, which is when the erase message is sent, and the
        // destructor ends it, so all drawing has to happen while dc exists.
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps;
        CRect rc;
        GetClientRect(&rc);
        // Covers only the left half, so the erase colour stays visible in the right half.
        if (QPainter* p = dc.GetPainter()) p->fillRect(QRect(0, 0, rc.Width() / 2, rc.Height()), kBlue);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

struct PaintFixture : ::testing::Test
{
    CWnd top;
    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { top.DestroyWindow(); }
};

TEST_F(PaintFixture, EraseRunsBeforePaintInClientCoordinatesInsideTheBorder)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, R(5, 5, 45, 25), &top, 1));
    CRect rc;
    w.GetClientRect(&rc);
    // The window is 40 by 20, and the border takes one pixel on each side: 38 by 18.
    EXPECT_EQ(rc, R(0, 0, 38, 18));
    const QImage img = Render(w.m_hWnd);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0, 0, 0));  // the border
    EXPECT_EQ(img.pixelColor(1, 1), kBlue);            // client (0, 0): painted over the erase
    EXPECT_EQ(img.pixelColor(19, 10), kBlue);
    // Half of the client width is 19, so blue covers client x 0 to 18, which is image x 1 to 19
    // after the border; x 20 is the first pixel left red.
    EXPECT_EQ(img.pixelColor(20, 10), kRed);  // erased only
    EXPECT_EQ(img.pixelColor(38, 18), kRed);
    EXPECT_EQ(img.pixelColor(39, 19), QColor(0, 0, 0));
    EXPECT_FALSE(w.lastPaint.fErase);
}

// Each ring of a window's frame, outside in: the border, the sunken client edge (shadow above
// and left, light below and right, which take the corners they share) and the static edge.
TEST_F(PaintFixture, TheFrameIsDrawnRingByRingInItsColoursWhateverTheWindowsSize)
{
    const QColor shadow(160, 160, 160), light(255, 255, 255), dark(105, 105, 105), face(227, 227, 227);
    struct Ring
    {
        QColor topLeft, bottomRight;
    };
    // Four rings, outermost first: one for the border, two for the client edge and one for the
    // static edge.
    const Ring rings[] = {{QColor(0, 0, 0), QColor(0, 0, 0)}, {shadow, light}, {dark, face}, {shadow, shadow}};
    // The smallest sizes leave hardly any client: four rings on both sides take 8 pixels, so a
    // side of 10 keeps only 2.
    for (const QSize size : {QSize(12, 12), QSize(40, 10), QSize(10, 300), QSize(280, 190)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        PaintWnd w;
        ASSERT_TRUE(w.CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, nullptr, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_BORDER, 2, 2, size.width(), size.height(), top.m_hWnd,
                               nullptr));
        const QImage img = Render(w.m_hWnd);
        ASSERT_EQ(img.size(), size);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // Ring k lies k pixels in from each side; in a window 12 wide, ring 1 runs from x 1 to
            // x 10.
            const int l = k, t = k, r = size.width() - 1 - k, b = size.height() - 1 - k;
            const Ring& ring = rings[k];
            // The top row stops before r while the right column starts at t, so the top-right
            // corner is expected in the bottom-right colour.
            for (int x = l; x < r; ++x) EXPECT_EQ(img.pixelColor(x, t), ring.topLeft) << x;
            for (int y = t; y < b; ++y) EXPECT_EQ(img.pixelColor(l, y), ring.topLeft) << y;
            for (int x = l + 1; x <= r; ++x) EXPECT_EQ(img.pixelColor(x, b), ring.bottomRight) << x;
            for (int y = t; y <= b; ++y) EXPECT_EQ(img.pixelColor(r, y), ring.bottomRight) << y;
        }
        // (4, 4) is the first client pixel. Even a client 2 wide has a blue half of 1 pixel, so
        // this holds for the narrowest window too.
        EXPECT_EQ(img.pixelColor(4, 4), kBlue);  // the client inside the rings
        w.DestroyWindow();
    }
}

TEST_F(PaintFixture, AnEraseThatDidNotEraseIsReportedToThePaint)
{
    PaintWnd w;
    // Set before the window is created, so that its very first erase already gives this answer.
    w.eraseAnswer = FALSE;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    Render(w.m_hWnd);
    // fErase says that the background still needs erasing, so it is the reverse of what the erase
    // handler answered.
    EXPECT_TRUE(w.lastPaint.fErase);
}

TEST_F(PaintFixture, UpdateWindowPaintsTheInvalidatedRectangleAtOnce)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    // Lets the first full paint pass; otherwise the whole client would still be pending and the
    // update rectangle would not be just the part.
    PumpPending();
    const int before = w.paints;
    RECT part{5, 6, 15, 12};
    w.InvalidateRect(&part);
    CRect pending;
    EXPECT_TRUE(w.GetUpdateRect(&pending));
    EXPECT_EQ(pending, CRect(part));
    w.UpdateWindow();
    // No events are pumped in between, so the extra paint must have happened inside UpdateWindow.
    EXPECT_EQ(w.paints, before + 1);
    EXPECT_EQ(CRect(w.lastPaint.rcPaint), CRect(part));
    // Painting validated the rectangle, so nothing is pending any more.
    EXPECT_FALSE(w.GetUpdateRect(&pending));
}

TEST_F(PaintFixture, PaintingOutsideAPaintEventDrawsNothingAndDoesNotFail)
{
    PaintWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &top, 1));
    w.SendMessage(WM_PAINT);  // BeginPaint without a paint event: an empty paint
    EXPECT_TRUE(IsRectEmpty(&w.lastPaint.rcPaint));
}

// ---- control colours

class ColourParent : public CWnd
{
public:
    // A member, because the handler returns only the brush's handle and the control fills with it
    // after the handler is done.
    CBrush red{RGB(255, 0, 0)};
    int asked = 0;
    // Starts at a value that is no CTLCOLOR code, so a match can only come from a real call.
    UINT lastCtlColor = 99;
    HWND lastControl = nullptr;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // The default handling offers the message to the control first (reflection).
        if (HBRUSH own = CWnd::OnCtlColor(pDC, pWnd, nCtlColor)) return own;
        // Reached only when the control gave no brush of its own, so this counts just the
        // questions the parent had to answer.
        ++asked;
        lastCtlColor = nCtlColor;
        lastControl = pWnd->m_hWnd;
        pDC->SetTextColor(RGB(0, 255, 0));
        return red;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColourParent, CWnd)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ReflectingStatic : public CStatic
{
public:
    CBrush blue{RGB(0, 0, 255)};
    BOOL answer = TRUE;

protected:
    // Null means that the control has no answer, and the parent's handler then goes on to choose
    // its own colours.
    afx_msg HBRUSH CtlColor(CDC*, UINT) { return answer ? static_cast<HBRUSH>(blue) : nullptr; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(PaintFixture, AStaticPaintsWithTheColoursItsParentChooses)
{
    ColourParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CStatic label;
    ASSERT_TRUE(label.Create("\xDC", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 2));  // "Ü"
    const QImage img = Render(label.m_hWnd);
    EXPECT_EQ(parent.lastCtlColor, CTLCOLOR_STATIC);
    EXPECT_EQ(parent.lastControl, label.m_hWnd);
    // The bottom right corner is clear of the text, so it shows the brush alone.
    EXPECT_EQ(img.pixelColor(39, 19), kRed);
    bool textInGreen = false;
    for (int y = 0; y < 20 && !textInGreen; ++y)
        for (int x = 0; x < 40 && !textInGreen; ++x)
            textInGreen = img.pixelColor(x, y).green() > 200 && img.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(textInGreen);
}

TEST_F(PaintFixture, AControlAnsweringItsOwnColourMessageComesBeforeTheParent)
{
    ColourParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CStatic plain;
    ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE, R(0, 0, 40, 20), &parent, 2));
    ReflectingStatic own;
    // Detach frees the window from its first object without destroying it, which is needed because
    // a window that already has an object can't be subclassed by another.
    ASSERT_TRUE(own.SubclassWindow(plain.Detach()));
    EXPECT_EQ(Render(own.m_hWnd).pixelColor(5, 5), kBlue);
    EXPECT_EQ(parent.asked, 0);
    // A reflected handler without a brush leaves the colours to the parent.
    own.answer = FALSE;
    EXPECT_EQ(Render(own.m_hWnd).pixelColor(5, 5), kRed);
    EXPECT_EQ(parent.asked, 1);
}

// ---- owner drawing

class DrawParent : public CWnd
{
public:
    // True draws here; false hands the message to the default handling, which reflects it to the
    // control.
    bool handle = true;
    std::vector<DRAWITEMSTRUCT> items;
    bool painterUsable = false;

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
    {
        if (!handle) {
            CWnd::OnDrawItem(nIDCtl, lpDIS);
            return;
        }
        // Copied because the structure belongs to the sender and is good only during the message;
        // the device context in the copy must not be used later.
        items.push_back(*lpDIS);
        QPainter* p = CDC::FromHandle(lpDIS->hDC)->GetPainter();
        painterUsable = p != nullptr;
        // Right and bottom serve as width and height, which works because the item rectangle
        // starts at (0, 0).
        if (p) p->fillRect(QRect(0, 0, lpDIS->rcItem.right, lpDIS->rcItem.bottom), kGreen);
    }
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS) { CWnd::OnMeasureItem(nIDCtl, lpMIS); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DrawParent, CWnd)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

class SelfDrawnButton : public CButton
{
public:
    int drawn = 0;
    UINT lastHeightAsked = 0;
    // Drawing arrives through this virtual function and needs no map entry, whereas measuring is
    // reflected through the message map below.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        ++drawn;
        if (QPainter* p = CDC::FromHandle(lpDIS->hDC)->GetPainter())
            p->fillRect(QRect(0, 0, lpDIS->rcItem.right, lpDIS->rcItem.bottom), kBlue);
    }

protected:
    afx_msg void MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
    {
        // The incoming height is kept before it is overwritten, so the test can see the structure
        // travel in both directions.
        lastHeightAsked = lpMIS->itemHeight;
        lpMIS->itemHeight = 36;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDrawnButton, CButton)
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

TEST_F(PaintFixture, AnOwnerDrawnButtonAsksItsParentWithTheDrawItemStructure)
{
    DrawParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(10, 10, 70, 30), &parent, 42));
    // Puts the button in its pressed state, which has to appear as ODS_SELECTED in the structure.
    button.SetState(TRUE);
    const QImage img = Render(button.m_hWnd);
    ASSERT_EQ(parent.items.size(), 1u);
    const DRAWITEMSTRUCT& d = parent.items[0];
    EXPECT_EQ(d.CtlType, ODT_BUTTON);
    EXPECT_EQ(d.CtlID, 42u);
    EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(d.itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(d.hwndItem, button.m_hWnd);
    // The button's rectangle in the parent, (10, 10) to (70, 30), becomes 60 by 20 from the
    // button's own origin.
    EXPECT_EQ(CRect(d.rcItem), R(0, 0, 60, 20));
    EXPECT_TRUE(parent.painterUsable);
    EXPECT_EQ(img.pixelColor(59, 19), kGreen);
}

TEST_F(PaintFixture, OwnerDrawingSwitchedOnAtRunTimeReachesTheButtonsDrawItem)
{
    DrawParent parent;
    parent.handle = false;  // the default handling reflects the drawing to the button
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    SelfDrawnButton button;
    ASSERT_TRUE(button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, R(10, 10, 70, 30), &parent, 42));
    Render(button.m_hWnd);
    EXPECT_EQ(button.drawn, 0);
    // The button type is a number in the low style bits and not a set of flags, so the old type is
    // masked out before the new one is put in.
    button.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    const QImage img = Render(button.m_hWnd);
    EXPECT_EQ(button.drawn, 1);
    EXPECT_EQ(img.pixelColor(30, 10), kBlue);

    // WM_MEASUREITEM for the control is reflected to it too.
    MEASUREITEMSTRUCT mis{ODT_BUTTON, 42, 0, 0, 13, 0};
    parent.SendMessage(WM_MEASUREITEM, 42, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(button.lastHeightAsked, 13u);
    EXPECT_EQ(mis.itemHeight, 36u);
}

TEST_F(PaintFixture, AnOwnerDrawnStaticSendsOdtStaticWithItsDisabledState)
{
    DrawParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CStatic s;
    ASSERT_TRUE(
        s.Create("x", WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_OWNERDRAW, R(0, 0, 30, 10), &parent, 5));
    Render(s.m_hWnd);
    ASSERT_EQ(parent.items.size(), 1u);
    EXPECT_EQ(parent.items[0].CtlType, ODT_STATIC);
    // Masked, because other state bits may be set along with this one.
    EXPECT_EQ(parent.items[0].itemState & ODS_DISABLED, ODS_DISABLED);
}

}  // namespace

namespace {

TEST_F(PaintFixture, AnEditTakesItsFieldColoursFromItsParent)
{
    ColourParent parent;
    ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, R(0, 0, 200, 100), &top, 1));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, R(0, 0, 80, 20), &parent, 2));
    Render(edit.m_hWnd);
    EXPECT_EQ(parent.lastCtlColor, CTLCOLOR_EDIT);
    // The edit is empty, so its middle shows the parent's brush with no text in the way.
    EXPECT_EQ(Render(edit.m_hWnd).pixelColor(40, 10), kRed);
    edit.SetReadOnly(TRUE);
    Render(edit.m_hWnd);
    // A read-only edit asks for its colours as a static does, so switching the state changes which
    // code the parent receives.
    EXPECT_EQ(parent.lastCtlColor, CTLCOLOR_STATIC);
}

}  // namespace
