/*
 * Emulates the per-user part of the Windows registry in one profile file: a key is a section named
 * by its full path, a value is a key line in it. A handle stands for a root and a path, not an
 * open file, so reads load the file afresh and changes go through CProfileFile::Update. Values are
 * stored as text that DecodeValue turns back into type and bytes. The registry functions and
 * CRegistryStore use the same file, chosen by the store's maker and program names, so set those
 * before the first access.
 */
#include "platform/base/Registry.h"

#include "platform/base/ProfileFile.h"
#include "platform/base/System.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Resolve takes the four values from here to kRootBase + 3 as the roots, which need no entry in
// g_keys.
constexpr std::uintptr_t kRootBase = 0x80000000u;

struct OpenKey
{
    // Only this root has storage: under the others no subkey can be opened, created or written.
    bool currentUser = false;
    std::string path;  // below the root, parts joined by '\'
};

// Guards g_keys and g_nextKey. Resolve copies the entry out under it, so a close on another thread
// cannot pull the path away in the middle of a call.
std::mutex g_keysMutex;
std::map<std::uintptr_t, OpenKey> g_keys;
// Starts at 1 because a null handle is what a failed open leaves behind. Numbers are not given out
// again after a close, so a stale handle fails instead of reaching another key.
std::uintptr_t g_nextKey = 1;

bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && CProfileFile::NamesEqual(s.substr(0, prefix.size()), prefix);
}

// Splits both paths at the backslashes and joins the parts that are not empty, so doubled, leading
// and trailing separators vanish: "Software\\" and "\Maker" give "Software\Maker". Section names
// are compared as whole strings, so each key needs this one spelling.
std::string JoinPath(const std::string& base, LPCTSTR subKey)
{
    std::vector<std::string> parts;
    auto add = [&](const std::string& s) {
        size_t pos = 0;
        while (pos <= s.size()) {
            size_t bs = s.find('\\', pos);
            std::string part = s.substr(pos, bs == std::string::npos ? std::string::npos : bs - pos);
            if (!part.empty()) parts.push_back(part);
            if (bs == std::string::npos) break;
            pos = bs + 1;
        }
    };
    add(base);
    if (subKey) add(subKey);
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += '\\';
        out += p;
    }
    return out;
}

// The key a handle stands for; false for a handle that is not open.
bool Resolve(HKEY key, OpenKey& out)
{
    auto v = reinterpret_cast<std::uintptr_t>(key);
    if (v >= kRootBase && v <= kRootBase + 3) {
        // HKEY_CURRENT_USER is the second root, 0x80000001.
        out.currentUser = v == kRootBase + 1;
        out.path.clear();
        return true;
    }
    std::lock_guard<std::mutex> guard(g_keysMutex);
    auto it = g_keys.find(v);
    if (it == g_keys.end()) return false;
    out = it->second;
    return true;
}

HKEY NewHandle(const OpenKey& key)
{
    std::lock_guard<std::mutex> guard(g_keysMutex);
    std::uintptr_t v = g_nextKey++;
    g_keys[v] = key;
    return reinterpret_cast<HKEY>(v);
}

// A key needs no section of its own: the section "Software\Maker\Prog" also makes "Software\Maker"
// exist. The added backslash keeps "Software\Mak" from matching it.
bool KeyExists(const CProfileFile& file, const std::string& path)
{
    if (path.empty()) return true;
    for (const std::string& name : file.GetSectionNames())
        if (CProfileFile::NamesEqual(name, path) || StartsWithNoCase(name, path + "\\")) return true;
    return false;
}

bool HasSubKeys(const CProfileFile& file, const std::string& path)
{
    for (const std::string& name : file.GetSectionNames())
        if (StartsWithNoCase(name, path + "\\")) return true;
    return false;
}

// A null or empty name means the key's default value, which is stored under "@".
std::string ValueKey(LPCTSTR valueName)
{
    return valueName && *valueName ? valueName : "@";
}

std::string WithoutLineBreaks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// A stored value as its type and bytes (strings without their zero).
struct Value
{
    DWORD type = REG_SZ;
    std::string bytes;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    // Setting this bit turns 'A' to 'F' into lower case; the digits were dealt with before.
    c = static_cast<char>(c | 0x20);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The prefix decides the type, and text without a known prefix is a string. It must get the value
// with its quotes still on: "dword:5" in quotes is a string, without them the number 5.
Value DecodeValue(const std::string& raw)
{
    Value v;
    if (StartsWithNoCase(raw, "dword:")) {
        DWORD n = 0;
        // Stops at the first character that is no hex digit: "dword:1a" gives 1 * 16 + 10 = 26,
        // and "dword:" alone gives 0.
        for (size_t i = 6; i < raw.size() && HexDigit(raw[i]) >= 0; ++i) n = n * 16 + HexDigit(raw[i]);
        v.type = REG_DWORD;
        v.bytes.assign(reinterpret_cast<const char*>(&n), sizeof n);
    } else if (StartsWithNoCase(raw, "hex:")) {
        v.type = REG_BINARY;
        // Takes digits in pairs and skips commas and blanks, so "hex:01,ff" gives the two bytes 1
        // and 255. A single digit left at the end is dropped, and a broken pair ends the value
        // with the bytes read so far.
        for (size_t i = 4; i + 1 < raw.size();) {
            if (raw[i] == ',' || raw[i] == ' ') {
                ++i;
                continue;
            }
            int hi = HexDigit(raw[i]), lo = HexDigit(raw[i + 1]);
            if (hi < 0 || lo < 0) break;
            v.bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    } else if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        v.bytes = raw.substr(1, raw.size() - 2);
    } else {
        v.bytes = raw;
    }
    return v;
}

// The counterpart of the string case in DecodeValue, which takes off exactly the one pair of
// quotes added here.
std::string EncodeString(const std::string& text)
{
    // Must come before the tests below: a line break ahead of "hex:" would otherwise hide the
    // prefix that the stored text ends up starting with.
    std::string t = WithoutLineBreaks(text);
    // Quotes are added only where reading would change the text: blanks at the ends would be
    // trimmed, a leading quote could be taken for an enclosing one, and a type prefix would turn
    // the string into a number or bytes.
    bool quote = !t.empty() && (t.front() == ' ' || t.front() == '\t' || t.back() == ' ' ||
                                t.back() == '\t' || t.front() == '"' || t.front() == '\'' ||
                                StartsWithNoCase(t, "dword:") || StartsWithNoCase(t, "hex:"));
    return quote ? "\"" + t + "\"" : t;
}

std::string EncodeDword(DWORD n)
{
    char buf[16];
    static const char digits[] = "0123456789abcdef";
    // Fills the eight digits from the right, lowest four bits first: 26 becomes "dword:0000001a".
    for (int i = 7; i >= 0; --i) {
        buf[i] = digits[n & 15];
        n >>= 4;
    }
    return "dword:" + std::string(buf, 8);
}

std::string EncodeBinary(const BYTE* data, DWORD size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "hex:";
    for (DWORD i = 0; i < size; ++i) {
        if (i) out += ',';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::string StoreFile()
{
    // Asked for on each call, so open handles follow a later change of the store's names to the
    // new file.
    return AfxGetProfileStore().GetFileName();
}

// Creates the folder of the store's file, with its parents.
bool MakeFolders(const std::string& file)
{
    size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string folder = file.substr(0, slash);
    // Makes each parent in turn, shortest first, starting after the leading slash: for
    // "/a/b/c.ini" it makes "/a", then "/a/b". A folder that exists already is no error.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/') {
            std::string part = folder.substr(0, pos);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                platform::SetLastErrorFromErrno(errno, part.c_str());
                return false;
            }
        }
    }
    return true;
}

// Passes false to keep the quotes, which DecodeValue needs to tell a string from a typed value.
std::optional<std::string> ReadRaw(const std::string& section, const std::string& key)
{
    CProfileFile file;
    file.Load(StoreFile());
    return file.GetValue(section, key, false);
}

}  // namespace

// Opening a root with a null or empty subkey succeeds without reading the file, and still gives a
// new handle that has to be closed.
LSTATUS RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey base;
    if (!Resolve(key, base)) return ERROR_INVALID_HANDLE;
    OpenKey k{base.currentUser, JoinPath(base.path, subKey)};
    if (!k.path.empty()) {
        if (!k.currentUser) return ERROR_FILE_NOT_FOUND;
        CProfileFile file;
        file.Load(StoreFile());
        if (!KeyExists(file, k.path)) return ERROR_FILE_NOT_FOUND;
    }
    *result = NewHandle(k);
    return ERROR_SUCCESS;
}

// Like RegOpenKeyEx, but adds an empty section for a missing key. A key that exists only through
// its subkeys counts as existing and gets no section.
LSTATUS RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM, void*, PHKEY result,
                       DWORD* disposition)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    OpenKey base;
    if (!Resolve(key, base)) return ERROR_INVALID_HANDLE;
    OpenKey k{base.currentUser, JoinPath(base.path, subKey)};
    if (!k.path.empty()) {
        if (!k.currentUser) return ERROR_ACCESS_DENIED;
        const std::string name = StoreFile();
        CProfileFile file;
        file.Load(name);
        if (KeyExists(file, k.path)) {
            if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        } else {
            // The folder must be there first, since Update puts its temporary file beside the
            // target.
            if (!MakeFolders(name)) return static_cast<LSTATUS>(GetLastError());
            if (!CProfileFile::Update(name, [&](CProfileFile& f) {
                    f.AddSection(k.path);
                    return true;
                }))
                return static_cast<LSTATUS>(GetLastError());
            if (disposition) *disposition = REG_CREATED_NEW_KEY;
        }
    } else if (disposition) {
        *disposition = REG_OPENED_EXISTING_KEY;
    }
    *result = NewHandle(k);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    auto v = reinterpret_cast<std::uintptr_t>(key);
    // Roots have no entry in g_keys, so closing one succeeds and changes nothing.
    if (v >= kRootBase && v <= kRootBase + 3) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(g_keysMutex);
    return g_keys.erase(v) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// Without data it reports only type and size, so a caller can ask for the size, allocate and call
// again. The type is also set when the buffer is too small.
LSTATUS RegQueryValueEx(HKEY key, LPCTSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* cbData)
{
    OpenKey k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!k.currentUser || k.path.empty()) return ERROR_FILE_NOT_FOUND;
    auto raw = ReadRaw(k.path, ValueKey(valueName));
    if (!raw) return ERROR_FILE_NOT_FOUND;
    Value v = DecodeValue(*raw);
    // A string counts its closing zero, which is not stored: "abc" needs 4 bytes, while a DWORD
    // needs 4 and binary data its own length.
    DWORD needed = static_cast<DWORD>(v.bytes.size()) + (v.type == REG_SZ ? 1 : 0);
    if (type) *type = v.type;
    if (!data) {
        if (cbData) *cbData = needed;
        return ERROR_SUCCESS;
    }
    if (!cbData) return ERROR_INVALID_PARAMETER;
    if (*cbData < needed) {
        *cbData = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.bytes.data(), v.bytes.size());
    if (v.type == REG_SZ) data[v.bytes.size()] = 0;
    *cbData = needed;
    return ERROR_SUCCESS;
}

// Turns the data into its stored text before the file is touched, so a bad type or size leaves the
// file as it was.
LSTATUS RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD cbData)
{
    OpenKey k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!k.currentUser || k.path.empty()) return ERROR_ACCESS_DENIED;
    std::string stored;
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            std::string text;
            // The text ends at the first zero byte or at cbData, so the caller's string need not
            // be terminated. Both string types are stored alike and read back as REG_SZ.
            if (data)
                text.assign(reinterpret_cast<const char*>(data),
                            strnlen(reinterpret_cast<const char*>(data), cbData));
            stored = EncodeString(text);
            break;
        }
        case REG_DWORD: {
            if (!data || cbData < sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
            DWORD n;
            // Copied bytewise because data need not be aligned for a DWORD.
            std::memcpy(&n, data, sizeof n);
            stored = EncodeDword(n);
            break;
        }
        case REG_BINARY:
            // Null data stores a bare "hex:", which reads back as binary of length zero.
            stored = EncodeBinary(data, data ? cbData : 0);
            break;
        default:
            return ERROR_INVALID_PARAMETER;
    }
    const std::string name = StoreFile();
    if (!MakeFolders(name)) return static_cast<LSTATUS>(GetLastError());
    const std::string valueKey = ValueKey(valueName);
    if (!CProfileFile::Update(name, [&](CProfileFile& f) {
            f.SetValue(k.path, valueKey, stored);
            return true;
        }))
        return static_cast<LSTATUS>(GetLastError());
    return ERROR_SUCCESS;
}

// The checks run inside Update, on the same snapshot that is then edited. A refusal answers false,
// so nothing is written, and carries its reason out in result; a failure of the file itself comes
// back through ok.
LSTATUS RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    OpenKey base;
    if (!Resolve(key, base)) return ERROR_INVALID_HANDLE;
    std::string path = JoinPath(base.path, subKey);
    if (path.empty()) return ERROR_ACCESS_DENIED;
    if (!base.currentUser) return ERROR_FILE_NOT_FOUND;
    LSTATUS result = ERROR_SUCCESS;
    BOOL ok = CProfileFile::Update(StoreFile(), [&](CProfileFile& f) {
        if (!KeyExists(f, path)) {
            result = ERROR_FILE_NOT_FOUND;
            return false;
        }
        // A key with subkeys is refused, as in Windows. This also catches a key that exists only
        // through its subkeys, so past this point a section of this very name exists.
        if (HasSubKeys(f, path)) {
            result = ERROR_ACCESS_DENIED;
            return false;
        }
        // Repeated because a file may hold the same section more than once, and one left over
        // would keep the key alive.
        while (f.RemoveSection(path)) {
        }
        return true;
    });
    if (!ok) return static_cast<LSTATUS>(GetLastError());
    return result;
}

LSTATUS RegDeleteValue(HKEY key, LPCTSTR valueName)
{
    OpenKey k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!k.currentUser || k.path.empty()) return ERROR_FILE_NOT_FOUND;
    LSTATUS result = ERROR_SUCCESS;
    const std::string valueKey = ValueKey(valueName);
    BOOL ok = CProfileFile::Update(StoreFile(), [&](CProfileFile& f) {
        if (!f.RemoveKey(k.path, valueKey)) {
            result = ERROR_FILE_NOT_FOUND;
            return false;
        }
        return true;
    });
    if (!ok) return static_cast<LSTATUS>(GetLastError());
    return result;
}

// ---------------------------------------------------------------------------------------------

void CRegistryStore::SetRegistryKey(LPCTSTR maker)
{
    m_maker = maker ? maker : "";
}
void CRegistryStore::SetProfileName(LPCTSTR program)
{
    m_program = program ? program : "";
}
void CRegistryStore::SetAppName(LPCTSTR appName)
{
    m_appName = appName ? appName : "";
}
std::string CRegistryStore::GetRegistryKey() const
{
    return m_maker;
}

// Falls back to GetAppName, which looks at m_program itself and does not call back here.
std::string CRegistryStore::GetProfileName() const
{
    if (!m_program.empty()) return m_program;
    return GetAppName();
}

// The name set by SetAppName wins, then the program name, then the file name of the running
// program without its folder.
std::string CRegistryStore::GetAppName() const
{
    if (!m_appName.empty()) return m_appName;
    if (!m_program.empty()) return m_program;
    // As the class library: the name of the program's file.
    char path[MAX_PATH + 1];
    DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    std::string name = n ? std::string(path, n) : std::string("program");
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return name;
}

// With maker "Maker", program "Prog" and HOME "/home/u" the result is
// "/home/u/.config/Maker/Prog.ini"; without a maker that folder level drops out. The names are
// held in cp1252 and turned into UTF-8 for the file system.
std::string CRegistryStore::GetFileName() const
{
    std::string config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute path is accepted; a relative one would make the file depend on the current
    // folder.
    if (xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // Without HOME the folder comes from the user database, and "/tmp" is the last resort.
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        config = std::string(home) + "/.config";
    }
    while (config.size() > 1 && config.back() == '/') config.pop_back();
    std::string file = config + "/";
    if (!m_maker.empty()) file += codepage::Cp1252ToUtf8(m_maker) + "/";
    return file + codepage::Cp1252ToUtf8(GetProfileName()) + ".ini";
}

// With a maker, section "Window" becomes "Software\Maker\Prog\Window", the path at which the
// registry functions find the same values. Without one the section name is used as it stands, as
// in a plain ini file.
std::string CRegistryStore::GetSectionKeyPath(LPCTSTR section) const
{
    std::string s = section ? section : "";
    if (m_maker.empty()) return s;
    return JoinPath("Software\\" + m_maker + "\\" + GetProfileName(), s.c_str());
}

std::string CRegistryStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const
{
    std::string def = defaultValue ? defaultValue : "";
    if (!section || !entry) return def;
    CProfileFile file;
    file.Load(GetFileName());
    auto raw = file.GetValue(GetSectionKeyPath(section), entry, false);
    if (!raw) return def;
    Value v = DecodeValue(*raw);
    // A number or binary value is not turned into text; the caller gets the default.
    return v.type == REG_SZ ? v.bytes : def;
}

// Takes a dword value as it is, or a string that starts with a decimal number. Text after the
// digits is ignored, so "12px" gives 12, while "px" gives the default.
UINT CRegistryStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const
{
    if (!section || !entry) return static_cast<UINT>(defaultValue);
    CProfileFile file;
    file.Load(GetFileName());
    auto raw = file.GetValue(GetSectionKeyPath(section), entry, false);
    if (!raw) return static_cast<UINT>(defaultValue);
    Value v = DecodeValue(*raw);
    if (v.type == REG_DWORD) {
        DWORD n;
        std::memcpy(&n, v.bytes.data(), sizeof n);
        return n;
    }
    // A number written by hand as text.
    const std::string& s = v.bytes;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (v.type != REG_SZ || i >= s.size() || s[i] < '0' || s[i] > '9') return static_cast<UINT>(defaultValue);
    long long n = 0;
    // Cut to 32 bits at each step, so a long row of digits wraps instead of overflowing n:
    // "4294967297" gives 1.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = (n * 10 + (s[i] - '0')) & 0xFFFFFFFFLL;
    // A negative number comes back as its 32-bit pattern: "-5" gives 4294967291, which is -5 again
    // once converted to int.
    return static_cast<UINT>(negative ? -n : n);
}

// A null entry removes the whole section and a null value removes the one entry. Both answer false
// to Update when there was nothing to remove, which spares the rewrite.
BOOL CRegistryStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (!section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = GetFileName();
    const std::string path = GetSectionKeyPath(section);
    if (!entry) {
        return CProfileFile::Update(name, [&](CProfileFile& f) {
            bool any = false;
            while (f.RemoveSection(path)) any = true;
            return any;
        });
    }
    if (!value) {
        return CProfileFile::Update(name, [&](CProfileFile& f) { return f.RemoveKey(path, entry) != FALSE; });
    }
    if (!MakeFolders(name)) return FALSE;
    const std::string stored = EncodeString(value);
    return CProfileFile::Update(name, [&](CProfileFile& f) {
        f.SetValue(path, entry, stored);
        return true;
    });
}

// Negative numbers keep their bit pattern: -1 is stored as "dword:ffffffff", and GetProfileInt
// returns the same 32 bits.
BOOL CRegistryStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    if (!section || !entry) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = GetFileName();
    if (!MakeFolders(name)) return FALSE;
    const std::string path = GetSectionKeyPath(section);
    const std::string stored = EncodeDword(static_cast<DWORD>(value));
    return CProfileFile::Update(name, [&](CProfileFile& f) {
        f.SetValue(path, entry, stored);
        return true;
    });
}

// Made on first use and shared by the whole process, which is how the registry functions and the
// profile calls arrive at the same file.
CRegistryStore& AfxGetProfileStore()
{
    static CRegistryStore store;
    return store;
}

LPCTSTR AfxGetAppName()
{
    // Static so that the returned pointer outlives the call; the next call assigns the string
    // anew, so a caller that keeps the name must copy it.
    static std::string name;
    name = AfxGetProfileStore().GetAppName();
    return name.c_str();
}
