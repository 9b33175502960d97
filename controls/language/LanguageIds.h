// Resource ids of the language dialog.
#pragma once

#include "platform/base/types.h"

inline constexpr UINT IDD_LANGUAGE = 24584;
inline constexpr int IDC_LANGUAGE_COMBO = 49160;
inline constexpr int IDC_DATE_FORMAT_COMBO = 49159;
inline constexpr UINT IDB_LANGUAGE_PICTURE = 24593;
inline constexpr UINT IDB_DATE_FORMAT_PICTURE = 24594;
inline constexpr UINT IDB_LANGUAGE_FLAGS = 24595;       // 16 x 16, in the order of the languages
inline constexpr UINT IDS_LANGUAGE_NAME_FIRST = 29852;  // + language: "Deutsch" ... "Polski"
inline constexpr UINT IDS_DATE_PATTERN_FIRST = 29500;   // + format: "dd.mm.yyyy" ... "yyyy-mm-dd"
inline constexpr int kDateFormatCount = 6;
