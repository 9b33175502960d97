// TranslateMenu: a menu's texts in the current language.
#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"
#include "platform/ui/afxwin.h"

// A null menu, language 0 or an unloaded table leaves the texts as they are and counts as success.
// One item that fails makes the result FALSE, at whatever depth, but the remaining items are still
// translated.
BOOL TranslateMenu(CMenu* pMenu)
{
    const int language = CurrentLanguage();
    const CLanguageTable& table = GetLanguageTable();
    if (!pMenu || language == 0 || !table.IsLoaded()) return TRUE;
    BOOL ok = TRUE;
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int i = 0; i < count; ++i) {
        if (pMenu->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) continue;
        CString text;
        pMenu->GetMenuString(i, text, MF_BYPOSITION);
        CString translated = table.Translate(text, language);
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;  // the item keeps its id, state and sub-menu
        info.dwTypeData = translated.GetBuffer(translated.GetLength() + 1);
        if (!pMenu->SetMenuItemInfo(i, &info, TRUE)) ok = FALSE;
        translated.ReleaseBuffer();
    }
    // Sub-menus follow in a second pass by recursion; GetSubMenu gives null for an item without
    // one.
    for (int i = 0; i < count; ++i)
        if (CMenu* sub = pMenu->GetSubMenu(i))
            if (!TranslateMenu(sub)) ok = FALSE;
    return ok;
}
