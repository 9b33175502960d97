// Resource ids of the program's message box.
#pragma once

inline constexpr unsigned kMessageBoxDialogId = 112;  // dialog "Hinweis"
inline constexpr unsigned kMessageBoxImagesId = 113;  // 32 x 32 images: information, question, error, warning
inline constexpr int kMessageBoxPageId = 2000;        // "<html>": the mark-up page
inline constexpr int kMessageBoxFirstButtonId = 2010;   // "OK" or "Ja"
inline constexpr int kMessageBoxSecondButtonId = 2011;  // "&Abbrechen" or "Nein"
inline constexpr int kMessageBoxThirdButtonId = 2009;   // "Abbrechen" beside "Ja" and "Nein"
inline constexpr unsigned kIdsYes = 29029;              // "Ja"
inline constexpr unsigned kIdsNo = 29030;               // "Nein"
inline constexpr unsigned kIdsRetry = 29050;            // "&Wiederholen"
inline constexpr unsigned kIdsIgnore = 29051;           // "&Ignorieren"
inline constexpr unsigned kIdsContinue = 29052;         // "&Weiter"
inline constexpr unsigned kIdsAbort = 29053;            // "&Abbrechen"
