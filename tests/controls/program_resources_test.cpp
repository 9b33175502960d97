// The program's own resources as the loaders see them: the password prompt's template and the
// hand cursor over links.
#include "platform/ui/dialog/DialogTemplate.h"
#include "tests/platform_ui/TestApp.h"

#include <QCursor>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ProgramResources, ThePasswordPromptHasItsControlsInTabOrder)
{
    DIALOG_TEMPLATE_MODEL t;
    ASSERT_TRUE(LoadDialogTemplate(210, t));
    EXPECT_STREQ(t.caption, "Kennwort");
    EXPECT_EQ(t.cx, 236);
    EXPECT_EQ(t.cy, 111);
    EXPECT_TRUE(t.style & DS_SETFONT);
    EXPECT_TRUE(t.style & WS_CAPTION);
    EXPECT_STREQ(t.faceName, "MS Shell Dlg");
    EXPECT_EQ(t.pointSize, 8);

    struct Expected
    {
        int id;
        const char* className;
        DWORD kind;  // style bits that make the control what it is
        short x, y, cx, cy;
        const char* text;
    };
    const Expected expected[] = {
        {1099, "Edit", WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, 51, 52, 164, 14, ""},
        {IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 179, 90, 50, 14, "OK"},
        {IDCANCEL, "Button", BS_PUSHBUTTON | WS_TABSTOP, 126, 90, 50, 14, "Abbrechen"},
        {1000, "Static", SS_LEFT, 7, 7, 222, 77, ""},
        {-1, "Static", SS_BITMAP, 13, 12, 32, 30, "#209"},
        {1012, "Button", BS_OWNERDRAW, 46, 16, 175, 15, "<htext><big><b>Kennwort eingeben<line>"},
        {-1, "Static", SS_LEFT, 53, 41, 108, 8, "Bitte geben Sie das Kennwort an:"},
    };
    ASSERT_EQ(t.items.size(), std::size(expected));
    for (size_t i = 0; i < t.items.size(); ++i) {
        const DIALOG_ITEM_MODEL& item = t.items[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(e.id));
        EXPECT_EQ(item.id, e.id);
        EXPECT_STREQ(item.className, e.className);
        EXPECT_EQ(item.style & e.kind, e.kind);
        EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{e.x, e.y, e.cx, e.cy}));
        EXPECT_STREQ(item.text, e.text);
    }
    // Only the edit and the two buttons take the focus by Tab.
    EXPECT_FALSE(t.items[5].style & WS_TABSTOP);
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

}  // namespace
