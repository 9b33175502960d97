// The export of a report list as a CSV or HTML file. Every file is written whole through the safe
// rewrite, so that a failed write keeps the file that stood there; a failure shows the file-error
// box and answers FALSE.
#include "controls/columnstrip/ColumnWnd.h"
#include "controls/lists/ListCsv.h"
#include "controls/lists/NewListCtrl3.h"
#include "controls/widgets/WidgetSupport.h"
#include "core/files/FileError.h"
#include "platform/base/SafeFile.h"

#include <cstring>
#include <strings.h>

namespace {

// Lines end with CR LF, as the text mode of the class library's files writes "\n".
constexpr const char* kLineEnd = "\r\n";

BOOL WriteExport(LPCTSTR path, const CString& bytes)
{
    CSafeFileWriter writer;
    if (writer.Begin(path) && writer.Write(bytes.GetString(), static_cast<size_t>(bytes.GetLength())) &&
        writer.Finish() && writer.Commit())
        return TRUE;
    const DWORD error = GetLastError();
    writer.Discard();
    CFileException e(CFileException::OsErrorToException(static_cast<LONG>(error)), static_cast<LONG>(error),
                     path);
    ShowFileExceptionError(e);
    return FALSE;
}

// A text between double quotes. One holding ";", a double quote or a line break has its quotes
// doubled, and a lone "\n" becomes CR LF like every line end; any other text stands unchanged.
CString Quoted(const CString& text)
{
    CString out("\"");
    if (text.FindOneOf(";\"\r\n") < 0) {
        out += text;
    } else {
        const int n = text.GetLength();
        for (int i = 0; i < n; ++i) {
            const char c = text[i];
            if (c == '"')
                out += "\"\"";
            else if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
                out += kLineEnd;
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

// A text with its ";" turned into ",", unquoted; one holding a line break or starting with a
// double quote is quoted, so that a reader keeps it one field of one record.
CString Unquoted(const CString& text)
{
    CString out = text;
    out.Replace(";", ",");
    if (out.FindOneOf("\r\n") >= 0 || (!out.IsEmpty() && out[0] == '"')) return Quoted(out);
    return out;
}

// A text for an HTML page: its mark-up characters as entities.
CString HtmlText(const CString& text)
{
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        switch (const char c = text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

bool StartsWith(const CString& text, const char* tag)
{
    return ::strncasecmp(text, tag, std::strlen(tag)) == 0;
}

// The titles line and one line per row, fields joined by ";" after field() made them fit.
CString CsvBytes(CNewListCtrl3& list, const std::function<CString(int row, int column)>& cell,
                 CString (*field)(const CString&))
{
    const int columns = list.GetColumnCount();
    const int rows = list.GetItemCount();
    CString bytes;
    for (int i = 0; i < columns; ++i) {
        if (i) bytes += ';';
        bytes += field(list.GetColumnTitle(i));
    }
    bytes += kLineEnd;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < columns; ++i) {
            if (i) bytes += ';';
            bytes += field(cell(row, i));
        }
        bytes += kLineEnd;
    }
    return bytes;
}

const char* HtmlAlign(UINT format, UINT right, UINT center)
{
    if (format == right) return "right";
    if (format == center) return "center";
    return "left";
}

}  // namespace

BOOL WriteListCsv(CNewListCtrl3& list, LPCTSTR path, const std::function<CString(int row, int column)>& cell)
{
    return WriteExport(path, CsvBytes(list, cell, &Quoted));
}

BOOL CNewListCtrl3::ExportCsv(LPCTSTR path)
{
    return WriteListCsv(*this, path, [this](int row, int column) { return GetPlainText(row, column); });
}

BOOL CNewListCtrl3::ExportCsvPlain(LPCTSTR path)
{
    const auto cell = [this](int row, int column) { return GetPlainText(row, column); };
    return WriteExport(path, CsvBytes(*this, cell, &Unquoted));
}

BOOL CNewListCtrl3::ExportHtml(LPCTSTR path, LPCTSTR title)
{
    static const char* const kFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";
    static const char* const kGreenFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#20c080>";
    static const char* const kRedFont = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000>";
    const CString name = HtmlText(title ? title : "");
    const int columns = GetColumnCount();
    const int rows = GetItemCount();
    CString bytes;
    auto line = [&bytes](const CString& text) {
        bytes += text;
        bytes += kLineEnd;
    };
    CString s;
    line("<html>");
    line("<head>");
    line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    line("<title>");
    line(name);
    line("</title>");
    line("</head>");
    line("<body>");
    line("<p align=center>");
    s.Format("%s<b>%s</b></font></p>", kFont, name.GetString());
    line(s);
    line("<p align=center><table border=0 cellpadding=2 cellspacing=1>");
    line("<tr bgcolor=#e0e0e0>");
    for (int i = 0; i < columns; ++i) {
        s.Format("<td align=center>%s%s</font></td>", kFont, HtmlText(GetColumnTitle(i)).GetString());
        line(s);
    }
    line("</tr>");
    for (int row = 0; row < rows; ++row) {
        CString first = GetCellText(row, 0);
        if (CutLeadingTag(first, "<group>")) {
            s.Format("<tr bgcolor=#90c0f0><td colspan=%d>&nbsp;<b>%s%s</font></b></td></tr>", columns, kFont,
                     HtmlText(first).GetString());
            line(s);
        } else if (CutLeadingTag(first, "<subgroup>")) {
            s.Format("<tr bgcolor=#f0f0f0><td colspan=%d>&nbsp;%s%s</font></td></tr>", columns, kFont,
                     HtmlText(first).GetString());
            line(s);
        } else if (StartsWith(first, "<line>")) {
            s.Format("<tr bgcolor=#f0f0f0><td colspan=%d><hr size=1 color=#000000></td></tr>", columns);
            line(s);
        } else if (first.IsEmpty()) {
            s.Format("<tr><td colspan=%d>&nbsp;</td></tr>", columns);
            line(s);
        } else {
            line("<tr bgcolor=#f0f0f0>");
            for (int i = 0; i < columns; ++i) {
                CString text = GetCellText(row, i);
                const bool bold = CutLeadingTag(text, "<b>");
                CutLeadingTag(text, "<tab>");
                const char* font = kFont;
                if (CutLeadingTag(text, "<green>"))
                    font = kGreenFont;
                else if (CutLeadingTag(text, "<red>"))
                    font = kRedFont;
                if (CutLeadingTag(text, "<proz>")) text += "%";
                const char* align = HtmlAlign(static_cast<UINT>(GetColumnFormat(i) & LVCFMT_JUSTIFYMASK),
                                              LVCFMT_RIGHT, LVCFMT_CENTER);
                s.Format(bold ? "<td align=%s>&nbsp;%s<b>%s</b></font>&nbsp;</td>"
                              : "<td align=%s>&nbsp;%s%s</font>&nbsp;</td>",
                         align, font, HtmlText(text).GetString());
                line(s);
            }
            line("</tr>");
        }
    }
    if (CColumnWnd* pFooter = GetFooter()) {
        line("<tr bgcolor=#e0e0e0>");
        for (int i = 0; i < columns; ++i) {
            const UINT align = i < kMaxColumnCells ? pFooter->m_aligns[i] & (DT_RIGHT | DT_CENTER) : 0;
            s.Format("<td align=%s>&nbsp;%s%s</font>&nbsp;</td>", HtmlAlign(align, DT_RIGHT, DT_CENTER),
                     kFont, HtmlText(pFooter->GetColumnText(i)).GetString());
            line(s);
        }
        line("</tr>");
    }
    line("</table></p>");
    line("</body>");
    line("</html>");
    return WriteExport(path, bytes);
}
