#include "core/lang/Language.h"

namespace {

int g_language = 0;
int g_dateFormat = 0;

}  // namespace

int CurrentLanguage(int n)
{
    if (n >= 0 && n < kLanguageCount) g_language = n;
    return g_language;
}

void SetDateFormatIndex(int index) { g_dateFormat = index; }

int GetDateFormatIndex() { return g_dateFormat; }
