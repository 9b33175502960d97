// Resource ids of the welcome and information dialogs and their texts.
#pragma once

inline constexpr unsigned kInfoDialogId = 106;
inline constexpr unsigned kWelcomeDialogId = 109;
inline constexpr int kInfoPageId = 2000;         // the mark-up page of both
inline constexpr int kWelcomeCheckBoxId = 2012;  // "Dieses Fenster nicht wieder anzeigen"

inline constexpr unsigned kIdsVersionNumber = 130;   // "114"
inline constexpr unsigned kIdsWelcomeText1 = 29000;  // with the title for "%s"
inline constexpr unsigned kIdsWelcomeText2 = 29001;
inline constexpr unsigned kIdsWelcomeText3 = 29002;
inline constexpr unsigned kIdsAppTitle = 57344;  // "Velmorant"
