// The language of the layer's own texts and of Qt's standard dialogs.
#pragma once

#include "platform/base/types.h"

// Sets the language by its two-letter code ("de", "en", "fr", ...) and loads Qt's translation of
// its own texts (buttons of the standard dialogs) for it, replacing one loaded before. FALSE when
// Qt has no translation for it (Qt's dialogs then speak English); the code is kept all the same.
// The language is German until this is called.
BOOL AfxSetUiLanguage(LPCTSTR lpszCode);
// The code set last ("de" at first).
LPCTSTR AfxGetUiLanguage();
