#include "tools/lang/LangCatalog.h"

#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/text/Convert.h"
#include "platform/base/Resources.h"
#include "platform/ui/dialog/DialogTemplate.h"

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace lang {

namespace {

constexpr unsigned kMenuPopup = 0x0010;
constexpr unsigned kMenuEnd = 0x0080;

bool IsLetter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// The end of the printf conversion that starts at text[i] == '%'.
int ConversionEnd(const char* t, int i)
{
    int p = i + 1;
    if (t[p] == '%') return p + 1;
    while (t[p] && std::strchr("-+ 0#", t[p])) ++p;
    while (t[p] == '*' || (t[p] >= '0' && t[p] <= '9')) ++p;
    if (t[p] == '.') {
        ++p;
        while (t[p] == '*' || (t[p] >= '0' && t[p] <= '9')) ++p;
    }
    if (std::strncmp(t + p, "I64", 3) == 0 || std::strncmp(t + p, "I32", 3) == 0) p += 3;
    while (t[p] && std::strchr("hlIL", t[p])) ++p;
    if (t[p] && std::strchr("diuoxXcsSfFeEgGpn", t[p])) ++p;
    return p;
}

// Reads the menu blob's items of one level into texts; false when it is cut.
bool WalkMenu(const unsigned char* data, std::size_t size, std::size_t& pos, std::vector<CString>& texts, int depth)
{
    if (depth > 32) return false;
    for (;;) {
        if (pos + 2 > size) return false;
        const unsigned flags = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        if (!(flags & kMenuPopup)) pos += 2;
        const void* end = pos < size ? std::memchr(data + pos, 0, size - pos) : nullptr;
        if (!end) return false;
        const char* text = reinterpret_cast<const char*>(data + pos);
        if (*text) texts.emplace_back(text);
        pos = static_cast<const unsigned char*>(end) - data + 1;
        if ((flags & kMenuPopup) && !WalkMenu(data, size, pos, texts, depth + 1)) return false;
        if (flags & kMenuEnd) return true;
    }
}

std::string Unescape(const std::string& v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        char c = v[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    }
    return out;
}

std::string Escape(const std::string& v)
{
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char c = v[i];
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        // Blanks at either end would be lost to an editor that trims lines.
        else if (c == ' ' && (i == 0 || i + 1 == v.size())) out += "\\s";
        else out += c;
    }
    return out;
}

std::string Lower(const CString& s)
{
    CString l(s);
    l.MakeLower();
    return std::string(l.GetString());
}

}  // namespace

bool NeedsTranslation(const CString& german)
{
    const char* t = german.GetString();
    const int n = german.GetLength();
    for (int i = 0; i < n;) {
        if (t[i] == '<') {
            const char* close = std::strchr(t + i, '>');
            if (close) {
                i = static_cast<int>(close - t) + 1;
                continue;
            }
        }
        if (t[i] == '%') {
            i = ConversionEnd(t, i);
            continue;
        }
        if (IsLetter(static_cast<unsigned char>(t[i]))) return true;
        ++i;
    }
    return false;
}

std::vector<ProgramText> CollectProgramTexts()
{
    std::vector<ProgramText> out;
    std::set<std::string> seen;
    auto add = [&](const CString& text, const char* kind, UINT id) {
        if (!NeedsTranslation(text) || !seen.insert(std::string(text.GetString())).second) return;
        CString origin;
        origin.Format("%s %u", kind, id);
        out.push_back({text, origin});
    };
    for (UINT id : ListResourceIds(RT_STRING))
        if (LPCTSTR s = FindResourceString(id)) add(CString(s), "string", id);
    for (UINT id : ListResourceIds(RT_DIALOG)) {
        DIALOG_TEMPLATE_MODEL model;
        if (!LoadDialogTemplate(id, model)) continue;
        add(model.caption, "dialog", id);
        for (const DIALOG_ITEM_MODEL& item : model.items) add(item.text, "dialog", id);
    }
    for (UINT id : ListResourceIds(RT_MENU)) {
        const RESOURCE_ENTRY* e = FindResourceEntry(RT_MENU, id);
        std::vector<CString> texts;
        std::size_t pos = 4;
        if (!e || e->size < 4) continue;
        WalkMenu(static_cast<const unsigned char*>(e->data), e->size, pos, texts, 0);
        for (const CString& t : texts) add(t, "menu", id);
    }
    return out;
}

const Record* Source::Find(const CString& german) const
{
    for (const Record& r : records)
        if (r.text[0].CompareNoCase(german) == 0) return &r;
    return nullptr;
}

bool ReadSource(const std::string& path, Source& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    out.records.clear();
    std::string line;
    int number = 0;
    Record* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            current = nullptr;
            continue;
        }
        if (line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        int column = -1;
        for (int i = 0; i < kLanguageCount; ++i)
            if (line.compare(0, 2, kColumnTags[i]) == 0 && (line.size() == 2 || line[2] == ' ')) column = i;
        if (column < 0) {
            error = where + "a line must begin with de, nl, en, fr, es, it or pl";
            return false;
        }
        if (column == 0) {
            out.records.emplace_back();
            current = &out.records.back();
            current->line = number;
        } else if (!current) {
            error = where + "a record begins with its de line";
            return false;
        }
        const std::string utf8 = Unescape(line.size() > 3 ? line.substr(3) : std::string());
        const CString ansi = Utf8ToAnsi(CString(utf8.c_str()));
        if (std::string(AnsiToUtf8(ansi).GetString()) != utf8) {
            error = where + "text outside Windows-1252 (or not UTF-8)";
            return false;
        }
        if (!current->text[column].IsEmpty()) {
            error = where + "the record has this language twice";
            return false;
        }
        current->text[column] = ansi;
    }
    return true;
}

bool AppendStubs(const std::string& path, const std::vector<ProgramText>& texts, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const ProgramText& t : texts) {
        out << "\n# " << t.origin.GetString() << "\nde " << Escape(AnsiToUtf8(t.german).GetString()) << "\n";
        for (int language : kRequiredLanguages) out << kColumnTags[language] << " \n";
    }
    out.flush();
    if (!out) error = path + ": cannot be written";
    return bool(out);
}

std::vector<std::string> CheckSource(const Source& source)
{
    std::vector<std::string> faults;
    std::map<std::string, int> firstLine;
    for (const Record& r : source.records) {
        const std::string where = "line " + std::to_string(r.line) + " \"" +
                                  Escape(AnsiToUtf8(r.text[0]).GetString()) + "\": ";
        auto [it, fresh] = firstLine.emplace(Lower(r.text[0]), r.line);
        if (!fresh) faults.push_back(where + "given before in line " + std::to_string(it->second));
        for (int language : kRequiredLanguages)
            if (r.text[language].IsEmpty()) faults.push_back(where + "no " + kColumnTags[language] + " text");
        for (int i = 0; i < kLanguageCount; ++i) {
            const CString& t = r.text[i];
            if (t.IsEmpty()) continue;
            if (i > 0 && !SameConversionList(t, r.text[0]))
                faults.push_back(where + kColumnTags[i] + " text has other printf conversions");
            if (t.Find("&#") >= 0 || t.Find("\\n") >= 0 || t.Find("\\t") >= 0 || t.Find('\r') >= 0)
                faults.push_back(where + kColumnTags[i] + " text holds \"&#\", \"\\n\", \"\\t\" or CR, which the file cannot carry");
        }
    }
    return faults;
}

std::string MakeLanguageFile(const Source& source)
{
    std::ostringstream out;
    out << "; The program's texts in the other languages. Generated by quendal_lang from\r\n"
        << "; res/lang/translations.txt: edit that file, not this one.\r\n"
        << "utf8=1\r\n";
    for (const Record& r : source.records) {
        out << "item";
        for (int i = 0; i < kLanguageCount; ++i) {
            CString field = AnsiToUtf8(r.text[i]);
            EncodeUtf8AsEntities(field);
            field.Replace("\n", "\\n");
            field.Replace("\t", "\\t");
            out << (i == 0 ? "=" : "\t") << field.GetString();
        }
        out << "\r\n";
    }
    return out.str();
}

}  // namespace lang
