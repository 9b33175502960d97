// The print preview: the page area and scrolling of the page control as tables, the view's
// page, zoom and orientation state machine through its commands and spin, the wheel on the
// zoomed page, and what the control paints.
#include "reports/pagedoc/PageDocument.h"
#include "reports/preview/DruckenDlg.h"
#include "reports/preview/NewDCPreview.h"
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace {

// What the update handlers said, enable state and check mark.
class StateCmdUI : public CCmdUI
{
public:
    // These are the values a command without a handler would show, so an enabled result alone does
    // not prove that an update handler ran.
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

TEST(PreviewGeometry, PageAreaByZoomOrientationAndScroll)
{
    struct Case
    {
        CRect client;
        BOOL zoom, landscape;
        int scroll;
        CRect area;
    };
    // The page takes the client's width. Zoomed, its height follows the ratio 99 to 70: 600 * 99 /
    // 70 = 848.57, cut to 848, or 600 * 70 / 99 = 424 in landscape. A scroll of 100 shifts top and
    // bottom alike, to -100 and 748. Without zoom the area is the client itself and the scroll of
    // 50 is ignored.
    const Case cases[] = {
        {CRect(0, 0, 600, 400), FALSE, FALSE, 0, CRect(0, 0, 600, 400)},
        {CRect(0, 0, 600, 400), FALSE, TRUE, 50, CRect(0, 0, 600, 400)},
        {CRect(0, 0, 600, 400), TRUE, FALSE, 0, CRect(0, 0, 600, 848)},
        {CRect(0, 0, 600, 400), TRUE, FALSE, 100, CRect(0, -100, 600, 748)},
        {CRect(0, 0, 600, 400), TRUE, TRUE, 0, CRect(0, 0, 600, 424)},
        {CRect(0, 0, 1, 1), TRUE, FALSE, 0, CRect(0, 0, 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.area, CNewDCPreview::PageAreaFor(c.client, c.zoom, c.landscape, c.scroll))
            << c.zoom << c.landscape << " " << c.scroll;
}

TEST(PreviewGeometry, ScrollRequestsStayInTheRange)
{
    struct Case
    {
        UINT code, thumb;
        int pos, max, target;  // -1: nothing changes
    };
    // A line step is 1 and a page step 10, held between 0 and max: page down from 440 gives 448,
    // not 450, and a thumb at 900 also gives 448. Where the position would stay as it is, as with
    // line up at 0 or page down with max 0, the answer is -1.
    const Case cases[] = {
        {SB_LINEUP, 0, 5, 448, 4},        {SB_LINEUP, 0, 0, 448, -1},
        {SB_LINEDOWN, 0, 447, 448, 448},  {SB_LINEDOWN, 0, 448, 448, -1},
        {SB_PAGEUP, 0, 25, 448, 15},      {SB_PAGEUP, 0, 4, 448, 0},
        {SB_PAGEDOWN, 0, 440, 448, 448},  {SB_PAGEDOWN, 0, 100, 448, 110},
        {SB_THUMBTRACK, 300, 0, 448, 300}, {SB_THUMBPOSITION, 900, 0, 448, 448},
        {SB_ENDSCROLL, 0, 10, 448, -1},   {SB_PAGEDOWN, 0, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.target, CNewDCPreview::ScrollTarget(c.code, c.thumb, c.pos, c.max)) << c.code << " " << c.pos;
}

// Three portrait pages, a landscape document filled or not.
void Fill(BOOL landscape)
{
    ResetPageDocuments(landscape);
    for (int page = 0; page < 3; ++page) {
        if (page) g_PageDocument.AddPageBreak();
        // Each page has its bar 500 lower than the page before, with tops at 200, 700 and 1200, so
        // a painted bar tells which page it belongs to.
        g_PageDocument.AddFilledRect(200, 200 + page * 500, 1900, 600 + page * 500, RGB(0, 0, 200));
    }
    if (landscape) g_LandscapeDocument.AddFilledRect(200, 200, 2700, 600, RGB(200, 0, 0));
}

class PreviewView : public ::testing::Test
{
protected:
    // The zoom and orientation flags are globals that outlast the view; left set, they would carry
    // over into the preview of the next test.
    void TearDown() override
    {
        if (m_frame) m_frame->DestroyWindow();
        ResetPageDocuments(FALSE);
        g_bPreviewZoom = 0;
        g_bPreviewShowLandscape = 0;
        theTestApp().Reset();
    }
    // Fill the documents and set the two preview flags before this call, because the view settles
    // its orientation and first label from them while it opens.
    CDruckenDlg& Open()
    {
        m_frame = new CFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Rahmen"));
        m_frame->MoveWindow(0, 0, 700, 500);
        m_view = new CDruckenDlg;
        EXPECT_TRUE(m_view->Create(m_view->m_nTemplateId, m_view->m_nMenuId, m_frame));
        m_view->MoveWindow(0, 0, 700, 500);
        m_view->ShowWindow(SW_SHOW);
        m_frame->ShowWindow(SW_SHOW);
        PumpPending();
        return *m_view;
    }
    CString Label()
    {
        CString text;
        m_view->GetDlgItemText(IDC_DRUCKEN_LABEL, text);
        return text;
    }
    // Hands the view a spin notification laid out by hand: the header, then iPos and iDelta. iPos
    // stays 0, so the view must work out the page from its own state and the delta, where -1 turns
    // forward and 1 back. The structure can be a local because SendMessage returns only after the
    // message is handled.
    void Spin(int delta)
    {
        struct
        {
            NMHDR hdr;
            int iPos, iDelta;
        } nm{{m_view->GetDlgItem(IDC_DRUCKEN_SPIN) ? m_view->GetDlgItem(IDC_DRUCKEN_SPIN)->m_hWnd : nullptr,
              IDC_DRUCKEN_SPIN, 0U - 722U},
             0, delta};
        m_view->SendMessage(WM_NOTIFY, IDC_DRUCKEN_SPIN, reinterpret_cast<LPARAM>(&nm));
    }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id); }
    struct State
    {
        BOOL enabled;
        int check;
    };
    State Update(UINT id)
    {
        StateCmdUI ui;
        ui.m_nID = id;
        m_view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return {ui.m_bEnabled, ui.m_nCheck};
    }
    // Reads the control's own style bit, so a hidden parent makes no difference. The comparison
    // turns the bit into 0 or 1, which can then be compared with TRUE and FALSE.
    BOOL Visible(UINT id) { return (m_view->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

    CFrameWnd* m_frame = nullptr;
    CDruckenDlg* m_view = nullptr;
};

TEST_F(PreviewView, PagesThroughThePortraitDocument)
{
    Fill(FALSE);
    CDruckenDlg& view = Open();
    EXPECT_EQ(CString("<b>Seite 1 von 3"), Label());
    const struct
    {
        // A turn back from page 0 stays there, three turns forward stop at 2, the last page, a
        // delta of 0 changes nothing, and three turns back stop at 0.
        int delta, page;
    } steps[] = {{1, 0}, {-1, 1}, {-1, 2}, {-1, 2}, {0, 2}, {1, 1}, {1, 0}, {1, 0}};
    for (const auto& s : steps) {
        Spin(s.delta);
        EXPECT_EQ(s.page, view.m_nPage) << s.delta;
        EXPECT_EQ(s.page, view.m_previewPortrait.GetPage());
    }
    Spin(-1);
    EXPECT_EQ(CString("<b>Seite 2 von 3"), Label());
    EXPECT_TRUE(Visible(IDC_DRUCKEN_PORTRAIT));
    EXPECT_FALSE(Visible(IDC_DRUCKEN_LANDSCAPE));
    // No landscape document: the switch is disabled; zoom and PDF are offered.
    EXPECT_FALSE(Update(ID_DRUCKEN_QUERFORMAT).enabled);
    EXPECT_TRUE(Update(ID_DRUCKEN_ZOOM).enabled);
    EXPECT_TRUE(Update(ID_DRUCKEN_PDF).enabled);
}

TEST_F(PreviewView, ALandscapeRequestWithoutALandscapeDocumentIsIgnoredAndCleared)
{
    Fill(FALSE);
    g_bPreviewShowLandscape = 1;
    CDruckenDlg& view = Open();
    EXPECT_FALSE(view.m_bShowLandscape);
    EXPECT_EQ(0, g_bPreviewShowLandscape);
}

// Zoom and orientation: switching to landscape turns the zoom off for this and the next
// preview, back shows page 1 of the portrait document; the commands follow the shown document.
TEST_F(PreviewView, ZoomAndOrientationStateMachine)
{
    Fill(TRUE);
    CDruckenDlg& view = Open();
    // Starting on the second page tells a kept page from a reset one: the first zoom stays on
    // index 1, while landscape and back ends on 0.
    Spin(-1);
    struct Step
    {
        UINT command;
        BOOL landscape;
        int zoom, page;
        const char* label;
        BOOL zoomEnabled;
    };
    // Each step builds on the state the one before it left, so the order counts. Zoom has to be on
    // when landscape is chosen, or the test could not see it being turned off.
    const Step steps[] = {
        {ID_DRUCKEN_ZOOM, FALSE, 1, 1, "<b>Seite 2 von 3", TRUE},
        {ID_DRUCKEN_QUERFORMAT, TRUE, 0, 0, "<b>Seite 1 von 1", FALSE},
        {ID_DRUCKEN_QUERFORMAT, FALSE, 0, 0, "<b>Seite 1 von 3", TRUE},
        {ID_DRUCKEN_ZOOM, FALSE, 1, 0, "<b>Seite 1 von 3", TRUE},
        {ID_DRUCKEN_ZOOM, FALSE, 0, 0, "<b>Seite 1 von 3", TRUE},
    };
    for (const Step& s : steps) {
        Command(s.command);
        EXPECT_EQ(s.landscape, view.m_bShowLandscape) << s.command;
        EXPECT_EQ(s.zoom, g_bPreviewZoom) << s.command;
        // Both controls must follow the global zoom, including the one hidden at this step, so
        // that neither shows an old zoom later.
        EXPECT_EQ(s.zoom, view.m_previewPortrait.GetZoom());
        EXPECT_EQ(s.zoom, view.m_previewLandscape.GetZoom());
        EXPECT_EQ(s.page, view.m_nPage);
        EXPECT_EQ(CString(s.label), Label());
        EXPECT_EQ(s.landscape, Visible(IDC_DRUCKEN_LANDSCAPE));
        EXPECT_EQ(!s.landscape, Visible(IDC_DRUCKEN_PORTRAIT));
        EXPECT_EQ(s.zoomEnabled, Update(ID_DRUCKEN_ZOOM).enabled);
        EXPECT_EQ(s.zoomEnabled, Update(ID_DRUCKEN_PDF).enabled);
        EXPECT_TRUE(Update(ID_DRUCKEN_QUERFORMAT).enabled);
        EXPECT_EQ(s.landscape ? 1 : 0, Update(ID_DRUCKEN_QUERFORMAT).check);
        EXPECT_EQ(s.zoom, Update(ID_DRUCKEN_ZOOM).check);
    }
}

// Opened on the landscape document with the zoom kept from an earlier preview: the page is as
// wide as the control and 70/99 of it high, and the wheel does not scroll it.
TEST_F(PreviewView, LandscapeWithZoomKeptDoesNotScroll)
{
    Fill(TRUE);
    g_bPreviewZoom = 1;
    g_bPreviewShowLandscape = 1;
    CDruckenDlg& view = Open();
    ASSERT_TRUE(view.m_bShowLandscape);
    CNewDCPreview& p = view.m_previewLandscape;
    Render(p.m_hWnd);
    CRect client;
    p.GetClientRect(&client);
    EXPECT_EQ(static_cast<int>(client.Width() * 70.0 / 99), p.GetPageArea().Height());
    p.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(0, p.GetScrollPosition());
}

// The zoomed portrait page scrolls by the wheel (24 pixels a notch) within the range of the page
// height less the client height; zoom off brings range and position back to 0.
TEST_F(PreviewView, ZoomedPageScrollsWithWheelAndBar)
{
    Fill(FALSE);
    CDruckenDlg& view = Open();
    Command(ID_DRUCKEN_ZOOM);
    CNewDCPreview& p = view.m_previewPortrait;
    Render(p.m_hWnd);
    CRect client;
    p.GetClientRect(&client);
    EXPECT_EQ(static_cast<int>(client.Width() * 99.0 / 70), p.GetPageArea().Height());
    int lo = -1, hi = -1;
    p.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(p.GetPageArea().Height() - client.Height(), hi);
    // Two notches make 48 pixels. In a shorter range the position would stop at the end, and the
    // check for 48 would say nothing about the step.
    ASSERT_GT(hi, 48);
    // The delta travels in the high word; the cast to WORD keeps the sign of -240, two notches
    // down, in 16 bits.
    p.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
    EXPECT_EQ(48, p.GetScrollPosition());
    EXPECT_EQ(48, p.GetScrollPos(SB_VERT));
    EXPECT_TRUE(Render(view.m_hWnd).save(QDir::current().filePath(QStringLiteral("preview_zoomed.png"))));
    // From two pixels short of the end, a page step of 10 would overshoot by 8, so it has to stop
    // at hi.
    p.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, hi - 2), 0);
    p.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(hi, p.GetScrollPosition());
    // 30000 is 250 notches, or 6000 pixels up, far past the top of the page.
    p.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(30000)), 0);
    EXPECT_EQ(0, p.GetScrollPosition());
    // Moves away from 0 again; otherwise a position of 0 after the zoom goes off would prove
    // nothing.
    p.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);

    Command(ID_DRUCKEN_ZOOM);
    Render(p.m_hWnd);
    p.GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(0, hi);
    EXPECT_EQ(0, p.GetScrollPosition());
}

// The page is a white sheet centred in the control's background with its items on it.
TEST_F(PreviewView, PaintsTheShownPage)
{
    Fill(FALSE);
    CDruckenDlg& view = Open();
    Spin(-1);
    const QImage image = Render(view.m_previewPortrait.m_hWnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QDir::current().filePath(QStringLiteral("preview_control.png"))));
    CRect client;
    view.m_previewPortrait.GetClientRect(&client);
    const CRect page = view.m_previewPortrait.GetPageArea();
    // Fits the document to the control's own page area, so that m_rcOutput and ToOutputRect give
    // positions in the rendered image.
    g_PageDocument.FitToRect(page);
    const CRect sheet = g_PageDocument.m_rcOutput;
    // Outside the sheet the background, inside white, the second page's bar blue.
    EXPECT_NE(qRgb(255, 255, 255), image.pixel(2, client.Height() / 2) | 0xFF000000u);
    // qRgb yields an opaque colour, so the alpha bits of the sampled pixel are set too and only
    // the colour is compared.
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(sheet.left + 5, sheet.bottom - 5) | 0xFF000000u);
    const CRect bar = g_PageDocument.ToOutputRect(CRect(200, 700, 1900, 1100));
    EXPECT_EQ(qRgb(0, 0, 200), image.pixel(bar.CenterPoint().x, bar.CenterPoint().y) | 0xFF000000u);
    // The first page has its bar here and the second has nothing, so white shows that the other
    // page's items are not painted.
    const CRect firstBar = g_PageDocument.ToOutputRect(CRect(200, 200, 1900, 600));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(firstBar.CenterPoint().x, firstBar.CenterPoint().y) | 0xFF000000u);
}

}  // namespace
