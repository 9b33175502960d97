// Loads the language table from lines of a language file written for the test.
#pragma once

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
