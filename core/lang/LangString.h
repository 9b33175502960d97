// The string class through which the program loads its string-table texts: LoadString and
// Format by string id translate the German text into the current language.
#pragma once

#include "platform/base/afx.h"

class CLangString : public CString
{
public:
    CLangString() = default;
    CLangString(const char* text) : CString(text) {}
    CLangString(const CString& text) : CString(text) {}

    // The German text of the id, translated when a language other than German is current and
    // the table is loaded. FALSE, the string unchanged, when the id has no text.
    BOOL LoadString(UINT id);

    // Formats the arguments with the translated text of the id (printf rules). A translation
    // whose conversions differ from the German text's is not used: the German text formats
    // instead. When the id has no text nothing happens.
    template <typename... Args>
    void Format(UINT id, const Args&... args)
    {
        const CString* format = LoadFormat(id);
        if (format) CString::Format(format->GetString(), args...);
    }
    // Plain formatting, no translation.
    template <typename... Args>
    void Format(const char* format, const Args&... args)
    {
        CString::Format(format, args...);
    }

    // The format text that Format(id, ...) uses, in the one process-wide buffer; null when the id
    // has no text.
    static const CString* LoadFormat(UINT id);
};

// TRUE when both formats take the same arguments: the same conversions (by kind and width, '*'
// counting as an int) in the same order.
BOOL SameFormatConversions(const char* a, const char* b);
// TRUE when both texts hold the same conversions in the same order, an unknown one counting as
// one kind of its own (a text that is never formatted, such as "in %", matches its like).
BOOL SameConversionList(const char* a, const char* b);

// String ids of the string table that the core itself relies on.
inline constexpr UINT IDS_ZUSATZFELD = 263;     // "Zusatzfeld %d"
inline constexpr UINT IDS_TIME_FORMAT = 29028;  // "%02d:%02d Uhr"
