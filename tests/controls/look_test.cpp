/*
 * Checks the process-wide look tables (theme colours, bitmap ids, menu icons and the shared image
 * list) and the helpers for gradients, owner-drawn menu items and Windows version classes. The
 * tables are global state, so the fixture resets them around each test and a test can rely on the
 * defaults. Some tables feed others: an owner-drawn item takes its icon from the menu icon map,
 * and the shared image list loads the bitmap named by entry 6 of the bitmap ids.
 */
#include "controls/look/DrawHelpers.h"
#include "controls/look/LookTables.h"
#include "platform/base/System.h"
#include "tests/platform_ui/GdiCanvas.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

namespace {

class LookTables : public ::testing::Test
{
protected:
    void SetUp() override { ResetLookTables(); }
    void TearDown() override
    {
        ResetLookTables();
        // The image list test installs a loader that captures one of its locals by reference, so
        // the loader must not stay installed for later tests.
        platform::ui::SetBitmapResourceLoader(nullptr);
    }

    // Only builds the name and creates nothing. The process id keeps test programs running side by
    // side from sharing a file.
    std::filesystem::path TempFile(const char* name)
    {
        return std::filesystem::temp_directory_path() /
               (std::string("look_") + std::to_string(::getpid()) + "_" + name);
    }
};

TEST_F(LookTables, ColourGettersFallBackForEntry53AndOutOfRangeIndexes)
{
    // Indexes outside 0 to 59 read as white. Entry 59, the last one, is black by default, which
    // tells it apart from that fallback.
    EXPECT_EQ(GetThemeColor(-1), 0xFFFFFFu);
    EXPECT_EQ(GetThemeColor(60), 0xFFFFFFu);
    EXPECT_EQ(SetThemeColor(60, 0x123456), 60);  // ignored, index returned
    EXPECT_EQ(GetThemeColor(59), 0x000000u);

    // 53 follows entry 3 until it is set once, then stands on its own.
    EXPECT_EQ(GetThemeColor(53), 0xD1C5BEu);
    SetThemeColor(3, 0xF8D6BF);
    EXPECT_EQ(GetThemeColor(53), 0xF8D6BFu);
    SetThemeColor(53, 0x010203);
    SetThemeColor(3, 0x0A0B0C);
    EXPECT_EQ(GetThemeColor(53), 0x010203u);
    EXPECT_EQ(GetThemeColor(3), 0x0A0B0Cu);

    EXPECT_EQ(GetThemeBitmapId(0), 101u);
    EXPECT_EQ(GetThemeBitmapId(11), 0u);
    EXPECT_EQ(GetThemeBitmapId(-1), 0u);
    SetThemeBitmapId(11, 5);
    SetThemeBitmapId(7, 142);
    EXPECT_EQ(GetThemeBitmapId(7), 142u);
}

TEST_F(LookTables, AColourFileChangesOnlyTheEntriesItHoldsAndSavedTablesReadBack)
{
    const auto path = TempFile("colors.txt");
    {
        std::ofstream f(path);
        // Mixes CR LF and LF line ends, a line without a number and a negative number. With three
        // lines, only entries 0 to 2 may change.
        f << "255\r\nabc\n-1\n";
    }
    ASSERT_TRUE(LoadThemeColors(path.c_str()));
    EXPECT_EQ(GetThemeColor(0), 255u);
    EXPECT_EQ(GetThemeColor(1), 0u);  // no number: black
    // -1 is kept with all 32 bits set, so it differs from the white 0xFFFFFF given for a bad
    // index.
    EXPECT_EQ(GetThemeColor(2), 0xFFFFFFFFu);
    EXPECT_EQ(GetThemeColor(3), 0xD1C5BEu);  // untouched
    EXPECT_EQ(GetThemeColor(53), GetThemeColor(3));

    SetThemeColor(2, 0xE6D9D3);
    SetThemeColor(59, 0x00FF00);
    ASSERT_TRUE(SaveThemeColors(path.c_str()));
    // Back to the defaults first, so the values checked below can only come from the saved file.
    ResetLookTables();
    ASSERT_TRUE(LoadThemeColors(path.c_str()));
    EXPECT_EQ(GetThemeColor(0), 255u);
    EXPECT_EQ(GetThemeColor(2), 0xE6D9D3u);
    EXPECT_EQ(GetThemeColor(59), 0x00FF00u);
    std::filesystem::remove(path);

    EXPECT_FALSE(LoadThemeColors((path.string() + ".missing").c_str()));
    EXPECT_FALSE(SaveThemeColors("/nonexistent-folder/colors.txt"));
}

TEST_F(LookTables, MenuIconMapFreesReusesAndIgnoresNewCommandsWhenFull)
{
    EXPECT_EQ(GetMenuIcon(0), -1);
    EXPECT_EQ(GetMenuIcon(32775), -1);
    SetMenuIcon(32775, 3);
    SetMenuIcon(32775, 9);  // changes the entry in place
    EXPECT_EQ(GetMenuIcon(32775), 9);
    // An entry holds the command in its high 16 bits and the icon in its low 16 bits.
    EXPECT_EQ(g_menuIconMap[0], (32775u << 16) | 9u);

    SetMenuIcon(32775, -1);  // frees it; the icon part stays, command 0 still finds nothing
    EXPECT_EQ(GetMenuIcon(32775), -1);
    EXPECT_EQ(GetMenuIcon(0), -1);
    SetMenuIcon(40004, 5);
    EXPECT_EQ(g_menuIconMap[0], (40004u << 16) | 5u);

    // Entry 0 belongs to 40004, so these commands fill the map from entry 1 on: 1001 goes to entry
    // 1 and 1199 to entry 199.
    for (UINT c = 1; c < kMenuIconMapSize; ++c) SetMenuIcon(1000 + c, static_cast<int>(c));
    SetMenuIcon(50000, 7);  // full: ignored
    EXPECT_EQ(GetMenuIcon(50000), -1);
    EXPECT_EQ(GetMenuIcon(1199), 199);
    SetMenuIcon(1199, -1);
    SetMenuIcon(50000, 7);  // the freed entry is reused
    EXPECT_EQ(GetMenuIcon(50000), 7);
    EXPECT_EQ(g_menuIconMap[199] >> 16, 50000u);
}

// band is the number of leading rows kept in the start colour before the steps begin; rows holds
// the expected colour of each row from the top.
struct GradientCase
{
    int height;
    int band;
    COLORREF start;
    COLORREF end;
    std::vector<COLORREF> rows;
};

TEST_F(LookTables, GradientRowsStepFromTheStartColourAndEndExactlyOnTheEndColour)
{
    // The steps divide by the rows left after the band, and the last row is set to the end colour.
    // Height 6 with band 2 leaves 4 rows: 0, 255/4 = 63, 510/4 = 127, then 255 instead of 191.
    // Fractions are cut after adding to the start: 255 - 63.75 gives 191, not 192. A band longer
    // than the height still leaves the last row to the end colour, and a single row has only that
    // colour.
    const GradientCase cases[] = {
        {5,
         0,
         RGB(0, 0, 0),
         RGB(255, 0, 0),
         {RGB(0, 0, 0), RGB(51, 0, 0), RGB(102, 0, 0), RGB(153, 0, 0), RGB(255, 0, 0)}},
        {6,
         2,
         RGB(0, 0, 0),
         RGB(0, 255, 0),
         {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 63, 0), RGB(0, 127, 0), RGB(0, 255, 0)}},
        {4, 0, RGB(0, 0, 255), RGB(0, 0, 0), {RGB(0, 0, 255), RGB(0, 0, 191), RGB(0, 0, 127), RGB(0, 0, 0)}},
        {3, 5, RGB(10, 20, 30), RGB(250, 240, 230), {RGB(10, 20, 30), RGB(10, 20, 30), RGB(250, 240, 230)}},
        {1, 0, RGB(10, 20, 30), RGB(250, 240, 230), {RGB(250, 240, 230)}},
    };
    for (const GradientCase& c : cases) {
        // The background RGB(1, 1, 1) is no expected row colour, so black rows stand out from it
        // too. The canvas leaves a margin around the rectangle where drawing outside it would
        // show.
        GdiCanvas canvas(8, c.height + 2, RGB(1, 1, 1));
        DrawGradientRect(&canvas.dc, CRect(2, 1, 6, 1 + c.height), c.start, c.end, c.band);
        for (int y = 0; y < c.height; ++y) {
            EXPECT_EQ(canvas.At(2, 1 + y), c.rows[y]) << "height " << c.height << " row " << y;
            // Column 5 is the last one painted, as the rectangle's right edge 6 is exclusive.
            EXPECT_EQ(canvas.At(5, 1 + y), c.rows[y]);
        }
        EXPECT_EQ(canvas.Ink(), CRect(2, 1, 6, 1 + c.height)) << "height " << c.height;
    }
}

TEST_F(LookTables, OwnerDrawnMenuItemCarriesTheCommandsIconAndACutText)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "Alt");
    SetMenuIcon(100, 12);

    // Refused are an empty text, command 0, a null menu and a command the menu does not hold.
    EXPECT_FALSE(SetMenuItemOwnerDrawn(&menu, 100, ""));
    EXPECT_FALSE(SetMenuItemOwnerDrawn(&menu, 0, "x"));
    EXPECT_FALSE(SetMenuItemOwnerDrawn(nullptr, 100, "x"));
    EXPECT_FALSE(SetMenuItemOwnerDrawn(&menu, 101, "x"));

    const CString longText(std::string(250, 'a').c_str());
    ASSERT_TRUE(SetMenuItemOwnerDrawn(&menu, 100, longText));
    char buffer[300] = {};
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    ASSERT_TRUE(menu.GetMenuItemInfo(100, &info, FALSE));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(info.dwItemData, 12u << 16);
    // The buffer has room for all 250 characters, so the cut to 199 was made when the item was
    // set.
    EXPECT_EQ(std::string(buffer).size(), 199u);

    // A command without an icon carries 0xFFFF, the item data's "none".
    menu.AppendMenu(MF_STRING, 200, "Neu");
    ASSERT_TRUE(SetMenuItemOwnerDrawn(&menu, 200, "Neu"));
    // GetMenuItemInfo overwrites cch with the text length, so the buffer size must be set again
    // before the next call.
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    ASSERT_TRUE(menu.GetMenuItemInfo(200, &info, FALSE));
    EXPECT_EQ(info.dwItemData, 0xFFFFu << 16);
}

TEST_F(LookTables, SharedImageListIsMadeFromEntry6AndTriedAgainWhileTheBitmapIsMissing)
{
    bool available = false;
    // Fails until available is set, which plays a bitmap that turns up later.
    platform::ui::SetBitmapResourceLoader([&](UINT id, QImage* image, int* bpp) {
        if (!available || id != 31998) return false;
        *image = QImage(48, 16, QImage::Format_RGB32);
        image->fill(QColor(128, 0, 128));
        *bpp = 24;
        return true;
    });
    SetThemeBitmapId(6, 31998);
    // This failed attempt must not be remembered, or the call after available is set would find no
    // list either.
    EXPECT_EQ(GetSharedImageList().GetSafeHandle(), nullptr);
    available = true;
    CImageList& list = GetSharedImageList();
    ASSERT_NE(list.GetSafeHandle(), nullptr);
    // The 48 by 16 bitmap is split into images 16 wide, which gives 3.
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(&GetSharedImageList(), &list);
    FreeSharedImageList();
    // Freeing drops the handle but not the object, so the reference taken earlier can still be
    // used.
    EXPECT_EQ(list.GetSafeHandle(), nullptr);
}

TEST_F(LookTables, WindowsVersionClasses)
{
    struct Case
    {
        DWORD major, minor, platform;
        int expected;
    };
    // Platform 2 is the NT line and 1 is Windows 9x, so the same 4.0 gives class 2 on one and 0 on
    // the other. Major versions 6 and 10 share class 8, and 0 also stands for an NT version below
    // those listed.
    const Case cases[] = {{10, 0, 2, 8}, {6, 0, 2, 8},  {5, 2, 2, 7},  {5, 1, 2, 6},
                          {5, 0, 2, 5},  {4, 0, 2, 2},  {3, 51, 2, 1}, {2, 0, 2, 0},
                          {4, 90, 1, 4}, {4, 10, 1, 3}, {4, 0, 1, 0}};
    for (const Case& c : cases) {
        OSVERSIONINFO info{};
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        info.dwPlatformId = c.platform;
        EXPECT_EQ(ClassifyWindowsVersion(info), c.expected) << c.major << "." << c.minor;
    }
    EXPECT_EQ(GetWindowsVersionClass(), 8);
}

}  // namespace
