/*
 * Gathers the German texts a program shows and turns a hand-edited translation file into the
 * language file. Texts come from two sides: CollectProgramTexts reads the string, dialog and menu
 * resources, and ScanSources reads the C++ sources themselves; both keep a text only if
 * NeedsTranslation accepts it. ReadSource parses the translation file into records, AppendStubs
 * adds empty records to it for new texts, CheckSource lists what is missing or cannot be carried,
 * and MakeLanguageFile writes the result. In memory texts are Windows-1252, while the translation
 * file, the scanned literals and the output are UTF-8, so conversions sit at each of those
 * borders.
 */
#include "tools/lang/LangCatalog.h"

#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/text/Convert.h"
#include "core/text/Tokenizer.h"
#include "platform/base/Resources.h"
#include "platform/ui/dialog/DialogTemplate.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace lang {

namespace {

// Item flags of a Windows menu template: an item that opens a submenu, and the last item of its
// level.
constexpr unsigned kMenuPopup = 0x0010;
constexpr unsigned kMenuEnd = 0x0080;

// Tests a Windows-1252 byte, independent of the locale. From 0xC0 upwards that code page holds
// only letters, apart from the multiplication and division signs at 0xD7 and 0xF7; a few more
// letters lie scattered between 0x8A and 0x9F.
bool IsLetter(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// The end of the printf conversion that starts at text[i] == '%'.
int ConversionEnd(const char* t, int i)
{
    // Follows the printf order: flags, width, precision, size, type. For "%5.2f" p goes from 1
    // over the 5, the point and the 2 to the f, and 5 is returned. The result is at least i + 1,
    // so a caller's loop moves on even when a lone % ends the text. The t[p] tests before strchr
    // matter, as strchr also finds the terminating zero.
    int p = i + 1;
    if (t[p] == '%') return p + 1;
    while (t[p] && std::strchr("-+ 0#", t[p])) ++p;
    while (t[p] == '*' || (t[p] >= '0' && t[p] <= '9')) ++p;
    if (t[p] == '.') {
        ++p;
        while (t[p] == '*' || (t[p] >= '0' && t[p] <= '9')) ++p;
    }
    // I64 and I32 must be taken whole before the single size letters; otherwise the loop below
    // would stop at the digit and the type letter would be missed.
    if (std::strncmp(t + p, "I64", 3) == 0 || std::strncmp(t + p, "I32", 3) == 0) p += 3;
    while (t[p] && std::strchr("hlIL", t[p])) ++p;
    if (t[p] && std::strchr("diuoxXcsSfFeEgGpn", t[p])) ++p;
    return p;
}

// Reads the menu blob's items of one level into texts; false when it is cut.
bool WalkMenu(const unsigned char* data, std::size_t size, std::size_t& pos, std::vector<CString>& texts, int depth)
{
    // Bounds the recursion, so that damaged data cannot exhaust the stack.
    if (depth > 32) return false;
    for (;;) {
        if (pos + 2 > size) return false;
        const unsigned flags = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        // Only an ordinary item has a 16-bit id between its flags and its text; a submenu's text
        // follows its flags at once. This may move pos past the end, which the next line catches.
        if (!(flags & kMenuPopup)) pos += 2;
        const void* end = pos < size ? std::memchr(data + pos, 0, size - pos) : nullptr;
        if (!end) return false;
        const char* text = reinterpret_cast<const char*>(data + pos);
        // Separators have an empty text and are left out.
        if (*text) texts.emplace_back(text);
        pos = static_cast<const unsigned char*>(end) - data + 1;
        // A submenu's items follow its own text directly. pos is shared by reference, so after the
        // call it stands at the next item of this level.
        if ((flags & kMenuPopup) && !WalkMenu(data, size, pos, texts, depth + 1)) return false;
        // Tested only after the submenu is read: the last item of a level may itself be a submenu,
        // whose items still have to be consumed.
        if (flags & kMenuEnd) return true;
    }
}

// Undoes Escape. An unknown escape gives the character after the backslash, which also covers the
// doubled backslash, and a single backslash at the very end stays as it is.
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

// Keeps a text on one line of the translation file, in the form Unescape reads back. " a b"
// becomes "\sa b": only the blank at an end is escaped. A carriage return passes through
// unchanged, and CheckSource reports it.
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

// The key by which CheckSource finds duplicates: case is ignored, as it is in Source::Find.
std::string Lower(const CString& s)
{
    CString l(s);
    l.MakeLower();
    return std::string(l.GetString());
}

}  // namespace

// True when a letter remains outside tags and printf conversions. "<b>%d</b>" gives false, since
// the b stands inside tags and the d belongs to the conversion; "%d Seiten" gives true at the S. A
// "<" with no ">" after it counts as an ordinary character.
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
        // The order of the two tests matters: insert also records the text. Duplicates are
        // compared byte for byte, and the first place found becomes the origin, so strings win
        // over dialogs and dialogs over menus.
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
        // The items start behind the four-byte header of the menu template.
        std::size_t pos = 4;
        if (!e || e->size < 4) continue;
        // The result is not needed: texts collected before a cut are still added.
        WalkMenu(static_cast<const unsigned char*>(e->data), e->size, pos, texts, 0);
        for (const CString& t : texts) add(t, "menu", id);
    }
    return out;
}

namespace {

// The calls that pass a literal through the language table.
constexpr const char* kTranslatingCalls[] = {"Translate", "TranslateText", "LangText", "TranslateFileFilter",
                                             "TranslateFileName"};
// The calls that show a literal as it is.
constexpr const char* kShowingCalls[] = {"FileDialog",  "MessageBox",   "AfxMessageBox", "ShowMessageBox",
                                         "SetWindowText", "SetDlgItemText", "SetColumn",  "InsertColumn",
                                         "SetPaneText", "AddString",    "InsertString",  "InsertItem",
                                         "SetItemText", "AppendMenu",   "ModifyMenu",    "InsertMenu",
                                         "TextOut",     "DrawText",     "ExtTextOut"};
// The file dialogs that translate their filter and proposed name, with the name's argument.
struct FileCall
{
    const char* name;
    // Counted from 0, so 3 means the fourth argument.
    int nameArgument;
};
constexpr FileCall kFileCalls[] = {
    {"ShowSaveFileDialog", 3}, {"ShowOpenFileDialog", 2}, {"SavePdf", 0}, {"ExportListCsv", 1}};
// Folders whose code the program never runs: the library's fixed-record store.
constexpr const char* kUnusedFolders[] = {"core/fixedstore/"};
// Shown as they are on purpose: a developer's note of a toolbar button whose drop-down menu is
// not given, which no resource of the program lacks.
constexpr const char* kShownAsTheyAre[] = {"no menu id (ie4bar)"};

// As name is a std::string, == compares characters and not pointers, also for lists of const
// char*.
bool In(const std::string& name, const auto& list)
{
    return std::any_of(std::begin(list), std::end(list), [&](const auto& e) { return name == e; });
}

bool IsIdent(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// One C++ source: the text with its comments blanked, a mask of it in which the insides of
// string and character literals are blanked too (so brackets and commas in them do not count),
// and its string literals.
struct SourceFile
{
    struct Literal
    {
        std::size_t begin = 0, end = 0;  // of the first quote and after the last (adjacent ones joined)
        std::string utf8;
    };
    // As long as the text and with its line breaks kept, so a position means the same place in
    // both and LineOf can count lines here.
    std::string mask;
    std::vector<Literal> literals;

    // One pass over the text: comments are blanked, literals are decoded and their insides
    // blanked, while the quotes themselves stay in the mask.
    explicit SourceFile(const std::string& text)
    {
        mask = text;
        const std::size_t n = text.size();
        std::size_t i = 0;
        // The literal that a following one would continue. Only blanks, line breaks and comments
        // may stand between the two; any other code resets it, as "a" "b" is one literal in C++
        // but "a", "b" are two.
        Literal* joining = nullptr;
        while (i < n) {
            const char c = text[i];
            if (c == '/' && i + 1 < n && (text[i + 1] == '/' || text[i + 1] == '*')) {
                const bool line = text[i + 1] == '/';
                std::size_t end = line ? text.find('\n', i) : text.find("*/", i + 2);
                end = end == std::string::npos ? n : (line ? end : end + 2);
                for (std::size_t k = i; k < end; ++k)
                    if (mask[k] != '\n') mask[k] = ' ';
                i = end;
                continue;
            }
            if (c == '"' || c == '\'') {
                const bool raw = c == '"' && i > 0 && text[i - 1] == 'R';
                std::string value;
                std::size_t k = i + 1;
                if (raw) {
                    const std::size_t open = text.find('(', k);
                    // A raw literal ends only at its own delimiter: for R"x(a)x" the closing
                    // sequence is )x", and k is left on the last quote, as it is in the ordinary
                    // case.
                    const std::string close = ")" + text.substr(k, open - k) + "\"";
                    const std::size_t end = text.find(close, open);
                    value = text.substr(open + 1, end - open - 1);
                    k = end + close.size() - 1;
                } else {
                    for (; k < n && text[k] != c && text[k] != '\n'; ++k) {
                        if (text[k] != '\\' || k + 1 >= n) {
                            value += text[k];
                            continue;
                        }
                        const char e = text[++k];
                        // Escapes other than n, t and r give the character itself, which is right
                        // for quotes and backslashes.
                        value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                    }
                }
                for (std::size_t m = i + 1; m < k && m < n; ++m)
                    if (mask[m] != '\n') mask[m] = ' ';
                const std::size_t end = std::min(k + 1, n);
                if (c == '"') {
                    if (joining) {
                        joining->utf8 += value;
                        joining->end = end;
                    } else {
                        literals.push_back({i, end, value});
                    }
                    // Points into the vector. It stays valid because the next push_back happens
                    // only after joining was reset, and it is then taken anew.
                    joining = &literals.back();
                }
                i = end;
                continue;
            }
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') joining = nullptr;
            ++i;
        }
    }

    // The name of the call whose brackets hold the position directly (not inside a further
    // bracket), with the position of its "(": empty when the position is in no call's brackets.
    std::string CallAround(std::size_t pos, std::size_t* open = nullptr) const
    {
        // Walks backwards and counts the brackets closed on the way, so finished calls are stepped
        // over: from "x" in f(g(1), "x") the brackets of g cancel out and f is returned. A
        // surrounding [ or {, or a ; at the same level, ends the search without a call.
        int depth = 0;
        for (std::size_t i = pos; i-- > 0;) {
            const char c = mask[i];
            if (c == ')' || c == ']' || c == '}') {
                ++depth;
            } else if (c == '[' || c == '{') {
                if (depth == 0) return {};
                --depth;
            } else if (c == '(') {
                if (depth > 0) {
                    --depth;
                    continue;
                }
                std::size_t e = i;
                while (e > 0 && (mask[e - 1] == ' ' || mask[e - 1] == '\n')) --e;
                std::size_t b = e;
                while (b > 0 && IsIdent(mask[b - 1])) --b;
                // Set only when an opening bracket was found. The name may still be empty, when
                // the bracket merely groups an expression.
                if (open) *open = i;
                return mask.substr(b, e - b);
            } else if (c == ';' && depth == 0) {
                return {};
            }
        }
        return {};
    }

    // The arguments of the call whose "(" is at open: their ranges in the text.
    std::vector<std::pair<std::size_t, std::size_t>> Arguments(std::size_t open) const
    {
        // Splits at commas outside inner brackets; each range excludes its comma or closing
        // bracket. An empty pair of brackets gives one empty range, and an argument not yet closed
        // when the text ends is dropped.
        std::vector<std::pair<std::size_t, std::size_t>> args;
        int depth = 0;
        std::size_t start = open + 1;
        for (std::size_t i = open + 1; i < mask.size(); ++i) {
            const char c = mask[i];
            if (c == '(' || c == '[' || c == '{') {
                ++depth;
            } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
                --depth;
            } else if ((c == ',' && depth == 0) || c == ')') {
                args.emplace_back(start, i);
                if (c == ')') break;
                start = i + 1;
            }
        }
        return args;
    }

    // The first literal lying wholly within the range, or null. The pointer belongs to this
    // object.
    const Literal* LiteralIn(std::size_t begin, std::size_t end) const
    {
        for (const Literal& l : literals)
            if (l.begin >= begin && l.end <= end) return &l;
        return nullptr;
    }

    // The literal last put into the variable before pos in the same function ("name = "..."",
    // "name("...")", "CString name = "...", other;").
    const Literal* LiteralPutInto(const std::string& name, std::size_t pos) const
    {
        // Takes the last opening brace in column one as the start of the function; without one the
        // search goes back to the start of the file.
        std::size_t function = mask.rfind("\n{", pos);
        function = function == std::string::npos ? 0 : function;
        const Literal* found = nullptr;
        for (const Literal& l : literals) {
            if (l.begin < function || l.begin >= pos) continue;
            std::size_t e = l.begin;
            while (e > 0 && mask[e - 1] == ' ') --e;
            if (e == 0 || (mask[e - 1] != '=' && mask[e - 1] != '(')) continue;
            // Leaves out comparisons such as name == "x", which put nothing into the variable.
            if (mask[e - 1] == '=' && e >= 2 && std::strchr("=!<>", mask[e - 2])) continue;
            --e;
            while (e > 0 && mask[e - 1] == ' ') --e;
            std::size_t b = e;
            while (b > 0 && IsIdent(mask[b - 1])) --b;
            // The literals are in text order, so the last match stands nearest before pos. The
            // name must be a plain identifier: an argument such as dir + file matches nothing.
            if (mask.compare(b, e - b, name) == 0 && e - b == name.size()) found = &l;
        }
        return found;
    }

    int LineOf(std::size_t pos) const { return 1 + static_cast<int>(std::count(mask.begin(), mask.begin() + pos, '\n')); }
};

// Looks for the umlauts and the sharp s as single Windows-1252 bytes, so the text must be
// converted from UTF-8 beforehand.
bool HasGermanLetter(const CString& text)
{
    return text.FindOneOf("\xE4\xF6\xFC\xC4\xD6\xDC\xDF") >= 0;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

// Returns the texts to translate, and as faults the literals that seem to reach the user without
// the language table. A literal is judged by the call directly around it; one outside the known
// calls is reported only when it holds a German letter or a <strong> tag.
SourceScan ScanSources(const std::string& root)
{
    namespace fs = std::filesystem;
    SourceScan scan;
    std::set<std::string> seen;
    std::vector<fs::path> files;
    for (const char* folder : {"app", "controls", "core", "reports"}) {
        // A folder that cannot be opened sets ec and is skipped.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fs::path(root) / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && (it->path().extension() == ".cpp" || it->path().extension() == ".h"))
                files.push_back(it->path());
    }
    // The order of directory iteration is unspecified. Sorting keeps the result the same on every
    // run, including which place is named as a text's origin.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string relative = fs::relative(path, root).generic_string();
        if (std::any_of(std::begin(kUnusedFolders), std::end(kUnusedFolders),
                        [&](const char* f) { return relative.rfind(f, 0) == 0; }))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const SourceFile file(text.str());
        auto where = [&](std::size_t pos) { return relative + ":" + std::to_string(file.LineOf(pos)); };
        auto add = [&](const CString& german, std::size_t pos) {
            if (!NeedsTranslation(german) || !seen.insert(std::string(german.GetString())).second) return;
            scan.texts.push_back({german, CString(where(pos).c_str())});
        };
        for (const SourceFile::Literal& l : file.literals) {
            const CString german = Utf8ToAnsi(CString(l.utf8.c_str()));
            std::size_t open = 0;
            const std::string call = file.CallAround(l.begin, &open);
            // Comes first, so that a text already passing through the table is collected and not
            // tested for faults.
            if (In(call, kTranslatingCalls)) {
                add(german, l.begin);
                continue;
            }
            if (!NeedsTranslation(german) || In(std::string(german.GetString()), kShownAsTheyAre)) continue;
            if (In(call, kShowingCalls)) {
                scan.faults.push_back(where(l.begin) + ": \"" + l.utf8 + "\" is shown by " + call + " without the language table");
            } else if (german.Find("|*.") >= 0) {
                // A file dialog's filter: its descriptions are translated where it is shown.
                CTokenizer fields(german, "|");
                // Descriptions and patterns alternate: in "Text|*.txt|Alle|*.*" fields 0 and 2 are
                // texts, 1 and 3 patterns.
                for (int i = 0; i < fields.m_nCount; i += 2) add(fields.GetAt(i), l.begin);
            } else if ((HasGermanLetter(german) || german.Find("<strong>") >= 0) && !std::any_of(std::begin(kFileCalls), std::end(kFileCalls),
                                                              [&](const FileCall& f) { return call == f.name; }))
                scan.faults.push_back(where(l.begin) + ": \"" + l.utf8 + "\" is given to no translating call");
        }
        // The names the file dialogs propose, given in the call or put into its variable before.
        for (const FileCall& f : kFileCalls) {
            const std::string pattern = std::string(f.name) + "(";
            for (std::size_t at = file.mask.find(pattern); at != std::string::npos; at = file.mask.find(pattern, at + 1)) {
                // The match is only the tail of a longer name.
                if (at > 0 && (IsIdent(file.mask[at - 1]))) continue;
                const auto args = file.Arguments(at + pattern.size() - 1);
                if (static_cast<int>(args.size()) <= f.nameArgument) continue;
                const auto [b, e] = args[static_cast<std::size_t>(f.nameArgument)];
                const SourceFile::Literal* l = file.LiteralIn(b, e);
                // With no literal in the argument itself, the argument is taken as a variable name
                // and its last literal before the call is used.
                if (!l) l = file.LiteralPutInto(Trimmed(file.mask.substr(b, e - b)), at);
                // A name starting with * is a pattern and not a proposed name.
                if (!l || l->utf8.empty() || l->utf8[0] == '*') continue;
                add(Utf8ToAnsi(CString(l->utf8.c_str())), l->begin);
            }
        }
    }
    return scan;
}

// Goes up from the file through its folder and the one above: root/res/lang/translations.txt gives
// root. Returns an empty string unless app and core are both there, so an installation without
// sources is recognised.
std::string SourceRootOf(const std::string& translationSource)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::absolute(translationSource, ec).parent_path().parent_path().parent_path();
    return fs::is_directory(root / "app", ec) && fs::is_directory(root / "core", ec) ? root.string() : std::string();
}

// Returns the first record in file order whose German text matches without regard to case. The
// pointer leads into records and is lost when that vector changes.
const Record* Source::Find(const CString& german) const
{
    for (const Record& r : records)
        if (r.text[0].CompareNoCase(german) == 0) return &r;
    return nullptr;
}

// Reads records separated by blank lines, each begun by its de line. Stops at the first error with
// file and line in error; the records read until then remain in out.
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
    // The record being filled, or null between records. It is taken anew after each emplace_back,
    // which may move the vector's elements.
    Record* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so the CR of a CRLF line end is still there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            current = nullptr;
            continue;
        }
        // A comment line does not end the record, unlike a blank one.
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
        // Converting there and back shows a loss: a character with no place in Windows-1252 does
        // not return as the same bytes.
        if (std::string(AnsiToUtf8(ansi).GetString()) != utf8) {
            error = where + "text outside Windows-1252 (or not UTF-8)";
            return false;
        }
        // Only a filled column counts as given, so an empty stub line may be followed by a line
        // with the text.
        if (!current->text[column].IsEmpty()) {
            error = where + "the record has this language twice";
            return false;
        }
        current->text[column] = ansi;
    }
    return true;
}

// Appends one record per text, with its origin as a comment. The leading line break closes the
// record before it, and the required languages get empty lines, which CheckSource reports until
// they are filled.
bool AppendStubs(const std::string& path, const std::vector<ProgramText>& texts, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const ProgramText& t : texts) {
        out << "\n# " << t.origin.GetString() << "\nde " << Escape(AnsiToUtf8(t.german).GetString()) << "\n";
        for (int language : kRequiredLanguages) out << kColumnTags[language] << " \n";
    }
    // Writes the buffered data now, so that a full disk shows in the test below.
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
        // emplace leaves an existing entry alone, so each repeat names the line of the first
        // record.
        auto [it, fresh] = firstLine.emplace(Lower(r.text[0]), r.line);
        if (!fresh) faults.push_back(where + "given before in line " + std::to_string(it->second));
        for (int language : kRequiredLanguages)
            if (r.text[language].IsEmpty()) faults.push_back(where + "no " + kColumnTags[language] + " text");
        for (int i = 0; i < kLanguageCount; ++i) {
            const CString& t = r.text[i];
            if (t.IsEmpty()) continue;
            // The German text is the measure: a translation is used with the same arguments, so
            // differing conversions would read them wrongly.
            if (i > 0 && !SameConversionList(t, r.text[0]))
                faults.push_back(where + kColumnTags[i] + " text has other printf conversions");
            if (t.Find("&#") >= 0 || t.Find("\\n") >= 0 || t.Find("\\t") >= 0 || t.Find('\r') >= 0)
                faults.push_back(where + kColumnTags[i] + " text holds \"&#\", \"\\n\", \"\\t\" or CR, which the file cannot carry");
        }
    }
    return faults;
}

// One item line per record, with the columns parted by tabs in the order of kColumnTags. An empty
// language still gets its tab, so later columns keep their place. Nothing is checked here;
// CheckSource tells beforehand which texts would not survive.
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
            // Real line breaks and tabs must go, as they would end the item or start a new column.
            field.Replace("\n", "\\n");
            field.Replace("\t", "\\t");
            out << (i == 0 ? "=" : "\t") << field.GetString();
        }
        out << "\r\n";
    }
    return out.str();
}

}  // namespace lang
