// What the built-in controls paint: texts laid out as the drawing layer measures them, and the
// pictures of statics and buttons.
#include "TestWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// A visible top-level window that hosts the controls under test. Destroying it in TearDown also
// takes down the controls that a test has left in it.
struct ControlPaint : ::testing::Test
{
    CWnd top;
    void SetUp() override
    {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        top.DestroyWindow();
        PumpPending();
    }
};

// Whether any pixel of the rows [from, to) is dark.
bool Ink(const QImage& img, int from, int to)
{
    // The rows are clamped to the picture, so a caller may name rows beyond it, and an empty range
    // gives false. Alpha is tested as well because a fully transparent pixel can have the grey
    // value 0 and would otherwise count as ink.
    for (int y = std::max(from, 0); y < std::min(to, img.height()); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128 && qAlpha(img.pixel(x, y)) > 0) return true;
    return false;
}

// Compares colour and alpha exactly, so it suits solid test pictures but not antialiased text. The
// position must lie inside the image.
bool Shows(const QImage& img, int x, int y, QRgb c)
{
    return img.pixel(x, y) == c;
}

TEST_F(ControlPaint, AStaticAsWideAsItsMeasuredTextShowsOneLine)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Shell Dlg"));
    // Some literals are split after a hex escape because the next letter, 'b', is itself a hex
    // digit and would be read as part of the escape.
    const char* labels[] = {
        "Arbeitszeit pro Woche:",
        "\xDC"
        "berstunden \xFC"
        "bernehmen",
        "Urlaubstage f\xFCr das Jahr",
        "Mitarbeiter ausw\xE4hlen",
        "Zeiterfassung beenden?",
        "Stunden (Soll / Ist)",
    };
    HDC screen = ::GetDC(nullptr);
    // The label's font has to be selected before measuring. The static gets the same font below,
    // so its layout and the measured width can be compared to the pixel.
    HGDIOBJ old = ::SelectObject(screen, font);
    for (const char* label : labels) {
        SIZE size{};
        ASSERT_TRUE(::GetTextExtentPoint32(screen, label, static_cast<int>(std::strlen(label)), &size));
        CStatic s;
        // The static is just as wide as the measured text and three lines high. If its layout
        // needed one pixel more than the measurement gave, the last word would wrap, and its ink
        // would show below size.cy, where there is room for it.
        ASSERT_TRUE(s.Create(label, WS_CHILD | WS_VISIBLE | SS_LEFT,
                             R(10, 10, 10 + size.cx, 10 + 3 * size.cy), &top, 1));
        s.SetFont(&font);
        const QImage img = Render(s.m_hWnd);
        EXPECT_TRUE(Ink(img, 0, size.cy)) << label;
        EXPECT_FALSE(Ink(img, size.cy, img.height())) << label << ": a second line";
        s.DestroyWindow();
    }
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
}

TEST_F(ControlPaint, PicturesOfStaticsAndButtonsArePaintedAndAStaleOneDrawsNothing)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    // The pictures are solid red, 10 by 6, and solid green, 32 by 32. Neither colour is otherwise
    // painted by these controls, so single pixels at the corners tell where a picture begins and
    // ends.
    QImage redPicture(10, 6, QImage::Format_RGB32);
    redPicture.fill(red);
    HBITMAP bmp = CreateBitmapHandle(redPicture, 24);
    QImage greenPicture(32, 32, QImage::Format_ARGB32);
    greenPicture.fill(green);
    HICON icon = CreateIconHandle(greenPicture);

    CStatic bitmapStatic, iconStatic;
    ASSERT_TRUE(bitmapStatic.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, R(0, 0, 40, 30), &top, 1));
    ASSERT_TRUE(iconStatic.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, R(0, 40, 50, 90), &top, 2));
    CButton bitmapButton, iconButton;
    ASSERT_TRUE(bitmapButton.Create("", WS_CHILD | WS_VISIBLE | BS_BITMAP, R(100, 0, 160, 40), &top, 3));
    ASSERT_TRUE(iconButton.Create("", WS_CHILD | WS_VISIBLE | BS_ICON, R(100, 50, 160, 100), &top, 4));
    // SetBitmap returns the handle set before, which is null the first time. The same bitmap is
    // given to the static and to the button; the test keeps ownership of it and deletes it further
    // down.
    EXPECT_EQ(bitmapStatic.SetBitmap(bmp), nullptr);
    EXPECT_EQ(bitmapStatic.GetBitmap(), bmp);
    iconStatic.SetIcon(icon);
    EXPECT_EQ(bitmapButton.SetBitmap(bmp), nullptr);
    iconButton.SetIcon(icon);
    EXPECT_EQ(iconButton.GetIcon(), icon);
    // The two kinds of picture are told apart: a button that holds an icon answers null when asked
    // for its bitmap.
    EXPECT_EQ(iconButton.GetBitmap(), nullptr);

    QImage img = Render(bitmapStatic.m_hWnd);  // at the top-left corner
    EXPECT_TRUE(Shows(img, 0, 0, red));
    // Counting from 0, the last pixel of a 10 by 6 picture is (9, 5), so column 10 and row 6 must
    // already show the background.
    EXPECT_TRUE(Shows(img, 9, 5, red));
    EXPECT_FALSE(Shows(img, 10, 0, red));
    EXPECT_FALSE(Shows(img, 0, 6, red));
    bitmapStatic.ModifyStyle(0, SS_CENTERIMAGE);  // centred: (40 - 10) / 2, (30 - 6) / 2
    img = Render(bitmapStatic.m_hWnd);
    EXPECT_FALSE(Shows(img, 0, 0, red));
    // The offsets come to 15 and 12, so the picture covers columns 15 to 24 and rows 12 to 17. The
    // checks take two opposite corners and the pixel beside each.
    EXPECT_TRUE(Shows(img, 15, 12, red));
    EXPECT_TRUE(Shows(img, 24, 17, red));
    EXPECT_FALSE(Shows(img, 14, 12, red));
    EXPECT_FALSE(Shows(img, 25, 17, red));

    img = Render(iconStatic.m_hWnd);
    // This static lacks SS_CENTERIMAGE, so the icon starts at (0, 0) and ends at (31, 31).
    EXPECT_TRUE(Shows(img, 0, 0, green));
    EXPECT_TRUE(Shows(img, 31, 31, green));
    EXPECT_FALSE(Shows(img, 32, 32, green));

    img = Render(bitmapButton.m_hWnd);  // centred in the button: (60 - 10) / 2, (40 - 6) / 2
    // That gives columns 25 to 34 and rows 17 to 22. No style asks for it: a button centres its
    // picture by itself.
    EXPECT_TRUE(Shows(img, 25, 17, red));
    EXPECT_TRUE(Shows(img, 34, 22, red));
    EXPECT_FALSE(Shows(img, 24, 17, red));
    EXPECT_FALSE(Shows(img, 35, 22, red));
    img = Render(iconButton.m_hWnd);  // (60 - 32) / 2, (50 - 32) / 2
    // The icon's top-left pixel is (14, 9) and its last one (14 + 31, 9 + 31) = (45, 40).
    EXPECT_TRUE(Shows(img, 14, 9, green));
    EXPECT_TRUE(Shows(img, 45, 40, green));
    EXPECT_FALSE(Shows(img, 13, 9, green));

    // Stale handles draw nothing.
    ::DeleteObject(bmp);
    ::DestroyIcon(icon);
    // Searches the whole image, since a picture drawn at some other place would escape checks at
    // fixed points.
    auto anywhere = [](const QImage& i, QRgb c) {
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                if (i.pixel(x, y) == c) return true;
        return false;
    };
    EXPECT_FALSE(anywhere(Render(bitmapStatic.m_hWnd), red));
    EXPECT_FALSE(anywhere(Render(iconStatic.m_hWnd), green));
    EXPECT_FALSE(anywhere(Render(bitmapButton.m_hWnd), red));
    EXPECT_FALSE(anywhere(Render(iconButton.m_hWnd), green));
}

}  // namespace

// A parent that notes the font selected in each owner-draw context it is handed.
class FontWatcher : public CWnd
{
public:
    // Control type and font handle of each WM_DRAWITEM, in the order of arrival.
    std::vector<std::pair<UINT, HGDIOBJ>> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The font is read while the message is being handled, because the structure and the
            // context it names are valid only until the handler returns.
            seen.emplace_back(dis->CtlType, ::GetCurrentObject(dis->hDC, OBJ_FONT));
            return TRUE;
        }
        // Owner-drawn lists ask for their row height with this message, possibly as early as
        // during their creation. The answer has to be there before the first row can be laid out.
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Owner drawing gets a context with the control's own font selected, so text drawn there
// without choosing a font comes out in the dialog's font.
TEST(OwnerDraw, TheContextHoldsTheControlsFont)
{
    FontWatcher parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                nullptr));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(80, "MS Shell Dlg"));
    struct Case
    {
        const char* cls;
        DWORD style;
        UINT ctlType;
    };
    const Case cases[] = {
        {"Button", BS_OWNERDRAW, ODT_BUTTON},
        {"Static", SS_OWNERDRAW, ODT_STATIC},
        {WC_TABCONTROL, TCS_OWNERDRAWFIXED, ODT_TAB},
        {"ListBox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, ODT_LISTBOX},
        {WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED, ODT_LISTVIEW},
    };
    UINT id = 1;
    for (const Case& c : cases) {
        HWND h = ::CreateWindowEx(0, c.cls, "x", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 200, 100, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id++)), nullptr, nullptr);
        ASSERT_NE(h, nullptr) << c.cls;
        ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
        // Tab controls, list boxes and list views send WM_DRAWITEM for an item, so an empty one
        // would ask for nothing. Each gets one entry, and the list view in report mode needs a
        // column first. Buttons and statics are drawn as a whole.
        if (c.ctlType == ODT_TAB) {
            TCITEM item{TCIF_TEXT, 0, 0, const_cast<LPSTR>("Seite"), 0, -1, 0};
            ::SendMessage(h, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        } else if (c.ctlType == ODT_LISTBOX) {
            ::SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zeile"));
        } else if (c.ctlType == ODT_LISTVIEW) {
            LVCOLUMN col{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<LPSTR>("Name"), 0, 0, 0, 0};
            ::SendMessage(h, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.pszText = const_cast<LPSTR>("Zeile");
            ::SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
        // Drops draws from the time of creation and filling, some of which may have come before
        // WM_SETFONT. What is checked now comes from Render.
        parent.seen.clear();
        Render(h);
        // Without this flag the loop would pass if the control had asked for no drawing at all.
        bool found = false;
        for (const auto& [type, selected] : parent.seen)
            if (type == c.ctlType) {
                found = true;
                EXPECT_EQ(selected, font.GetSafeHandle()) << c.cls;
            }
        EXPECT_TRUE(found) << c.cls << ": no WM_DRAWITEM";
        ::DestroyWindow(h);
    }
    parent.DestroyWindow();
    PumpPending();
}

namespace {

// A parent that notes the action and state of each owner-drawn button paint.
class DrawLog : public CWnd
{
public:
    struct Paint
    {
        UINT id, action, state;
    };
    std::vector<Paint> paints;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM) {
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The fields are copied because the structure lasts only as long as the message.
            if (dis->CtlType == ODT_BUTTON) paints.push_back({dis->CtlID, dis->itemAction, dis->itemState});
            return TRUE;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// What the screen shows of a child window.
QImage Shown(HWND top, HWND child)
{
    // Takes the pixels from the screen and cuts out the child. Rendering the widget anew would
    // always give its current state and so hide a repaint that never happened.
    QWidget* w = WidgetOf(top);
    const QImage all = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage();
    QWidget* c = WidgetOf(child);
    return all.copy(QRect(c->mapTo(w, QPoint(0, 0)), c->size()));
}

// An owner-drawn button is told of each focus change by a paint with ODA_FOCUS and the new focus
// state; other paints draw it entire. An editable combo's frame follows the focus at once.
TEST(OwnerDraw, FocusChangesAreDrawnAsTheyHappen)
{
    DrawLog parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    HWND owner = ::CreateWindowEx(0, "Button", "A", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 80, 24,
                                  parent.m_hWnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    HWND combo = ::CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 50, 150, 200,
                                  parent.m_hWnd, reinterpret_cast<HMENU>(2), nullptr, nullptr);
    HWND plain = ::CreateWindowEx(0, "Button", "B", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 90, 80, 24,
                                  parent.m_hWnd, reinterpret_cast<HMENU>(3), nullptr, nullptr);
    ASSERT_TRUE(owner && combo && plain);
    PumpPending();
    // The reference picture of the combo without focus. The pump before it lets the first paint
    // reach the screen.
    const QImage comboBefore = Shown(parent.m_hWnd, combo);
    // The most recent paint of one control, or all zeros if there was none. Since ODA_FOCUS and
    // ODA_DRAWENTIRE are not 0, a missing paint fails the comparison of the action.
    auto lastOf = [&](UINT id) {
        DrawLog::Paint last{0, 0, 0};
        for (const DrawLog::Paint& p : parent.paints)
            if (p.id == id) last = p;
        return last;
    };

    // The list is emptied before each step, so lastOf sees just the paints that this step caused.
    parent.paints.clear();
    ::SetFocus(owner);
    PumpPending();
    EXPECT_EQ(lastOf(1).action, static_cast<UINT>(ODA_FOCUS));
    EXPECT_TRUE(lastOf(1).state & ODS_FOCUS);

    parent.paints.clear();
    ::SetFocus(combo);
    PumpPending();
    // The button is told of losing the focus with the same action as of gaining it. Just the
    // missing ODS_FOCUS bit tells the two apart.
    EXPECT_EQ(lastOf(1).action, static_cast<UINT>(ODA_FOCUS));
    EXPECT_FALSE(lastOf(1).state & ODS_FOCUS);
    const QImage comboFocused = Shown(parent.m_hWnd, combo);
    EXPECT_NE(comboFocused, comboBefore) << "the focus frame";

    ::SetFocus(plain);
    PumpPending();
    // The focus is now on a third control, so the combo must look exactly as in the picture taken
    // at the start.
    EXPECT_EQ(Shown(parent.m_hWnd, combo), comboBefore) << "no focus frame left behind";

    parent.paints.clear();
    ::InvalidateRect(owner, nullptr, TRUE);
    PumpPending();
    // An invalidation changes no focus, so the button is asked for a full draw rather than for its
    // focus mark.
    EXPECT_EQ(lastOf(1).action, static_cast<UINT>(ODA_DRAWENTIRE));
    parent.DestroyWindow();
    PumpPending();
}

}  // namespace
