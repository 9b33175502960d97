/*
 * Converts between cp1252 bytes and Qt's UTF-16 text, character by character through the codepage
 * table.
 */
#include "platform/ui/text/internal/QtText.h"

#include "platform/base/codepage.h"

namespace platform::ui {

QString ToQString(std::string_view cp1252)
{
    QString out;
    out.reserve(static_cast<qsizetype>(cp1252.size()));
    // Read as unsigned, because a signed char would make the bytes from 0x80 on negative; 0x80 has
    // to become U+20AC.
    for (unsigned char c : cp1252) out.append(QChar(static_cast<char16_t>(codepage::Cp1252ToUnicode(c))));
    return out;
}

CString FromQString(const QString& text, bool* ok)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text.at(i).unicode();
        // A pair such as D83D DE00 is joined to U+1F600 and so yields one output character. A lone
        // surrogate goes on as it is.
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        bool fits = true;
        out += codepage::UnicodeToCp1252(cp, &fits);
        all = all && fits;
    }
    if (ok) *ok = all;
    return CString(std::move(out));
}

}  // namespace platform::ui
