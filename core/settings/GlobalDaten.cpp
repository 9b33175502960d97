#include "core/settings/GlobalDaten.h"

#include "core/files/Folders.h"

#include <sodium.h>

#include <cstring>
#include <string>

namespace {

constexpr int kBufferSize = 8096;

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The 36 letters and digits in the scramble's own order.
const std::string& ScrambleAlphabet()
{
    static const std::string alphabet = [] {
        const char natural[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string a(36, ' ');
        for (int k = 0; k < 36; ++k) a[k] = natural[(k * 7 + 3) % 36];
        return a;
    }();
    return alphabet;
}

CString Lower(LPCTSTR text)
{
    CString s(text);
    s.MakeLower();
    return s;
}

bool IsPasswordHash(const CString& stored)
{
    return std::strncmp(stored, crypto_pwhash_argon2id_STRPREFIX,
                        std::strlen(crypto_pwhash_argon2id_STRPREFIX)) == 0;
}

// Reads "<key>=<number>" at text and moves past it; false when the key or the number is missing
// or the number has more digits than a setting of ours can have.
bool ReadParameter(const char*& text, const char* key, unsigned long long& value)
{
    const size_t length = std::strlen(key);
    if (std::strncmp(text, key, length) != 0 || text[length] != '=') return false;
    text += length + 1;
    value = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text, ++digits) {
        if (digits == 12) return false;
        value = value * 10 + static_cast<unsigned long long>(*text - '0');
    }
    return digits > 0;
}

// The parameters of a stored hash are at most those SetStartPassword writes: the check runs
// on a file every station can write, and a larger cost would stall every start.
bool HashParametersAllowed(const CString& stored)
{
    const char* p = stored.GetString() + std::strlen(crypto_pwhash_argon2id_STRPREFIX);
    unsigned long long version = 0, memoryKiB = 0, passes = 0, lanes = 0;
    if (!ReadParameter(p, "v", version) || *p++ != '$' || !ReadParameter(p, "m", memoryKiB) || *p++ != ',' ||
        !ReadParameter(p, "t", passes) || *p++ != ',' || !ReadParameter(p, "p", lanes) || *p != '$')
        return false;
    return version == 19 && memoryKiB >= 8 && memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           passes >= 1 && passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE && lanes == 1;
}

}  // namespace

CString ScrambleText(LPCTSTR text, int direction)
{
    const std::string& alphabet = ScrambleAlphabet();
    CString s = Lower(text);
    CString out;
    for (int i = 0; i < s.GetLength(); ++i) {
        char c = s[i];
        if (direction == 1) {
            int index = c >= 'a' && c <= 'z' ? c - 'a' : c >= '0' && c <= '9' ? 26 + (c - '0') : -1;
            out += index < 0 ? c : alphabet[(index + i) % 36];
        } else {
            size_t k = alphabet.find(c);
            if (c == 0 || k == std::string::npos) {
                out += c;
                continue;
            }
            int j = ((static_cast<int>(k) - i) % 36 + 36) % 36;
            out += j < 26 ? static_cast<char>('a' + j) : static_cast<char>('0' + (j - 26));
        }
    }
    return out;
}

CGlobalDaten::CGlobalDaten() : m_bAbsolutePath(FALSE), m_strFileName("data.ini"), m_strSection("GLOBAL") {}

CGlobalDaten::~CGlobalDaten() = default;

CString CGlobalDaten::GetFileName()
{
    if (m_bAbsolutePath) return m_strFileName;
    return GetDataFilePath(m_strFileName);
}

CString CGlobalDaten::GetString(LPCTSTR key, LPCTSTR defaultValue)
{
    CString value;
    LPTSTR buffer = value.GetBuffer(kBufferSize);
    GetPrivateProfileString(m_strSection, key, defaultValue, buffer, kBufferSize, GetFileName());
    value.ReleaseBuffer();
    return value;
}

void CGlobalDaten::SetString(LPCTSTR key, LPCTSTR value)
{
    WritePrivateProfileString(m_strSection, key, value ? value : "", GetFileName());
}

int CGlobalDaten::GetInt(LPCTSTR key, int defaultValue)
{
    CString text = GetString(key, "");
    return text.IsEmpty() ? defaultValue : AnsiToInt(text);
}

void CGlobalDaten::SetInt(LPCTSTR key, int value)
{
    CString text;
    text.Format("%d", value);
    SetString(key, text);
}

double CGlobalDaten::GetDouble(LPCTSTR key, double defaultValue)
{
    CString text = GetString(key, "");
    return text.IsEmpty() ? defaultValue : AnsiToDouble(text);
}

void CGlobalDaten::SetDouble(LPCTSTR key, double value)
{
    CString text;
    text.Format("%.2lf", value);
    SetString(key, text);
}

ULONG CGlobalDaten::GetULong(LPCTSTR key, ULONG defaultValue)
{
    CString text = GetString(key, "");
    return text.IsEmpty() ? defaultValue : static_cast<ULONG>(AnsiStrToLong(text, nullptr, 10));
}

void CGlobalDaten::SetULong(LPCTSTR key, ULONG value)
{
    CString text;
    text.Format("%lu", value);
    SetString(key, text);
}

CString CGlobalDaten::GetScrambledString(LPCTSTR key, LPCTSTR defaultValue)
{
    CString text = GetString(key, defaultValue);
    if (text.Compare(defaultValue ? defaultValue : "") != 0) return ScrambleText(text, 0);
    return text;
}

void CGlobalDaten::SetScrambledString(LPCTSTR key, LPCTSTR text)
{
    SetString(key, ScrambleText(text, 1));
}

void CGlobalDaten::GetBitArray(LPCTSTR key, int* values, int count, BOOL defaultOn)
{
    if (!values || count <= 0) return;
    const int bytes = (count + 7) / 8;
    CString text = GetString(key, "");
    int pos = 0;
    std::string packed(static_cast<size_t>(bytes), static_cast<char>(defaultOn ? 255 : 0));
    for (int b = 0; b < bytes; ++b) {
        CString token = text.Tokenize(",", pos);
        if (token.IsEmpty()) break;
        packed[b] = static_cast<char>(AnsiToInt(token));
    }
    for (int i = 0; i < count; ++i) values[i] = (static_cast<unsigned char>(packed[i / 8]) >> (i % 8)) & 1;
}

void CGlobalDaten::SetBitArray(LPCTSTR key, const int* values, int count)
{
    if (!values || count <= 0) return;
    std::string packed(static_cast<size_t>((count + 7) / 8), '\0');
    for (int i = 0; i < count; ++i)
        if (values[i]) packed[i / 8] = static_cast<char>(packed[i / 8] | (1 << (i % 8)));
    CString text;
    for (size_t b = 0; b < packed.size(); ++b) {
        if (b) text += ',';
        CString n;
        n.Format("%d", static_cast<unsigned char>(packed[b]));
        text += n;
    }
    SetString(key, text);
}

BOOL CGlobalDaten::HasStartPassword()
{
    return !GetString(kStartPasswordKey, "").IsEmpty();
}

BOOL CGlobalDaten::IsStartPasswordDamaged()
{
    const CString stored = GetString(kStartPasswordKey, "");
    return IsPasswordHash(stored) && !HashParametersAllowed(stored);
}

BOOL CGlobalDaten::CheckStartPassword(LPCTSTR text)
{
    CString stored = GetString(kStartPasswordKey, "");
    if (stored.IsEmpty()) return TRUE;
    CString typed = Lower(text);
    if (IsPasswordHash(stored)) {
        if (!HashParametersAllowed(stored) || !SodiumReady()) return FALSE;
        return crypto_pwhash_str_verify(stored, typed, static_cast<unsigned long long>(typed.GetLength())) ==
               0;
    }
    // The older scrambled form: checked once as such, then replaced by a hash.
    if (ScrambleText(stored, 0) != typed) return FALSE;
    SetStartPassword(typed);
    return TRUE;
}

BOOL CGlobalDaten::SetStartPassword(LPCTSTR text)
{
    CString typed = Lower(text);
    if (typed.IsEmpty()) {
        SetString(kStartPasswordKey, "");
        return GetString(kStartPasswordKey, "").IsEmpty();
    }
    if (!SodiumReady()) return FALSE;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, typed, static_cast<unsigned long long>(typed.GetLength()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return FALSE;
    SetString(kStartPasswordKey, hash);
    return GetString(kStartPasswordKey, "") == hash;
}
