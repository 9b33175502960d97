// TranslateMenu: items and sub-menus in the current language; separators, ids and sub-menus kept.
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "platform/ui/afxwin.h"
#include "tests/controls/LanguageTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MenuTranslation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each row starts with the German text, and language 2 reads the third field, here the
        // English one.
        ASSERT_TRUE(
            LoadTestLanguageTable("item=&Datei#&bestand#&File#&fichier#x#x#x\n"
                                  "item=&Neu#&nieuw#&New#x#x#x#x\n"
                                  "item=Export#export#Export it#x#x#x#x\n"
                                  "item=Liste#lijst#List#x#x#x#x\n"));

        // Built from the innermost menu outwards, since a sub-menu's handle must exist before it
        // is appended.
        ASSERT_TRUE(exportMenu.CreatePopupMenu());
        exportMenu.AppendMenu(MF_STRING, 301, "Liste");
        ASSERT_TRUE(file.CreatePopupMenu());
        file.AppendMenu(MF_STRING, 101, "&Neu");
        file.AppendMenu(MF_SEPARATOR, 0, nullptr);
        // Detach hands the handle over to the parent menu, which destroys its sub-menus with
        // itself. Otherwise the CMenu member would destroy it a second time. The tests therefore
        // reach the sub-menus through bar.
        file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(exportMenu.Detach()), "Export");
        // This text has no row in the table, so it must come through unchanged and still greyed.
        file.AppendMenu(MF_STRING | MF_GRAYED, 102, "Unbekannt");
        ASSERT_TRUE(bar.CreateMenu());
        bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&Datei");
    }
    void TearDown() override
    {
        CurrentLanguage(0);
        GetLanguageTable().Clear();
    }
    CString Item(CMenu* menu, int pos)
    {
        CString s;
        menu->GetMenuString(pos, s, MF_BYPOSITION);
        return s;
    }
    CMenu bar, file, exportMenu;
};

}  // namespace

TEST_F(MenuTranslation, TranslatesEveryItemDownTheSubMenusAndKeepsTheRest)
{
    CurrentLanguage(2);
    EXPECT_TRUE(TranslateMenu(&bar));
    EXPECT_EQ(Item(&bar, 0), "&File");
    CMenu* sub = bar.GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->GetMenuItemCount(), 4u);
    EXPECT_EQ(Item(sub, 0), "&New");
    EXPECT_EQ(sub->GetMenuItemID(0), 101u);
    EXPECT_TRUE(sub->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(Item(sub, 2), "Export it");
    ASSERT_NE(sub->GetSubMenu(2), nullptr);
    EXPECT_EQ(Item(sub->GetSubMenu(2), 0), "List");
    EXPECT_EQ(Item(sub, 3), "Unbekannt");
    EXPECT_EQ(sub->GetMenuItemID(3), 102u);
    EXPECT_TRUE(sub->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED);
}

TEST_F(MenuTranslation, GermanOrNoTableLeavesTheMenuAlone)
{
    // No language has been chosen yet, so the German texts stay. That counts as success, not as a
    // failure.
    EXPECT_TRUE(TranslateMenu(&bar));
    EXPECT_EQ(Item(&bar, 0), "&Datei");
    CurrentLanguage(2);
    // Now a language is chosen but there is nothing to look up in. The sub-menu is checked as
    // well.
    GetLanguageTable().Clear();
    EXPECT_TRUE(TranslateMenu(&bar));
    EXPECT_EQ(Item(bar.GetSubMenu(0), 0), "&Neu");
}
