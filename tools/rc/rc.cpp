// The resource compiler: reads the program's resource script (a subset of the Windows
// resource-script language, see docs/resources.md) and writes a C++ source that registers the
// resources with the platform layer's resource registry (platform/base/Resources.h).
//
//   rc [--symbols header.h]... <script.rc> <output.cpp>
//
// The headers give the constants the script may name (WS_CHILD, ES_PASSWORD, VK_F1 ...) and the
// flags the readers write (MF_POPUP, FVIRTKEY ...), with the numbers the program uses.
// The script is UTF-8; texts are written out as Windows-1252 bytes, and a character that
// Windows-1252 cannot hold is an error. Each resource type has a handler in TypeHandlers; a type
// without one is an error, so nothing in the script is silently left out.
#include "platform/base/codepage.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Token
{
    enum Kind { kEnd, kName, kNumber, kString, kPunct } kind = kEnd;
    std::string text;  // names and punctuation as written; strings as cp1252 bytes
    long long number = 0;
    std::string file;
    int line = 0;
};

class Error : public std::runtime_error
{
public:
    Error(const Token& at, const std::string& what)
        : std::runtime_error(at.file + ":" + std::to_string(at.line) + ": " + what)
    {
    }
};

std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Splits the script into tokens; handles comments and the preprocessor lines the subset knows
// (#define of a number, #include of a header or script, #pragma and #undef ignored; #if and
// #ifdef blocks are kept as they stand, #else blocks skipped).
class Lexer
{
public:
    // A header lexer (the program's C++ headers of constants) skips #include and lets texts and
    // numbers it cannot read pass as tokens that read as nothing.
    explicit Lexer(std::map<std::string, long long>& symbols, bool header = false)
        : m_symbols(symbols), m_header(header)
    {
    }

    void ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(path + ": cannot be read");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        Scan(path, text);
    }

    std::vector<Token> tokens;

private:
    void Scan(const std::string& file, const std::string& s)
    {
        int line = 1;
        bool lineStart = true;
        int skipDepth = 0;  // inside an #else block
        size_t i = 0;
        auto at = [&](const std::string& what) {
            Token t;
            t.file = file;
            t.line = line;
            return Error(t, what);
        };
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i < s.size() && s[i] != '\n') ++i;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                size_t end = s.find("*/", i + 2);
                if (end == std::string::npos) throw at("unterminated comment");
                for (size_t k = i; k < end; ++k)
                    if (s[k] == '\n') ++line;
                i = end + 2;
                continue;
            }
            if (c == '#' && lineStart) {
                size_t end = s.find('\n', i);
                std::string directive =
                    s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
                i = end == std::string::npos ? s.size() : end;
                Directive(file, line, directive, skipDepth);
                continue;
            }
            lineStart = false;
            if (skipDepth > 0) {
                ++i;
                continue;
            }
            Token t;
            t.file = file;
            t.line = line;
            if (c == '"') {
                t.kind = Token::kString;
                try {
                    t.text = ReadString(s, i, line, at);
                } catch (const Error&) {
                    if (!m_header) throw;
                    while (i < s.size() && s[i] != '\n') ++i;
                }
            } else if (c >= '0' && c <= '9') {
                size_t start = i;
                while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])))) ++i;
                std::string digits = s.substr(start, i - start);
                while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' ||
                                           digits.back() == 'U' || digits.back() == 'u'))
                    digits.pop_back();
                char* end = nullptr;
                t.kind = Token::kNumber;
                t.number = std::strtoll(digits.c_str(), &end, 0);
                if ((!end || *end) && !m_header) throw at("bad number " + digits);
                if (!end || *end) t.kind = Token::kPunct;  // 1.5f in a header: no number of ours
                t.text = digits;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = i;
                while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
                t.kind = Token::kName;
                t.text = s.substr(start, i - start);
            } else {
                t.kind = Token::kPunct;
                t.text = std::string(1, c);
                ++i;
            }
            tokens.push_back(std::move(t));
        }
    }

    template <typename At>
    static std::string ReadString(const std::string& s, size_t& i, int& line, At at)
    {
        std::string bytes;    // cp1252 result
        std::string literal;  // UTF-8 run not yet converted
        auto flush = [&]() {
            bool ok = true;
            bytes += codepage::Utf8ToCp1252(literal, &ok);
            if (!ok) throw at("text outside Windows-1252: " + literal);
            literal.clear();
        };
        ++i;  // opening quote
        for (;;) {
            if (i >= s.size() || s[i] == '\n') throw at("unterminated string");
            char c = s[i];
            if (c == '"') {
                if (i + 1 < s.size() && s[i + 1] == '"') {  // "" is one quote
                    literal += '"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            if (c != '\\') {
                literal += c;
                ++i;
                continue;
            }
            if (i + 1 >= s.size()) throw at("unterminated string");
            char e = s[i + 1];
            i += 2;
            switch (e) {
                case 'n':
                    literal += '\n';
                    break;
                case 't':
                    literal += '\t';
                    break;
                case 'r':
                    literal += '\r';
                    break;
                case 'a':
                    literal += '\a';
                    break;
                case '\\':
                    literal += '\\';
                    break;
                case '"':
                    literal += '"';
                    break;
                case 'x': {
                    int v = 0, n = 0;
                    while (n < 2 && i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                        v = v * 16 + (std::isdigit(static_cast<unsigned char>(s[i]))
                                          ? s[i] - '0'
                                          : (s[i] | 0x20) - 'a' + 10);
                        ++i;
                        ++n;
                    }
                    if (n == 0) throw at("\\x without digits");
                    flush();
                    bytes += static_cast<char>(v);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        int v = e - '0', n = 1;
                        while (n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') {
                            v = v * 8 + (s[i] - '0');
                            ++i;
                            ++n;
                        }
                        flush();
                        bytes += static_cast<char>(v & 0xFF);
                    } else {
                        throw at(std::string("unknown escape \\") + e);
                    }
            }
        }
        flush();
        (void)line;
        return bytes;
    }

    void Directive(const std::string& file, int line, std::string d, int& skipDepth)
    {
        std::istringstream in(d);
        std::string word;
        in >> word;
        Token where;
        where.file = file;
        where.line = line;
        if (word == "endif") {
            if (skipDepth > 0) --skipDepth;
            return;
        }
        if (word == "else" || word == "elif") {
            skipDepth = skipDepth > 0 ? skipDepth : 1;
            return;
        }
        if (word == "if" || word == "ifdef" || word == "ifndef") {
            if (skipDepth > 0) ++skipDepth;
            return;
        }
        if (skipDepth > 0) return;
        if (word == "define") {
            std::string name, value;
            in >> name;
            std::getline(in, value);
            size_t comment = value.find("//");
            if (comment != std::string::npos) value.erase(comment);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.pop_back();
            size_t start = value.find_first_not_of(" \t");
            value = start == std::string::npos ? std::string() : value.substr(start);
            while (value.size() >= 2 && value.front() == '(' && value.back() == ')')
                value = value.substr(1, value.size() - 2);
            if (value.empty()) return;  // a guard macro
            char* end = nullptr;
            long long v = std::strtoll(value.c_str(), &end, 0);
            while (end && (*end == 'L' || *end == 'l' || *end == 'U' || *end == 'u')) ++end;
            if (end && *end == 0) {
                m_symbols[name] = v;
            } else if (m_symbols.count(value)) {
                m_symbols[name] = m_symbols[value];
            }
            // Other macros (expressions, texts) are not used by the subset.
            return;
        }
        if (word == "include" && m_header) return;
        if (word == "include") {
            std::string rest;
            std::getline(in, rest);
            size_t a = rest.find_first_of("\"<");
            size_t b = a == std::string::npos ? a : rest.find_first_of("\">", a + 1);
            if (a == std::string::npos || b == std::string::npos) throw Error(where, "bad #include");
            std::string name = rest.substr(a + 1, b - a - 1);
            std::string path = FolderOf(file) + name;
            std::ifstream probe(path);
            if (!probe) {
                if (rest[a] == '<') return;  // system headers (afxres.h, winres.h) are not needed
                throw Error(where, "cannot find " + name);
            }
            Lexer inner(m_symbols);
            inner.ReadFile(path);
            tokens.insert(tokens.end(), inner.tokens.begin(), inner.tokens.end());
            return;
        }
        if (word == "pragma" || word == "undef" || word == "error" || word.empty()) return;
        throw Error(where, "unknown directive #" + word);
    }

    std::map<std::string, long long>& m_symbols;
    bool m_header = false;
};

struct Resource
{
    std::string type;  // RT_ name
    long long id;
    std::string bytes;
    bool isString;
    Token where;
};

class Parser
{
public:
    Parser(std::vector<Token> tokens, std::map<std::string, long long>& symbols)
        : m_tokens(std::move(tokens)), m_symbols(symbols)
    {
        Token end;
        end.kind = Token::kEnd;
        end.file = m_tokens.empty() ? std::string() : m_tokens.back().file;
        end.line = m_tokens.empty() ? 0 : m_tokens.back().line;
        m_tokens.push_back(end);
    }

    // Evaluates the tokens as one expression (a constant of a header); false when they are none.
    bool TryEvaluate(long long* value)
    {
        try {
            long long v = Expression();
            if (Peek().kind != Token::kEnd) return false;
            *value = v;
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    std::vector<Resource> Parse()
    {
        while (Peek().kind != Token::kEnd) {
            const Token& t = Peek();
            std::string word = t.kind == Token::kName ? Upper(t.text) : std::string();
            if (word == "STRINGTABLE") {
                Next();
                StringTable();
            } else if (word == "LANGUAGE") {
                Next();
                Expression();
                Accept(",");
                Expression();
            } else if (t.kind == Token::kName || t.kind == Token::kNumber) {
                Token idToken = Peek();
                long long id = Expression();
                const Token typeToken = Peek();
                if (typeToken.kind != Token::kName) throw Error(typeToken, "resource type expected");
                auto handler = TypeHandlers().find(Upper(typeToken.text));
                if (handler == TypeHandlers().end())
                    throw Error(typeToken, "resource type " + typeToken.text +
                                               " is not supported yet (resource " + idToken.text + ")");
                Next();
                (this->*handler->second)(id, idToken);
            } else {
                throw Error(t, "unexpected '" + t.text + "'");
            }
        }
        return std::move(m_out);
    }

private:
    // The resources written "id TYPE ...": each type's reader, called after the type word, adds
    // its resource (type RT_..., the bytes its reader in the program expects) to m_out. The
    // layouts are documented in docs/resources.md.
    using TypeHandler = void (Parser::*)(long long id, const Token& where);
    static const std::map<std::string, TypeHandler>& TypeHandlers()
    {
        static const std::map<std::string, TypeHandler> handlers = {
            {"DIALOGEX", &Parser::DialogEx},
            {"MENU", &Parser::Menu},
            {"ACCELERATORS", &Parser::Accelerators},
            {"TOOLBAR", &Parser::Toolbar},
            {"BITMAP", &Parser::Bitmap},
            {"CURSOR", &Parser::Cursor},
            {"ICON", &Parser::Icon},
        };
        return handlers;
    }

    const Token& Peek() const { return m_tokens[m_pos]; }
    Token Next()
    {
        Token t = m_tokens[m_pos];
        if (m_pos + 1 < m_tokens.size()) ++m_pos;
        return t;
    }
    bool Accept(const char* punct)
    {
        if (Peek().kind == Token::kPunct && Peek().text == punct) {
            Next();
            return true;
        }
        return false;
    }
    bool IsWord(const char* word) const { return Peek().kind == Token::kName && Upper(Peek().text) == word; }
    bool BlockBegin()
    {
        if (IsWord("BEGIN")) {
            Next();
            return true;
        }
        return Accept("{");
    }
    bool BlockEnd()
    {
        if (IsWord("END")) {
            Next();
            return true;
        }
        return Accept("}");
    }

    long long Term()
    {
        Token t = Next();
        if (t.kind == Token::kNumber) return t.number;
        if (t.kind == Token::kName) {
            auto it = m_symbols.find(t.text);
            if (it == m_symbols.end()) throw Error(t, "unknown symbol " + t.text);
            return it->second;
        }
        if (t.kind == Token::kPunct && t.text == "(") {
            long long v = Expression();
            if (!Accept(")")) throw Error(Peek(), "')' expected");
            return v;
        }
        if (t.kind == Token::kPunct && t.text == "-") return -Term();
        if (t.kind == Token::kPunct && t.text == "~") return ~Term();
        throw Error(t, "number or symbol expected");
    }
    long long Expression()
    {
        long long v = Term();
        for (;;) {
            if (Accept("+"))
                v += Term();
            else if (Accept("-"))
                v -= Term();
            else if (Accept("|"))
                v |= Term();
            else if (Accept("&"))
                v &= Term();
            else
                return v;
        }
    }

    // STRINGTABLE [options] BEGIN id [,] "text" ... END
    void StringTable()
    {
        while (!IsWord("BEGIN") && !(Peek().kind == Token::kPunct && Peek().text == "{")) {
            if (Peek().kind == Token::kEnd) throw Error(Peek(), "BEGIN expected");
            Next();  // DISCARDABLE, LANGUAGE x, y, CHARACTERISTICS n, VERSION n
        }
        BlockBegin();
        while (!BlockEnd()) {
            if (Peek().kind == Token::kEnd) throw Error(Peek(), "END expected");
            Token where = Peek();
            long long id = Expression();
            Accept(",");
            if (Peek().kind != Token::kString) throw Error(Peek(), "text expected");
            std::string text = Next().text;
            while (Peek().kind == Token::kString) text += Next().text;  // adjacent texts join
            if (id < 0 || id > 65535) throw Error(where, "string id out of range");
            for (const Resource& r : m_out)
                if (r.type == "RT_STRING" && r.id == id)
                    throw Error(where, "string id " + std::to_string(id) + " twice");
            m_out.push_back({"RT_STRING", id, text, true, where});
        }
    }

    // Blobs are little-endian; texts are cp1252 bytes ending in a zero.
    struct Blob
    {
        std::string bytes;
        void U8(long long v) { bytes += static_cast<char>(v & 0xFF); }
        void U16(long long v)
        {
            U8(v);
            U8(v >> 8);
        }
        void U32(long long v)
        {
            U16(v);
            U16(v >> 16);
        }
        void Sz(const std::string& text)
        {
            bytes += text;
            bytes += '\0';
        }
    };

    // A constant of the program's headers (read with --symbols) that a reader writes.
    long long Constant(const char* name) const
    {
        auto it = m_symbols.find(name);
        if (it == m_symbols.end())
            throw std::runtime_error(std::string("the constant ") + name + " is not in the symbol headers");
        return it->second;
    }

    void Add(const char* type, long long id, std::string bytes, const Token& where)
    {
        if (id < 0 || id > 65535) throw Error(where, "resource id out of range (0-65535)");
        for (const Resource& r : m_out)
            if (r.type == type && r.id == id)
                throw Error(where, std::string(type) + " " + std::to_string(id) + " twice");
        m_out.push_back({type, id, std::move(bytes), false, where});
    }

    void Expect(const char* punct, const std::string& where)
    {
        if (!Accept(punct)) throw Error(Peek(), std::string("'") + punct + "' expected " + where);
    }
    bool StartsValue() const
    {
        const Token& t = Peek();
        return t.kind == Token::kNumber || t.kind == Token::kName ||
               (t.kind == Token::kPunct && (t.text == "(" || t.text == "-" || t.text == "~"));
    }
    long long Value(const std::string& what)
    {
        if (!StartsValue() || IsWord("BEGIN") || IsWord("END")) throw Error(Peek(), what + " expected");
        return Expression();
    }
    // A value after a comma: "x, y" reads y as Value(what) after the comma.
    long long NextValue(const std::string& what)
    {
        Expect(",", "before the " + what);
        return Value(what);
    }
    long long Coordinate(const std::string& what)
    {
        const Token at = Peek();
        long long v = Value(what);
        if (v < -32768 || v > 32767) throw Error(at, what + " out of range");
        return v;
    }
    // A coordinate after its comma; where names what the comma follows.
    long long NextCoordinate(const std::string& where, const std::string& what)
    {
        Expect(",", where);
        return Coordinate(what);
    }
    std::string Text(const std::string& what)
    {
        if (Peek().kind != Token::kString) throw Error(Peek(), what + " expected");
        std::string text = Next().text;
        while (Peek().kind == Token::kString) text += Next().text;
        return text;
    }
    // A text, or a resource number written as "#number" (the picture of an icon or bitmap static).
    std::string TextOrNumber(const std::string& what)
    {
        if (Peek().kind == Token::kString) return Text(what);
        return "#" + std::to_string(Value(what));
    }
    void SkipMemoryOptions()
    {
        static const char* const kOptions[] = {"DISCARDABLE", "MOVEABLE",   "FIXED",  "PURE",     "IMPURE",
                                               "PRELOAD",     "LOADONCALL", "SHARED", "NONSHARED"};
        for (;;) {
            bool skipped = false;
            for (const char* o : kOptions)
                if (IsWord(o)) {
                    Next();
                    skipped = true;
                }
            if (!skipped) return;
        }
    }
    void Begin(const std::string& what)
    {
        if (!BlockBegin()) throw Error(Peek(), "BEGIN expected " + what);
    }
    bool End(const std::string& what)
    {
        if (BlockEnd()) return true;
        if (Peek().kind == Token::kEnd) throw Error(Peek(), "END expected " + what);
        return false;
    }

    // Styles: terms joined by "|", each a value or NOT value (which takes those bits away, also
    // from the statement's default style).
    struct Style
    {
        long long set = 0, clear = 0;
        long long Apply(long long base) const { return (base | set) & ~clear; }
    };
    Style StyleExpression(const std::string& what)
    {
        Style st;
        do {
            const bool negate = IsWord("NOT");
            if (negate) Next();
            if (!StartsValue()) throw Error(Peek(), what + " expected");
            const long long v = Term();
            if (negate) {
                st.clear |= v;
                st.set &= ~v;
            } else {
                st.set |= v;
                st.clear &= ~v;
            }
        } while (Accept("|"));
        return st;
    }
    long long Styles(const std::vector<const char*>& names) const
    {
        long long v = 0;
        for (const char* n : names) v |= Constant(n);
        return v;
    }

    struct DialogItem
    {
        long long style = 0, exStyle = 0, id = 0, x = 0, y = 0, cx = 0, cy = 0;
        std::string className, text;
    };

    // The window classes a script may name by keyword, as the program registers them.
    static std::string ClassName(const std::string& written)
    {
        static const char* const kClasses[] = {"Button",  "Edit",      "Static",
                                               "ListBox", "ScrollBar", "ComboBox"};
        for (const char* c : kClasses)
            if (Upper(written) == Upper(c)) return c;
        return written;
    }

    // id DIALOGEX x, y, cx, cy [, helpId] options BEGIN controls END
    void DialogEx(long long id, const Token& where)
    {
        SkipMemoryOptions();
        const long long x = Coordinate("dialog x");
        const long long y = NextCoordinate("after the dialog x", "dialog y");
        const long long cx = NextCoordinate("after the dialog y", "dialog width");
        const long long cy = NextCoordinate("after the dialog width", "dialog height");
        long long helpId = 0;
        if (Accept(",")) helpId = Value("help id");
        long long style = Styles({"WS_POPUP", "WS_BORDER", "WS_SYSMENU"});
        long long exStyle = 0, menuId = 0, pointSize = 0, weight = 0, italic = 0, charset = 1;
        bool hasCaption = false, hasFont = false;
        std::string caption, className, face;
        while (!BlockBegin()) {
            const Token at = Peek();
            const std::string word = at.kind == Token::kName ? Upper(at.text) : std::string();
            if (word.empty() || at.kind == Token::kEnd) throw Error(at, "dialog option or BEGIN expected");
            Next();
            if (word == "STYLE") {
                style = StyleExpression("dialog style").Apply(0);
            } else if (word == "EXSTYLE") {
                exStyle = StyleExpression("extended style").Apply(0);
            } else if (word == "CAPTION") {
                caption = Text("caption text");
                hasCaption = true;
            } else if (word == "CLASS") {
                className = Text("class name");
            } else if (word == "MENU") {
                menuId = Value("menu id");
                if (menuId < 0 || menuId > 65535) throw Error(at, "menu id out of range");
            } else if (word == "FONT") {
                pointSize = Value("point size");
                Expect(",", "after the point size");
                face = Text("font name");
                if (Accept(",")) weight = Value("font weight");
                if (Accept(",")) italic = Value("italic flag");
                if (Accept(",")) charset = Value("character set");
                hasFont = true;
            } else if (word == "LANGUAGE") {
                Value("language");
                NextValue("sub-language");
            } else if (word == "CHARACTERISTICS" || word == "VERSION") {
                Value(word + " value");
            } else {
                throw Error(at, "dialog option or BEGIN expected, not " + at.text);
            }
        }
        if (hasCaption) style |= Constant("WS_CAPTION");
        if (hasFont) style |= Constant("DS_SETFONT");
        std::vector<DialogItem> items;
        while (!End("of the dialog")) items.push_back(DialogControl());
        if (items.size() > 65535) throw Error(where, "too many controls");

        Blob b;
        b.U16(1);
        b.U16(0xFFFF);
        b.U32(helpId);
        b.U32(exStyle);
        b.U32(style);
        b.U16(static_cast<long long>(items.size()));
        for (long long v : {x, y, cx, cy}) b.U16(v);
        b.U16(menuId);
        b.Sz(className);
        b.Sz(caption);
        if (style & Constant("DS_SETFONT")) {
            b.U16(pointSize);
            b.U16(weight);
            b.U8(italic);
            b.U8(charset);
            b.Sz(face);
        }
        for (const DialogItem& item : items) {
            b.U32(0);
            b.U32(item.exStyle);
            b.U32(item.style);
            for (long long v : {item.x, item.y, item.cx, item.cy}) b.U16(v);
            b.U32(item.id);
            b.Sz(item.className);
            b.Sz(item.text);
            b.U16(0);  // no creation data
        }
        Add("RT_DIALOG", id, b.bytes, where);
    }

    // One control line: CONTROL or a short form with the default style Windows gives it.
    DialogItem DialogControl()
    {
        struct ShortForm
        {
            const char* word;
            const char* className;
            std::vector<const char*> styles;
            bool hasText;
        };
        static const ShortForm kForms[] = {
            {"LTEXT", "Static", {"SS_LEFT", "WS_GROUP"}, true},
            {"RTEXT", "Static", {"SS_RIGHT", "WS_GROUP"}, true},
            {"CTEXT", "Static", {"SS_CENTER", "WS_GROUP"}, true},
            {"PUSHBUTTON", "Button", {"BS_PUSHBUTTON", "WS_TABSTOP"}, true},
            {"DEFPUSHBUTTON", "Button", {"BS_DEFPUSHBUTTON", "WS_TABSTOP"}, true},
            {"EDITTEXT", "Edit", {"ES_LEFT", "WS_BORDER", "WS_TABSTOP"}, false},
            {"COMBOBOX", "ComboBox", {"CBS_SIMPLE", "WS_TABSTOP"}, false},
            {"LISTBOX", "ListBox", {"LBS_NOTIFY", "WS_BORDER"}, false},
            {"GROUPBOX", "Button", {"BS_GROUPBOX"}, true},
            {"CHECKBOX", "Button", {"BS_CHECKBOX", "WS_TABSTOP"}, true},
            {"AUTOCHECKBOX", "Button", {"BS_AUTOCHECKBOX", "WS_TABSTOP"}, true},
            {"RADIOBUTTON", "Button", {"BS_RADIOBUTTON", "WS_TABSTOP"}, true},
            {"AUTORADIOBUTTON", "Button", {"BS_AUTORADIOBUTTON", "WS_TABSTOP"}, true},
            {"ICON", "Static", {"SS_ICON"}, true},
        };
        const Token at = Peek();
        const std::string word = at.kind == Token::kName ? Upper(at.text) : std::string();
        const long long base = Styles({"WS_CHILD", "WS_VISIBLE"});
        DialogItem item;
        if (word == "CONTROL") {
            Next();
            item.text = TextOrNumber("control text");
            item.id = NextValue("control id");
            Expect(",", "before the control class");
            if (Peek().kind == Token::kString)
                item.className = ClassName(Text("control class"));
            else if (Peek().kind == Token::kName)
                item.className = ClassName(Next().text);
            else
                throw Error(Peek(), "control class expected");
            Expect(",", "before the control style");
            item.style = StyleExpression("control style").Apply(base);
            item.x = NextCoordinate("before the control x", "control x");
            item.y = NextCoordinate("after the control x", "control y");
            item.cx = NextCoordinate("after the control y", "control width");
            item.cy = NextCoordinate("after the control width", "control height");
            if (Accept(",")) item.exStyle = StyleExpression("extended style").Apply(0);
            return item;
        }
        const ShortForm* form = nullptr;
        for (const ShortForm& f : kForms)
            if (word == f.word) form = &f;
        if (!form) throw Error(at, "control statement or END expected");
        Next();
        item.className = form->className;
        const bool icon = word == "ICON";
        if (form->hasText) {
            item.text = icon ? TextOrNumber("icon") : Text("control text");
            Expect(",", "after the control text");
        }
        item.id = Value("control id");
        item.x = NextCoordinate("after the control id", "control x");
        item.y = NextCoordinate("after the control x", "control y");
        Style st;
        if (!icon || Accept(",")) {
            if (!icon) Expect(",", "after the control y");
            item.cx = Coordinate("control width");
            item.cy = NextCoordinate("after the control width", "control height");
            if (Accept(",")) st = StyleExpression("control style");
            if (Accept(",")) item.exStyle = StyleExpression("extended style").Apply(0);
        }
        long long defaults = Styles(form->styles);
        // A combo box's own type (simple, drop-down, drop-down list) replaces the default one.
        if (word == "COMBOBOX" && (st.set & 3)) defaults &= ~3LL;
        item.style = st.Apply(base | defaults);
        return item;
    }

    // id MENU BEGIN items END; each level's last item carries MF_END.
    void Menu(long long id, const Token& where)
    {
        SkipMemoryOptions();
        Begin("of the menu");
        Blob b;
        b.U16(0);  // version
        b.U16(0);  // header size
        MenuLevel(b);
        Add("RT_MENU", id, b.bytes, where);
    }
    void MenuLevel(Blob& b)
    {
        size_t last = std::string::npos;  // the flags of the level's last item
        while (!End("of the menu")) {
            last = b.bytes.size();
            if (IsWord("MENUITEM")) {
                Next();
                if (IsWord("SEPARATOR")) {
                    Next();
                    b.U16(Constant("MF_SEPARATOR"));
                    b.U16(0);
                    b.Sz("");
                    continue;
                }
                const std::string text = Text("menu item text or SEPARATOR");
                Expect(",", "after the menu item text");
                const Token at = Peek();
                const long long command = Value("command id");
                if (command < 0 || command > 65535) throw Error(at, "command id out of range");
                b.U16(MenuFlags());
                b.U16(command);
                b.Sz(text);
            } else if (IsWord("POPUP")) {
                Next();
                const std::string text = Text("pop-up menu text");
                b.U16(MenuFlags() | Constant("MF_POPUP"));
                b.Sz(text);
                Begin("of the pop-up menu");
                MenuLevel(b);
            } else {
                throw Error(Peek(), "MENUITEM, POPUP or END expected");
            }
        }
        if (last == std::string::npos) throw Error(m_tokens[m_pos - 1], "a menu level without items");
        const long long end = Constant("MF_END");
        b.bytes[last] = static_cast<char>(b.bytes[last] | (end & 0xFF));
        b.bytes[last + 1] = static_cast<char>(b.bytes[last + 1] | ((end >> 8) & 0xFF));
    }
    long long MenuFlags()
    {
        static const std::pair<const char*, const char*> kFlags[] = {
            {"CHECKED", "MF_CHECKED"},           {"GRAYED", "MF_GRAYED"},       {"INACTIVE", "MF_DISABLED"},
            {"MENUBARBREAK", "MF_MENUBARBREAK"}, {"MENUBREAK", "MF_MENUBREAK"}, {"HELP", "MF_HELP"},
        };
        long long flags = 0;
        for (;;) {
            const bool comma = Accept(",");
            const char* flag = nullptr;
            for (const auto& f : kFlags)
                if (IsWord(f.first)) flag = f.second;
            if (!flag) {
                if (comma) throw Error(Peek(), "menu item option (CHECKED, GRAYED, INACTIVE, ...) expected");
                return flags;
            }
            Next();
            flags |= Constant(flag);
        }
    }

    // id ACCELERATORS BEGIN key, command [, options] ... END
    void Accelerators(long long id, const Token& where)
    {
        SkipMemoryOptions();
        Begin("of the accelerator table");
        struct Entry
        {
            long long flags, key, command;
        };
        std::vector<Entry> entries;
        while (!End("of the accelerator table")) {
            const Token at = Peek();
            std::string text;
            long long key = 0;
            const bool isText = at.kind == Token::kString;
            if (isText)
                text = Text("key");
            else
                key = Value("key (a text or a virtual-key code)");
            const long long command = NextValue("command id");
            long long flags = 0;
            while (Accept(",")) {
                static const std::pair<const char*, const char*> kOptions[] = {
                    {"VIRTKEY", "FVIRTKEY"}, {"NOINVERT", "FNOINVERT"}, {"SHIFT", "FSHIFT"},
                    {"CONTROL", "FCONTROL"}, {"ALT", "FALT"},           {"ASCII", nullptr},
                };
                const char* option = "";
                for (const auto& o : kOptions)
                    if (IsWord(o.first)) option = o.second;
                if (option && !*option)
                    throw Error(
                        Peek(),
                        "accelerator option (VIRTKEY, ASCII, SHIFT, CONTROL, ALT, NOINVERT) expected");
                Next();
                if (option) flags |= Constant(option);
            }
            const bool virtualKey = flags & Constant("FVIRTKEY");
            if (isText) {
                const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
                if (text.size() == 2 && text[0] == '^' && !virtualKey)
                    key = upper(static_cast<unsigned char>(text[1])) & 0x1F;  // "^C": Ctrl+C as a character
                else if (text.size() == 1)
                    key = virtualKey ? upper(static_cast<unsigned char>(text[0]))
                                     : static_cast<unsigned char>(text[0]);
                else
                    throw Error(at, "one character (or ^ and a letter) expected as the key");
            }
            if (!virtualKey && (flags & (Constant("FSHIFT") | Constant("FCONTROL"))))
                throw Error(at, "SHIFT and CONTROL need VIRTKEY");
            if (key < 0 || key > 65535 || command < 0 || command > 65535)
                throw Error(at, "key or command out of range");
            entries.push_back({flags, key, command});
        }
        Blob b;
        for (size_t i = 0; i < entries.size(); ++i) {
            b.U16(entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
            b.U16(entries[i].key);
            b.U16(entries[i].command);
            b.U16(0);
        }
        Add("RT_ACCELERATOR", id, b.bytes, where);
    }

    // id TOOLBAR cx, cy BEGIN BUTTON id | SEPARATOR ... END
    void Toolbar(long long id, const Token& where)
    {
        SkipMemoryOptions();
        const long long cx = Value("button width");
        const long long cy = NextValue("button height");
        Begin("of the toolbar");
        std::vector<long long> buttons;
        while (!End("of the toolbar")) {
            if (IsWord("SEPARATOR")) {
                Next();
                buttons.push_back(0);
            } else if (IsWord("BUTTON")) {
                Next();
                const Token at = Peek();
                buttons.push_back(Value("command id"));
                if (buttons.back() <= 0 || buttons.back() > 65535) throw Error(at, "command id out of range");
            } else {
                throw Error(Peek(), "BUTTON, SEPARATOR or END expected");
            }
        }
        Blob b;
        b.U16(1);
        b.U16(cx);
        b.U16(cy);
        b.U16(static_cast<long long>(buttons.size()));
        for (long long v : buttons) b.U16(v);
        Add("RT_TOOLBAR", id, b.bytes, where);
    }

    // id BITMAP|CURSOR|ICON "file": the file beside the script, whole.
    std::string PictureFile(const std::string& kind)
    {
        SkipMemoryOptions();
        const Token at = Peek();
        std::string name = Text(kind + " file name in quotes");
        for (char& c : name)
            if (c == '\\') c = '/';
        const std::string path = name.size() && name[0] == '/' ? name : FolderOf(at.file) + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Error(at, "cannot read " + kind + " file " + name);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        auto u16 = [&](size_t i) {
            return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        };
        bool ok;
        if (kind == "bitmap")
            ok = bytes.compare(0, 2, "BM") == 0 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
        else
            ok = bytes.size() >= 6 + 16 && u16(0) == 0 && u16(2) == (kind == "cursor" ? 2 : 1) && u16(4) > 0;
        if (!ok) throw Error(at, name + " is not a " + (kind == "bitmap" ? "BMP or PNG" : kind) + " file");
        return bytes;
    }
    void Bitmap(long long id, const Token& where) { Add("RT_BITMAP", id, PictureFile("bitmap"), where); }
    void Cursor(long long id, const Token& where) { Add("RT_CURSOR", id, PictureFile("cursor"), where); }
    void Icon(long long id, const Token& where) { Add("RT_ICON", id, PictureFile("icon"), where); }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    std::map<std::string, long long>& m_symbols;
    std::vector<Resource> m_out;
};

std::string CLiteral(const std::string& bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += static_cast<char>(c);
        } else {
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        }
    }
    return out + "\"";
}

std::string Generate(const std::string& script, const std::vector<Resource>& resources)
{
    std::string out;
    out += "// Generated by tools/rc from " + script + "; do not edit.\n";
    out += "#include \"platform/base/Resources.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i)
        out += "const char kData" + std::to_string(i) + "[] = " + CLiteral(resources[i].bytes) + ";\n";
    out += "\nconst RESOURCE_ENTRY kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i)
        out += "    {" + resources[i].type + ", " + std::to_string(resources[i].id) + "u, kData" +
               std::to_string(i) + ", " + std::to_string(resources[i].bytes.size()) + "},\n";
    if (resources.empty()) out += "    {0, 0u, nullptr, 0},\n";
    out += "};\n\nconst CResourceTableRegistrar kRegistrar(kEntries, " +
           std::string(resources.empty() ? "0" : "sizeof kEntries / sizeof kEntries[0]") +
           ");\n\n}  // namespace\n";
    return out;
}

}  // namespace

// Reads the constants "constexpr TYPE NAME = expression;" of one of the program's headers, so
// that the script's style names and the readers' flags have the numbers the program uses.
// Definitions whose expression is not one of the script's (a cast, a call) are left out.
void ReadSymbolHeader(const std::string& path, std::map<std::string, long long>& symbols)
{
    Lexer lexer(symbols, true);
    lexer.ReadFile(path);
    const std::vector<Token>& t = lexer.tokens;
    auto is = [&](size_t i, const char* punct) { return t[i].kind == Token::kPunct && t[i].text == punct; };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::kName || t[i].text != "constexpr") continue;
        size_t j = i + 1;
        while (j < t.size() && t[j].kind == Token::kName) ++j;
        if (j >= t.size() || j < i + 3 || !is(j, "=")) continue;  // constexpr TYPE NAME =
        size_t k = j + 1;
        while (k < t.size() && !is(k, ";")) ++k;
        long long value;
        if (Parser({t.begin() + static_cast<long>(j) + 1, t.begin() + static_cast<long>(k)}, symbols)
                .TryEvaluate(&value))
            symbols[t[j - 1].text] = value;
        i = k;
    }
}

int main(int argc, char** argv)
{
    std::vector<std::string> headers, files;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--symbols" && i + 1 < argc)
            headers.push_back(argv[++i]);
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2) {
        std::fputs("usage: rc [--symbols header.h]... <script.rc> <output.cpp>\n", stderr);
        return 2;
    }
    try {
        std::map<std::string, long long> symbols;
        for (const std::string& h : headers) ReadSymbolHeader(h, symbols);
        Lexer lexer(symbols);
        lexer.ReadFile(files[0]);
        Parser parser(std::move(lexer.tokens), symbols);
        std::vector<Resource> resources = parser.Parse();
        std::string script = files[0];
        std::string text = Generate(script.substr(FolderOf(script).size()), resources);
        std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error(files[1] + ": cannot be written");
    } catch (const std::exception& e) {
        std::fputs((std::string("rc: ") + e.what() + "\n").c_str(), stderr);
        return 1;
    }
    return 0;
}
