/*
 * Turns an employee record into address lines and reads such lines back into a record. Parsing
 * sorts the lines in one pass: labelled or recognisable contact lines go straight into their
 * fields, a salutation sets the flag, and what remains is collected. Only after the last line are
 * the collected ones assigned by position, because their meaning depends on how many there are.
 */
#include "core/records/AddressText.h"

#include "core/lang/LangString.h"
#include "core/records/Mitarbeiter.h"
#include "core/text/Tokenizer.h"

#include "platform/base/codepage.h"

#include <vector>

namespace {

constexpr UINT IDS_SALUTATION_HERRN = 222;
constexpr UINT IDS_SALUTATION_FRAU = 223;

bool BeginsWith(const CString& line, LPCTSTR prefix)
{
    const int n = static_cast<int>(strlen(prefix));
    return line.GetLength() >= n && line.Left(n).CompareNoCase(prefix) == 0;
}

// A salutation word stands alone: the line ends after it or a character that is no letter follows.
bool BeginsWithWord(const CString& line, LPCTSTR word)
{
    // "Herrmann" begins with "herr", but the letter after it keeps it a name. The length is
    // compared first, so line[n] is read only when it exists.
    const int n = static_cast<int>(strlen(word));
    return BeginsWith(line, word) && (line.GetLength() == n || !codepage::IsCp1252Letter(static_cast<unsigned char>(line[n])));
}

CString RestTrimmed(const CString& line, int skip)
{
    CString rest = line.Mid(skip);
    rest.Trim();
    return rest;
}

// A number after its label: blanks removed, one leading separator of leaders cut.
CString NumberAfter(const CString& line, int skip, LPCTSTR leaders)
{
    // With skip 4, "Tel.: 0123 456" becomes ": 0123 456", then ":0123456" and finally "0123456".
    CString rest = RestTrimmed(line, skip);
    rest.Remove(' ');
    // The empty test is needed: strchr also finds the terminating null, so a null character would
    // count as a leader.
    if (!rest.IsEmpty() && strchr(leaders, rest[0])) rest = rest.Mid(1);
    rest.Trim();
    return rest;
}

}  // namespace

CString BuildAddressText(const CMitarbeiter& employee)
{
    std::vector<CString> lines;
    if (!employee.GetField(MA_ADDRESS_ABOVE).IsEmpty()) lines.push_back(employee.GetField(MA_ADDRESS_ABOVE));
    if (!employee.GetField(MA_NAME).IsEmpty()) {
        CLangString word;
        if (employee.m_nSalutation == MA_HERR)
            word.LoadString(IDS_SALUTATION_HERRN);
        else if (employee.m_nSalutation == MA_FRAU)
            word.LoadString(IDS_SALUTATION_FRAU);
        // The salutation gets its own line only if nothing stands above the name; otherwise it
        // shares the name's line. An unset salutation, or an id without text, leaves word empty
        // and the name alone.
        if (lines.empty()) {
            if (!word.IsEmpty()) lines.push_back(word);
            lines.push_back(employee.GetNameFirstLast());
        } else if (!word.IsEmpty()) {
            CString line;
            line.Format("%s %s", word.GetString(), employee.GetNameFirstLast().GetString());
            lines.push_back(line);
        } else {
            lines.push_back(employee.GetNameFirstLast());
        }
    }
    for (int field : {MA_STREET, MA_CITY, MA_ADDRESS_BELOW})
        if (!employee.GetField(field).IsEmpty()) lines.push_back(employee.GetField(field));
    CString text;
    for (const CString& line : lines) text += line + "\r\n";
    return text;
}

// Walks left from the marker to a blank or colon, but right only to a blank. In "a:b@c d" the
// marker "@" is at 3, start becomes 2 and end 5, which gives "b@c".
CString ExtractAddressToken(const CString& line, LPCTSTR marker)
{
    const int i = line.Find(marker);
    if (i < 0) return line;
    int start = i;
    while (start > 0 && line[start - 1] != ' ' && line[start - 1] != ':') --start;
    int end = line.Find(' ', i);
    if (end < 0) end = line.GetLength();
    return line.Mid(start, end - start);
}

AddressParse ParseAddressText(LPCTSTR text, CMitarbeiter& employee)
{
    // Runs before any check, so the record loses its old content even when the result is Empty or
    // OneLine.
    employee.Clear();
    CString t(text);
    if (t.IsEmpty()) return AddressParse::Empty;
    // Without this, lines ended by CR LF would keep a CR that the trim of blanks and angle
    // brackets below does not remove.
    t.Remove('\r');
    CTokenizer tokens;
    const int count = tokens.Split(t, "\n");
    if (count < 2) return AddressParse::OneLine;
    std::vector<CString> address;
    for (int i = 0; i < count; ++i) {
        CString line = tokens.GetAt(i);
        line.Trim(" <>");
        if (line.GetLength() <= 1) continue;
        if (BeginsWithWord(line, "herrn")) {
            employee.m_nSalutation = MA_HERR;
            // The salutation branches do not continue: what follows the word goes on as an address
            // line, usually the name. A salutation alone leaves nothing and is dropped by the
            // length test at the end of the loop.
            line = RestTrimmed(line, 5);
        } else if (BeginsWithWord(line, "herr")) {
            employee.m_nSalutation = MA_HERR;
            line = RestTrimmed(line, 4);
        } else if (BeginsWithWord(line, "frau")) {
            employee.m_nSalutation = MA_FRAU;
            line = RestTrimmed(line, 4);
        } else if (BeginsWith(line, "E-Mail")) {
            CString rest = RestTrimmed(line, 6);
            if (!rest.IsEmpty() && rest[0] == ':') rest = rest.Mid(1);
            rest.Trim();
            employee.m_strFields[MA_EMAIL] = rest;
            continue;
        } else if (line.Find('@') >= 0) {
            employee.m_strFields[MA_EMAIL] = ExtractAddressToken(line, "@");
            continue;
        } else if (line.Find("www.") >= 0) {
            employee.m_strFields[MA_WEB] = ExtractAddressToken(line, "www.");
            continue;
        } else if (BeginsWith(line, "Tel.")) {
            employee.m_strFields[MA_PHONE] = NumberAfter(line, 4, ":");
            continue;
        } else if (BeginsWith(line, "Telefon")) {
            employee.m_strFields[MA_PHONE] = NumberAfter(line, 7, ":");
            continue;
        } else if (BeginsWith(line, "Handy") || BeginsWith(line, "Mobil")) {
            employee.m_strFields[MA_MOBILE] = NumberAfter(line, 5, ":.");
            continue;
        } else if (BeginsWith(line, "Fax")) {
            employee.m_strFields[MA_FAX] = NumberAfter(line, 3, ":");
            continue;
        } else if (BeginsWith(line, "Telefax")) {
            employee.m_strFields[MA_FAX] = NumberAfter(line, 7, ":");
            continue;
        }
        if (line.GetLength() > 1) address.push_back(line);
    }
    const size_t n = address.size();
    // From four lines on, the first is taken as the line above the name; with three it is already
    // the name. Lines after the fourth go into no field.
    if (n >= 4) {
        employee.m_strFields[MA_ADDRESS_ABOVE] = address[0];
        employee.m_strFields[MA_NAME] = address[1];
        employee.m_strFields[MA_STREET] = address[2];
        employee.m_strFields[MA_CITY] = address[3];
    } else if (n >= 1) {
        employee.m_strFields[MA_NAME] = address[0];
        if (n > 1) employee.m_strFields[MA_STREET] = address[1];
        if (n > 2) employee.m_strFields[MA_CITY] = address[2];
    }
    return AddressParse::Read;
}
