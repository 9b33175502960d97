// The resource compiler: reads the program's resource script (a subset of the Windows
// resource-script language, see docs/resources.md) and writes a C++ source that registers the
// resources with the platform layer's resource registry (platform/base/Resources.h).
//
//   rc <script.rc> <output.cpp>
//
// The script is UTF-8; texts are written out as Windows-1252 bytes, and a character that
// Windows-1252 cannot hold is an error. Each resource type has a handler in kHandlers; a type
// without one is an error, so nothing in the script is silently left out.
#include "platform/base/codepage.h"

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
    explicit Lexer(std::map<std::string, long long>& symbols) : m_symbols(symbols) {}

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
                t.text = ReadString(s, i, line, at);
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
                if (!end || *end) throw at("bad number " + digits);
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
                auto handler = kTypeHandlers.find(Upper(typeToken.text));
                if (handler == kTypeHandlers.end())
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
    // its resource (type RT_..., the bytes its reader in the program expects) to m_out. DIALOGEX,
    // MENU, ACCELERATORS, TOOLBAR, BITMAP, CURSOR and ICON come here as they are needed.
    using TypeHandler = void (Parser::*)(long long id, const Token& where);
    static inline const std::map<std::string, TypeHandler> kTypeHandlers = {};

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

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: rc <script.rc> <output.cpp>\n", stderr);
        return 2;
    }
    try {
        std::map<std::string, long long> symbols;
        Lexer lexer(symbols);
        lexer.ReadFile(argv[1]);
        Parser parser(std::move(lexer.tokens), symbols);
        std::vector<Resource> resources = parser.Parse();
        std::string script = argv[1];
        std::string text = Generate(script.substr(FolderOf(script).size()), resources);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    } catch (const std::exception& e) {
        std::fputs((std::string("rc: ") + e.what() + "\n").c_str(), stderr);
        return 1;
    }
    return 0;
}
