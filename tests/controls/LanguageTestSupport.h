// Loads the language table from lines of a language file written for the test.
#pragma once

#include "core/lang/Language.h"
#include "core/lang/LanguageTable.h"

#include <QDir>
#include <QTemporaryFile>

// The file has a name of its own, so test programs running side by side never read each other's.
inline bool LoadTestLanguageTable(const char* lines)
{
    QTemporaryFile f(QDir::temp().filePath(QStringLiteral("quendal_test_lang_XXXXXX.ini")));
    if (!f.open()) return false;
    f.write(lines);
    f.flush();
    return GetLanguageTable().Load(f.fileName().toLocal8Bit().constData());
}

#ifdef QUENDAL_RUN_DIR
// For its lifetime the program's own language file (made for the application's test program) is
// loaded; the language current before and an empty table come back after it.
struct ProgramLanguageScope
{
    int old = CurrentLanguage();
    bool loaded = GetLanguageTable().Load((std::string(QUENDAL_RUN_DIR) + "/lang_quendal.ini").c_str()) != FALSE;
    ~ProgramLanguageScope()
    {
        CurrentLanguage(old);
        GetLanguageTable().Clear();
    }
};
#endif
