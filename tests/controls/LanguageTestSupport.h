// Loads the language table from lines of a language file written for the test.
#pragma once

#include "core/lang/LanguageTable.h"

#include <QDir>
#include <QFile>

inline bool LoadTestLanguageTable(const char* lines)
{
    const QString path = QDir::temp().filePath(QStringLiteral("quendal_test_lang.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(lines);
    f.close();
    const bool loaded = GetLanguageTable().Load(path.toLocal8Bit().constData());
    QFile::remove(path);
    return loaded;
}
