// The program's own resources as the loaders see them: the dialog templates, the hand cursor over
// links and the pictures.
#include "controls/bitmaps/BitmapIds.h"
#include "controls/look/LookTables.h"
#include "platform/ui/dialog/DialogTemplate.h"
#include "platform/ui/dialog/internal/DialogState.h"
#include "tests/controls/TemplateTextFit.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ExpectedControl
{
    int id;
    const char* className;
    DWORD kind;  // style bits that make the control what it is
    short x, y, cx, cy;
    const char* text;
};

void ExpectControls(const DIALOG_TEMPLATE_MODEL& t, const std::vector<ExpectedControl>& expected)
{
    ASSERT_EQ(t.items.size(), expected.size());
    for (size_t i = 0; i < t.items.size(); ++i) {
        const DIALOG_ITEM_MODEL& item = t.items[i];
        const ExpectedControl& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(e.id));
        EXPECT_EQ(item.id, e.id);
        EXPECT_STREQ(item.className, e.className);
        EXPECT_EQ(item.style & e.kind, e.kind);
        EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        EXPECT_STREQ(item.text, e.text);
    }
}

// A modal frame with a caption in the dialogs' 8-point font.
void ExpectDialogFrame(const DIALOG_TEMPLATE_MODEL& t, const char* caption, short cx, short cy)
{
    EXPECT_STREQ(t.caption, caption);
    EXPECT_EQ(t.cx, cx);
    EXPECT_EQ(t.cy, cy);
    EXPECT_TRUE(t.style & DS_SETFONT);
    EXPECT_TRUE(t.style & WS_CAPTION);
    EXPECT_STREQ(t.faceName, "MS Shell Dlg");
    EXPECT_EQ(t.pointSize, 8);
}

CRect ItemRect(const DIALOG_ITEM_MODEL& item)
{
    return CRect(item.x, item.y, item.x + item.cx, item.y + item.cy);
}

TEST(ProgramResources, ThePasswordPromptHasItsControlsInTabOrder)
{
    DIALOG_TEMPLATE_MODEL t;
    ASSERT_TRUE(LoadDialogTemplate(210, t));
    ExpectDialogFrame(t, "Kennwort", 236, 111);
    ExpectControls(
        t, {
               {1099, "Edit", WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, 51, 52, 164, 14, ""},
               {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 179, 90, 50, 14, "OK"},
               {IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, 126, 90, 50, 14, "Abbrechen"},
               {1000, "Static", SS_LEFT, 7, 7, 222, 77, ""},
               {-1, "Static", SS_BITMAP, 13, 12, 32, 30, "#209"},
               {1012, "Button", BS_OWNERDRAW, 46, 16, 175, 15, "<htext><big><b>Kennwort eingeben<line>"},
               {-1, "Static", SS_LEFT, 53, 41, 108, 8, "Bitte geben Sie das Kennwort an:"},
           });
    // Only the edit and the two buttons take the focus by Tab.
    EXPECT_FALSE(t.items[5].style & WS_TABSTOP);
}

TEST(ProgramResources, TheMessageBoxHasItsPageInsideTheHeaderAndItsButtonsBelow)
{
    DIALOG_TEMPLATE_MODEL t;
    ASSERT_TRUE(LoadDialogTemplate(112, t));
    ExpectDialogFrame(t, "Hinweis", 274, 63);
    ExpectControls(t, {
                          {1000, "Static", SS_LEFT, 7, 3, 260, 42, ""},
                          {2000, "Button", BS_OWNERDRAW, 11, 4, 252, 40, "<html>"},
                          {2010, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 58, 47, 50, 14, "OK"},
                          {2011, "Button", BS_PUSHBUTTON | WS_TABSTOP, 112, 47, 50, 14, "&Abbrechen"},
                          {2009, "Button", BS_PUSHBUTTON | WS_TABSTOP, 166, 47, 50, 14, "Abbrechen"},
                      });
    // The dialog grows the header, the page and the button row by the same height, so the page
    // must lie inside the header and every button below it and inside the dialog.
    const CRect header = ItemRect(t.items[0]);
    CRect inside;
    EXPECT_TRUE(inside.IntersectRect(header, ItemRect(t.items[1])) && inside == ItemRect(t.items[1]));
    for (size_t i = 2; i < t.items.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(t.items[i].id));
        EXPECT_GE(t.items[i].y, header.bottom);
        EXPECT_LE(t.items[i].y + t.items[i].cy, t.cy);
    }
}

TEST(ProgramResources, TheMessageBoxPageHoldsAOneLineMessageWithoutGrowing)
{
    // A message needs max(text height, 40) + 20 pixels; a one-line message must fit as it stands.
    DIALOG_TEMPLATE_MODEL t;
    ASSERT_TRUE(LoadDialogTemplate(112, t));
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    CWnd* page = dlg.GetDlgItem(2000);
    ASSERT_NE(page, nullptr);
    CRect client;
    page->GetClientRect(&client);
    EXPECT_GE(client.Height(), 60);
    dlg.DestroyWindow();
}

// Every label, button and check box of every dialog shows its whole text in the dialog's font:
// on one line where its rectangle has room for one, else in the lines it has room for.
TEST(ProgramResources, EveryTemplateTextFitsItsControlInTheDialogFont)
{
    int dialogs = 0;
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        DIALOG_TEMPLATE_MODEL t;
        if (!FindResourceEntry(RT_DIALOG, id) || !LoadDialogTemplate(id, t)) continue;
        ++dialogs;
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(t.pointSize * 10, t.faceName));
        const SIZE units = platform::ui::MeasureBaseUnits(static_cast<HFONT>(font.GetSafeHandle()));
        EXPECT_EQ(units.cx, 6) << "dialog " << id;
        EXPECT_EQ(units.cy, 13) << "dialog " << id;
        for (const std::string& fault : TemplateTextsThatDoNotFit(t, id)) ADD_FAILURE() << fault;
    }
    EXPECT_GT(dialogs, 0);
}

TEST(ProgramResources, TheHandCursorPointsWithItsFingerTip)
{
    const HCURSOR hand = theTestApp().LoadCursor(101);
    QCursor cursor;
    ASSERT_TRUE(platform::ui::CursorOf(hand, &cursor));
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 0));
    QImage picture;
    ASSERT_TRUE(platform::ui::IconImageOf(reinterpret_cast<HICON>(hand), &picture));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(picture.pixel(cursor.hotSpot())), 255);
}

constexpr COLORREF kCheckBoxMask = 0xFF00FF;

struct Picture
{
    UINT id;
    int width, height;
    int cell;        // width of one image; the picture's width for a single one
    COLORREF mask;   // CLR_NONE: copied as it stands
    bool cornerOut;  // the top-left pixel of every image is the mask colour
};

const Picture kPictures[] = {
    {102, 768, 16, 16, kImageMaskColor, true},  // 16-pixel icons of menus, buttons and lists
    {103, 32, 16, 16, kImageMaskColor, true},   // navigation group header: collapsed, expanded
    {104, 78, 13, 13, kCheckBoxMask, false},    // check box states, enabled and disabled
    {107, 32, 32, 32, CLR_NONE, false},         // welcome picture
    {108, 16, 16, 16, kImageMaskColor, true},   // menu check mark
    {113, 128, 32, 32, kImageMaskColor, true},  // message images
    {209, 32, 32, 32, CLR_NONE, false},         // the password prompt's key
    {IDB_CALENDAR_BUTTON_PRESSED, 20, 20, 20, CLR_NONE, false},
    {IDB_CALENDAR_BUTTON, 20, 20, 20, CLR_NONE, false},
    {IDB_SUM_BUTTON_PRESSED, 20, 20, 20, CLR_NONE, false},
    {IDB_SUM_BUTTON, 20, 20, 20, CLR_NONE, false},
};

// Every image of a strip is drawn (holds pixels that are neither its mask nor its background),
// and an image-list strip leaves its corner to the mask.
TEST(ProgramResources, EveryPictureLoadsInFullColourWithItsSizeAndMask)
{
    for (const Picture& p : kPictures) {
        SCOPED_TRACE("bitmap " + std::to_string(p.id));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(p.id));
        BITMAP info{};
        ASSERT_TRUE(bitmap.GetBitmap(&info));
        EXPECT_EQ(info.bmWidth, p.width);
        EXPECT_EQ(info.bmHeight, p.height);
        EXPECT_GE(info.bmBitsPixel, 24);  // the image lists take 24-bit colour only from such strips

        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        for (int x0 = 0; x0 < p.width; x0 += p.cell) {
            SCOPED_TRACE("image " + std::to_string(x0 / p.cell));
            const COLORREF corner = dc.GetPixel(x0, 0);
            if (p.cornerOut) {
                EXPECT_EQ(corner, p.mask);
            }
            int drawn = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = x0; x < x0 + p.cell; ++x) {
                    const COLORREF c = dc.GetPixel(x, y);
                    if (c != p.mask && c != corner) ++drawn;
                }
            EXPECT_GT(drawn, p.cell * p.height / 10);
        }
        dc.SelectObject(old);
    }
}

TEST(ProgramResources, ThePressedButtonPicturesDifferFromTheNormalOnes)
{
    const std::pair<UINT, UINT> pairs[] = {{IDB_CALENDAR_BUTTON, IDB_CALENDAR_BUTTON_PRESSED},
                                           {IDB_SUM_BUTTON, IDB_SUM_BUTTON_PRESSED}};
    for (auto [normal, pressed] : pairs) {
        SCOPED_TRACE("bitmap " + std::to_string(normal));
        CBitmap a, b;
        ASSERT_TRUE(a.LoadBitmap(normal));
        ASSERT_TRUE(b.LoadBitmap(pressed));
        GdiCanvas first(20, 20), second(20, 20);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&a);
        first.dc.BitBlt(0, 0, 20, 20, &dc, 0, 0, SRCCOPY);
        dc.SelectObject(&b);
        second.dc.BitBlt(0, 0, 20, 20, &dc, 0, 0, SRCCOPY);
        dc.SelectObject(old);
        EXPECT_NE(first.Rows(), second.Rows());
    }
}

// The shared image list and the other lists cut from the strips: the mask colour turns to the
// background, and the lists hold as many images as the strips show.
TEST(ProgramResources, TheStripsCutIntoImageListsWithTheirMaskTransparent)
{
    for (const Picture& p : kPictures) {
        if (p.mask == CLR_NONE) continue;
        SCOPED_TRACE("bitmap " + std::to_string(p.id));
        CImageList list;
        ASSERT_TRUE(list.Create(p.id, p.cell, 4, p.mask));
        ASSERT_EQ(list.GetImageCount(), p.width / p.cell);
        const COLORREF back = RGB(10, 200, 10);
        GdiCanvas canvas(p.width, p.height, back);
        for (int i = 0; i < list.GetImageCount(); ++i)
            list.Draw(&canvas.dc, i, CPoint(i * p.cell, 0), ILD_TRANSPARENT);
        for (int x = 0; x < p.width; ++x)
            for (int y = 0; y < p.height; ++y) ASSERT_NE(canvas.At(x, y), p.mask) << x << ", " << y;
        for (int i = 0; p.cornerOut && i < list.GetImageCount(); ++i)
            EXPECT_EQ(canvas.At(i * p.cell, 0), back) << "image " << i;
    }
    ResetLookTables();
    EXPECT_EQ(GetSharedImageList().GetImageCount(), 48);
    ResetLookTables();
}

// The group symbols: picture i of the 32-pixel strip (the symbol choice) is picture i of the
// 16-pixel list strip (the lists and combos) at twice its size, for all 64 symbols.
TEST(ProgramResources, EveryGroupSymbolIsTheSamePictureAtBothSizes)
{
    CBitmap small, large;
    ASSERT_TRUE(small.LoadBitmap(141));
    ASSERT_TRUE(large.LoadBitmap(142));
    BITMAP s{}, l{};
    ASSERT_TRUE(small.GetBitmap(&s));
    ASSERT_TRUE(large.GetBitmap(&l));
    ASSERT_EQ(s.bmWidth, 64 * 16);
    ASSERT_EQ(l.bmWidth, 64 * 32);
    CDC a, b;
    ASSERT_TRUE(a.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(b.CreateCompatibleDC(nullptr));
    CBitmap* oldA = a.SelectObject(&small);
    CBitmap* oldB = b.SelectObject(&large);
    for (int i = 0; i < 64; ++i) {
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (a.GetPixel(i * 16 + x, y) != b.GetPixel(i * 32 + 2 * x + 1, 2 * y + 1)) ++differing;
        EXPECT_EQ(differing, 0) << "symbol " << i;
    }
    a.SelectObject(oldA);
    b.SelectObject(oldB);
}

// Draws the four message images on the header-box colour, as the message box shows them, into
// message-images.png beside the test program for a person to look at.
TEST(ProgramResources, TheMessageImagesRenderOnTheBoxColour)
{
    CImageList list;
    ASSERT_TRUE(list.Create(113, 32, 4, kImageMaskColor));
    const COLORREF box = GetThemeColor(4);
    GdiCanvas canvas(4 * 40 + 8, 48, box);
    for (int i = 0; i < 4; ++i) list.Draw(&canvas.dc, i, CPoint(8 + i * 40, 8), ILD_TRANSPARENT);
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/message-images.png");
    EXPECT_TRUE(canvas.Image().save(path));

    // Information blue, question green, error red, warning yellow, each left of its sign; the
    // corners of every image show the box.
    const COLORREF probes[] = {canvas.At(8 + 6, 8 + 16), canvas.At(48 + 6, 8 + 16), canvas.At(88 + 6, 8 + 16),
                               canvas.At(128 + 10, 8 + 26)};
    EXPECT_GT(GetBValue(probes[0]), 150);
    EXPECT_GT(GetGValue(probes[1]), 100);
    EXPECT_GT(GetRValue(probes[2]), 150);
    EXPECT_GT(GetRValue(probes[3]), 200);
    EXPECT_GT(GetGValue(probes[3]), 150);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(canvas.At(8 + i * 40, 8), box);
}

}  // namespace
