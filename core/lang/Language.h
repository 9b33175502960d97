// The user's language and date-format choice.
//
// Languages: 0 German (the program's own texts), 1 Dutch, 2 English, 3 French, 4 Spanish,
// 5 Italian, 6 Polish. The choice is kept per user as the profile ints "Language" and
// "DateFormat" in the application's section of the per-user registry.
#pragma once

#include "platform/base/types.h"

class CMenu;
class CWnd;

inline constexpr int kLanguageCount = 7;

// Sets the current language when 0 <= n <= 6 (pass -1 to read only); returns it.
int CurrentLanguage(int n = -1);

// The process-wide date-format index 0-5 that dates are formatted and parsed with (0 before any
// call); no range check.
void SetDateFormatIndex(int index);
int GetDateFormatIndex();

// Reads "Language" and "DateFormat" from the user's profile, (re)loads the language table for a
// language other than German and sets both; a missing date format is taken from the locale and
// written back. TRUE when the language or the date format changed.
BOOL LoadLanguageSettings(LPCTSTR languageFile);
// Writes the current language and date format to the user's profile.
void SaveLanguageSettings();
// Runs the language dialog; defined with the dialog in the control library.
BOOL ChooseLanguage(LPCTSTR languageFile, CWnd* parent);
// Translates the text of every item that is no separator, sub-menus included, into the current
// language; nothing with German or without a loaded table. FALSE when an item could not be set;
// defined with the menus in the control library.
BOOL TranslateMenu(CMenu* pMenu);
