/*
 * Reads and edits INI files with the behaviour of the Windows profile calls. A file is split into
 * lines that keep their original text beside the parsed name and value, and lookups walk these
 * lines and take the first match. The reading calls load the file afresh each time. Changes go
 * through CProfileFile::Update, which locks the file, reads it again, lets a callback edit the
 * lines and replaces the file as a whole. Names and values are cp1252 in memory, whereas paths are
 * UTF-8 once ProfilePathFromName has resolved them.
 */
#include "platform/base/ProfileFile.h"

#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// cp1252 lower case of one byte.
unsigned char FoldByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // 0xD7 is the multiplication sign in the middle of the capitals and has no lower case; the
    // range stops before 0xDF, the sharp s, for the same reason.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    // The cp1252 capitals whose small letter is not 32 places further on.
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a])) ++a;
    while (b > a && IsBlank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::string Unquote(const std::string& s)
{
    // Strips one matching pair only; the length test keeps a single quote character from counting
    // as both ends.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// A line break inside a name or value would split the entry when the file is read back: the value
// "1\r\n[X]" would open a section X. It is stored as "1[X]" instead.
std::string WithoutLineBreaks(const char* s)
{
    std::string out;
    for (; *s; ++s)
        if (*s != '\r' && *s != '\n') out += *s;
    return out;
}

bool Exists(const std::string& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case, or an empty text.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    // Both names are compared as cp1252, so that NamesEqual folds letters beyond ASCII too. The
    // name is returned as the folder spells it; among several matches the folder's own order
    // decides.
    std::string want = codepage::Utf8ToCp1252(name);
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (CProfileFile::NamesEqual(codepage::Utf8ToCp1252(entry), want)) {
            found = entry;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Held by Update for its whole run, the callback included, so a callback must not start another
// write to a profile file.
std::mutex g_writeMutex;

// Search steps of this thread over all its profile objects. It is never reset, so a measurement
// takes the difference of two readings.
thread_local unsigned long long t_linesStepped = 0;

// The byte that writers lock lies far behind any content. A lock may cover bytes that do not
// exist, and it binds only programs that lock the same byte.
constexpr off_t kLockOffset = static_cast<off_t>(1) << 62;

void SetErrorFromErrno(int err)
{
    platform::SetLastErrorFromErrno(err);
}

// On failure errno still holds the cause, and data may hold the part read so far.
bool ReadAll(int fd, std::string& data)
{
    data.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        data.append(buf, static_cast<size_t>(n));
    }
}

// Copies a list of NUL-ended names into buffer, the list ended by a second NUL; Windows rules
// for a buffer that is too small (the result is then size - 2).
DWORD CopyList(const std::vector<std::string>& items, LPTSTR buffer, DWORD size)
{
    // The loop keeps two bytes free for the closing zeros. With "ab" and "c", size 10 gives a, b,
    // 0, c, 0, 0 and the result 5, which leaves out the last zero; size 5 gives a, b, 0, 0, 0 and
    // the result 3. An empty list writes one zero and returns 0.
    if (!buffer || size == 0) return 0;
    if (size == 1) {
        buffer[0] = 0;
        return 0;
    }
    DWORD pos = 0;
    for (const std::string& item : items) {
        for (char c : item) {
            if (pos + 2 >= size) {
                buffer[pos] = 0;
                buffer[pos + 1] = 0;
                return size - 2;
            }
            buffer[pos++] = c;
        }
        if (pos + 2 >= size) {
            buffer[pos] = 0;
            buffer[pos + 1] = 0;
            return size - 2;
        }
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return pos;
}

}  // namespace

// Turns a cp1252 name into the UTF-8 path of an existing file, where "Data/APP.INI" may also match
// "data/app.ini" on disk. The exact spelling is tried first, for the whole path and then for each
// component, so a folder is searched only when needed. An empty or null name gives an empty path.
std::string ProfilePathFromName(LPCTSTR fileName)
{
    std::string path = codepage::Cp1252ToUtf8(fileName ? fileName : "");
    if (path.empty() || Exists(path)) return path;
    // Resolve component by component without regard to case.
    std::string done;
    size_t pos = 0;
    if (path[0] == '/') {
        done = "/";
        pos = 1;
    }
    // Before each component, done is either empty (the start of a relative path) or ends in a
    // slash, so it can be joined directly. Repeated slashes give empty parts, which are skipped.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (!part.empty()) {
            std::string candidate = done + part;
            if (!Exists(candidate)) {
                std::string other = FindNoCase(done.empty() ? "." : done, part);
                // Missing: the folders found so far, the rest as given.
                if (other.empty()) return done + path.substr(pos);
                candidate = done + other;
            }
            done = candidate;
            if (slash != std::string::npos) done += '/';
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return done;
}

bool CProfileFile::NamesEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string DecodeProfileText(const std::string& bytes)
{
    // Saved by an editor as UTF-8 with its byte-order mark, or as UTF-16 (with its mark, as
    // editors write it): read as such, else the first section would not be found and the
    // settings would pass for missing. It is written back as cp1252.
    const std::string_view view(bytes);
    using namespace std::string_view_literals;
    // The mark is cut off before the conversion; left in, it would stand in front of the first "["
    // and hide that section.
    if (view.substr(0, 3) == "\xEF\xBB\xBF"sv) return codepage::Utf8ToCp1252(view.substr(3));
    if (view.substr(0, 2) == "\xFF\xFE"sv) return codepage::Utf16BytesToCp1252(view.substr(2), false);
    if (view.substr(0, 2) == "\xFE\xFF"sv) return codepage::Utf16BytesToCp1252(view.substr(2), true);
    return bytes;
}

// Sorts each line into a kind: 1 is a section header, 2 a key with its value; blank lines,
// comments and lines without "=" keep the initial kind. The untouched text stays in the line, so
// ToText can write back what no change has altered. Keys above the first header are kept but not
// found, as each key lookup starts at a header.
void CProfileFile::Parse(const std::string& bytes)
{
    const std::string text = DecodeProfileText(bytes);
    m_lines.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        // A line ends at CR LF, LF or a CR alone (an old editor's line end).
        const size_t nl = text.find_first_of("\r\n", pos);
        const size_t end = nl == std::string::npos ? text.size() : nl;
        Line line;
        line.text = text.substr(pos, end - pos);
        std::string t = Trim(line.text);
        if (!t.empty() && t[0] == '[') {
            line.kind = 1;
            size_t close = t.find(']');
            // "[Main]" has its bracket at index 5, so 4 characters are taken from index 1. Without
            // a closing bracket the rest of the line is the name.
            line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t[0] != ';') {
            // The first "=" separates, so "a=b=c" is the key a with the value "b=c".
            size_t eq = t.find('=');
            if (eq != std::string::npos) {
                line.kind = 2;
                line.name = Trim(t.substr(0, eq));
                line.value = Trim(t.substr(eq + 1));
            }
        }
        m_lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        // CR LF is stepped over as one line end; taken singly, it would add a blank line after
        // each line.
        pos = nl + (text.compare(nl, 2, "\r\n") == 0 ? 2 : 1);
    }
    m_bLastLineUnended = !text.empty() && text.back() != '\n' && text.back() != '\r';
}

// A missing file is a success with no lines and m_bMissing set; FALSE is kept for files that exist
// but cannot be read.
BOOL CProfileFile::Load(const std::string& path)
{
    m_lines.clear();
    m_bMissing = FALSE;
    m_bLastLineUnended = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            m_bMissing = TRUE;
            return TRUE;
        }
        SetErrorFromErrno(errno);
        return FALSE;
    }
    std::string text;
    bool ok = ReadAll(fd, text);
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok) {
        SetErrorFromErrno(err);
        return FALSE;
    }
    Parse(text);
    return TRUE;
}

// Index of the first header with this name, or -1. Later sections of the same name are out of
// reach for the lookups built on it.
int CProfileFile::FindSection(const std::string& section) const
{
    std::string want = Trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i, ++t_linesStepped)
        if (m_lines[i].kind == 1 && NamesEqual(m_lines[i].name, want)) return static_cast<int>(i);
    return -1;
}

// One past the section's last line: the index of the next header, or the number of lines.
int CProfileFile::SectionEnd(int header) const
{
    size_t i = static_cast<size_t>(header) + 1;
    for (; i < m_lines.size() && m_lines[i].kind != 1; ++i) ++t_linesStepped;
    return static_cast<int>(i);
}

int CProfileFile::FindKey(int header, const std::string& key) const
{
    std::string want = Trim(key);
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i, ++t_linesStepped)
        if (m_lines[i].kind == 2 && NamesEqual(m_lines[i].name, want)) return i;
    return -1;
}

unsigned long long CProfileFile::LinesStepped()
{
    return t_linesStepped;
}

// A name that occurs twice is listed once, in its first spelling.
std::vector<std::string> CProfileFile::GetSectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind != 1) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || NamesEqual(n, line.name);
        if (!seen) names.push_back(line.name);
    }
    return names;
}

BOOL CProfileFile::HasSection(const std::string& section) const
{
    return FindSection(section) >= 0;
}

std::vector<std::string> CProfileFile::GetKeyNames(const std::string& section) const
{
    std::vector<std::string> names;
    int header = FindSection(section);
    if (header < 0) return names;
    int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].kind != 2) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || NamesEqual(n, m_lines[i].name);
        if (!seen) names.push_back(m_lines[i].name);
    }
    return names;
}

// An absent key gives nullopt, while "key=" gives an empty text, so callers can tell a default
// from a value that was emptied on purpose.
std::optional<std::string> CProfileFile::GetValue(const std::string& section, const std::string& key,
                                                  bool unquote) const
{
    int header = FindSection(section);
    if (header < 0) return std::nullopt;
    int i = FindKey(header, key);
    if (i < 0) return std::nullopt;
    return unquote ? Unquote(m_lines[i].value) : m_lines[i].value;
}

std::vector<std::string> CProfileFile::GetSectionLines(const std::string& section) const
{
    std::vector<std::string> lines;
    int header = FindSection(section);
    if (header < 0) return lines;
    int end = SectionEnd(header);
    // Rebuilt from the trimmed parts, so "a = 1" comes out as "a=1". Repeated keys are all listed
    // here, unlike in GetKeyNames.
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == 2) lines.push_back(m_lines[i].name + "=" + m_lines[i].value);
    return lines;
}

void CProfileFile::AddSection(const std::string& section)
{
    if (FindSection(section) >= 0) return;
    Line line;
    line.kind = 1;
    line.name = Trim(section);
    line.text = "[" + line.name + "]";
    m_lines.push_back(std::move(line));
}

// AddSection runs first, so the search after it has a header to find. An existing key's line is
// replaced where it stands, which drops blanks around its "=". The text holds the value as given
// while line.value is trimmed, just as it would be after a reload.
void CProfileFile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    AddSection(section);
    int header = FindSection(section);
    Line line;
    line.kind = 2;
    line.name = Trim(key);
    line.value = Trim(value);
    int i = FindKey(header, key);
    if (i >= 0) {
        line.name = m_lines[i].name;  // keeps the key's spelling in the file
        line.text = line.name + "=" + value;
        m_lines[i] = std::move(line);
        return;
    }
    line.text = line.name + "=" + value;
    // After the section's last non-blank line, so blank separating lines stay behind it.
    int pos = SectionEnd(header);
    while (pos > header + 1 && Trim(m_lines[pos - 1].text).empty()) --pos;
    m_lines.insert(m_lines.begin() + pos, std::move(line));
}

// Moves or adds a key directly below its header. An existing key keeps its own line and value, and
// the value argument is then ignored; FALSE means that it already stood there and nothing changed.
BOOL CProfileFile::PutKeyFirst(const std::string& section, const std::string& key, const std::string& value)
{
    AddSection(section);
    const int header = FindSection(section);
    const int i = FindKey(header, key);
    if (i == header + 1) return FALSE;
    Line line;
    if (i >= 0) {
        line = std::move(m_lines[i]);
        // The key lies behind the header, so erasing it leaves the header's index valid for the
        // insertion.
        m_lines.erase(m_lines.begin() + i);
    } else {
        line.kind = 2;
        line.name = Trim(key);
        line.value = Trim(value);
        line.text = line.name + "=" + value;
    }
    m_lines.insert(m_lines.begin() + header + 1, std::move(line));
    return TRUE;
}

BOOL CProfileFile::RemoveKey(const std::string& section, const std::string& key)
{
    int header = FindSection(section);
    if (header < 0) return FALSE;
    int i = FindKey(header, key);
    if (i < 0) return FALSE;
    // Only the first match goes; a second line with the same key would then become the one that is
    // read.
    m_lines.erase(m_lines.begin() + i);
    return TRUE;
}

BOOL CProfileFile::RemoveSection(const std::string& section)
{
    int header = FindSection(section);
    if (header < 0) return FALSE;
    // Takes along the comments and blank lines up to the next header.
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + SectionEnd(header));
    return TRUE;
}

std::string CProfileFile::ToText() const
{
    std::string text;
    for (const Line& line : m_lines) {
        text += line.text;
        // Each line gets CR LF, whatever ended it before, and so does a last line that had no end.
        text += "\r\n";
    }
    return text;
}

namespace {

// Whether the path still names the file open as fd.
bool PathIsFile(const std::string& path, int fd)
{
    // Device and inode together identify a file; stat looks up the path anew, so a file renamed
    // over it since the open shows as different.
    struct stat open, now;
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &now) == 0 && open.st_ino == now.st_ino &&
           open.st_dev == now.st_dev;
}

}  // namespace

// Runs change on the file's current content and writes the result; when change returns false
// nothing is written and the result is still TRUE. The callback can run more than once, namely
// when another writer creates the file first, so it must set its own results afresh on each run.
BOOL CProfileFile::Update(const std::string& pathIn, const std::function<bool(CProfileFile&)>& change)
{
    std::lock_guard<std::mutex> guard(g_writeMutex);
    std::string path = pathIn;
    char resolved[PATH_MAX];
    struct stat lst;
    // The new file is renamed over the path. For a link the target's path is used, otherwise the
    // link itself would be replaced by a plain file.
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && ::realpath(path.c_str(), resolved))
        path = resolved;

    int fd = -1;
    for (int attempt = 0;; ++attempt) {
        // Opened for writing although only read through this descriptor, because a write lock
        // requires it.
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // No file yet: it comes into being whole under its name, so that no reader ever
            // finds it empty; a writer that made it first wins, and this one starts again on it.
            CProfileFile file;
            file.m_bMissing = TRUE;
            if (!change(file)) return TRUE;
            CSafeFileWriter writer;
            const std::string newText = file.ToText();
            if (writer.BeginOsPath(path, SafeTarget::NewName) && writer.Write(newText.data(), newText.size()) &&
                writer.Commit())
                return TRUE;
            // Someone else created the file in between: the next round opens theirs and applies
            // the change to it.
            if (GetLastError() == ERROR_FILE_EXISTS && attempt < 100) continue;
            return FALSE;
        }
        if (fd < 0) {
            platform::SetLastErrorFromErrno(errno, path.c_str());
            return FALSE;
        }
        struct flock lock;
        // The open-file-description lock calls require l_pid to be 0.
        std::memset(&lock, 0, sizeof lock);
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockOffset;
        lock.l_len = 1;
        while (::fcntl(fd, F_OFD_SETLKW, &lock) < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) break;  // share without locks
            SetErrorFromErrno(errno);
            ::close(fd);
            return FALSE;
        }
        // Another writer may have replaced the file while we waited: lock the new one.
        if (PathIsFile(path, fd)) break;
        ::close(fd);
        // Bounds the retries when the file is replaced again each time it has been locked.
        if (attempt >= 100) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }

    std::string text;
    if (!ReadAll(fd, text)) {
        SetErrorFromErrno(errno);
        ::close(fd);
        return FALSE;
    }
    CProfileFile file;
    // Parsed from the locked descriptor, so the change builds on what the previous writer left.
    file.Parse(text);
    if (!change(file)) {
        ::close(fd);
        return TRUE;
    }

    // Under the lock, so the file renamed over the path is the one we locked.
    CSafeFileWriter writer;
    // The descriptor stays open until after Commit, as closing it releases the lock. A writer
    // waiting for it then finds another file under the path and starts again on that one.
    const std::string newText = file.ToText();
    const bool ok =
        writer.BeginOsPath(path) && writer.Write(newText.data(), newText.size()) && writer.Commit();
    ::close(fd);
    return ok ? TRUE : FALSE;
}

// Reports the first obstacle to using the file for this one section, in a fixed order: zero bytes,
// nothing but blanks, missing section, further sections, broken lines, no keys. Later tests build
// on the earlier ones. Line numbers count from 1.
ProfileCheck CProfileFile::CheckSection(const std::string& section) const
{
    ProfileCheck check;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].text.find('\0') == std::string::npos) continue;
        check.problem = ProfileProblem::ZeroByte;
        check.line = static_cast<int>(i) + 1;
        return check;
    }
    bool blank = true;
    // A file without any lines counts as blank as well.
    for (const Line& line : m_lines) blank = blank && Trim(line.text).empty();
    if (blank) {
        check.problem = ProfileProblem::Blank;
        return check;
    }
    const int header = FindSection(section);
    if (header < 0) {
        check.problem = ProfileProblem::NoSection;
        return check;
    }
    // The file holds this one section: a second one, or another beside it, hides keys from
    // the readers (they read the first of the name only).
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != 1 || static_cast<int>(i) == header) continue;
        const bool same = NamesEqual(m_lines[i].name, Trim(section));
        check.problem = same ? ProfileProblem::SecondSection : ProfileProblem::OtherSection;
        check.line = static_cast<int>(i) + 1;
        if (!same) check.name = m_lines[i].name;
        return check;
    }
    // A line cut before its "=" would read as a missing key: its default in place of the value.
    bool keys = false;
    // Any other header has led to a return above, so this end is also the end of the file.
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        keys = keys || m_lines[i].kind == 2;
        if (m_lines[i].kind != 0) continue;
        const std::string t = Trim(m_lines[i].text);
        if (t.empty() || t[0] == ';') continue;
        check.problem = ProfileProblem::BrokenLine;
        check.line = i + 1;
        return check;
    }
    // The writer ends every line: a last line of the section without its end was cut, maybe
    // right after its "=" or inside its value (a section line alone is judged as without keys).
    if (m_bLastLineUnended && end - 1 > header && !Trim(m_lines[end - 1].text).empty()) {
        check.problem = ProfileProblem::BrokenLine;
        // end is one past the last line's index, which is that line's number counted from 1.
        check.line = end;
        check.unended = true;
        return check;
    }
    if (!keys) check.problem = ProfileProblem::NoKeys;
    return check;
}

namespace {

// Where a link that leads to nothing ends: the first name along its chain that does not exist.
std::string MissingLinkTarget(const std::string& link)
{
    std::string at = link;
    for (int hop = 0; hop < 40; ++hop) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
        // readlink adds no closing zero, hence the string built from its count. On failure the
        // name reached so far is the answer.
        if (n <= 0) break;
        std::string next(target, static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        // A relative target counts from the folder of its link: "/etc/a.ini" pointing to "b.ini"
        // leads to "/etc/b.ini".
        if (next[0] != '/' && slash != std::string::npos) next = at.substr(0, slash + 1) + next;
        at = next;
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    }
    return at;
}

}  // namespace

ProfileCheck CheckProfileSection(const std::string& osPath, const std::string& section)
{
    ProfileCheck check;
    struct stat entry;
    // A name that does not exist is no problem here and returns the check as constructed. lstat
    // looks at the name itself, so a link to nothing passes this test and is sorted out after the
    // failed open.
    if (::lstat(osPath.c_str(), &entry) != 0 && (errno == ENOENT || errno == ENOTDIR)) return check;
    const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC);
    // The name exists: a file that cannot be opened is no missing file.
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) {
            check.problem = ProfileProblem::LinkLoop;
        } else if (err == ENOENT && S_ISLNK(entry.st_mode)) {
            check.problem = ProfileProblem::DanglingLink;
            check.name = MissingLinkTarget(osPath);
        } else {
            check.problem = ProfileProblem::Unreadable;
            check.error = platform::Win32ErrorFromErrno(err);
        }
        return check;
    }
    std::string bytes;
    const bool ok = ReadAll(fd, bytes);
    const int err = errno;
    ::close(fd);
    if (!ok) {
        // A folder can be opened for reading; only the read fails, with EISDIR.
        check.problem = err == EISDIR ? ProfileProblem::Folder : ProfileProblem::Unreadable;
        if (err != EISDIR) check.error = platform::Win32ErrorFromErrno(err);
        return check;
    }
    CProfileFile file;
    file.Parse(bytes);
    return file.CheckSection(section);
}

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName)
{
    if (!buffer || size == 0) return 0;
    CProfileFile file;
    // The result of Load is not looked at: an unreadable file behaves like one without entries and
    // leads to the default.
    file.Load(ProfilePathFromName(fileName));
    // A null section asks for the list of sections, a null key for the list of keys in the
    // section.
    if (!section) return CopyList(file.GetSectionNames(), buffer, size);
    if (!key) return CopyList(file.GetKeyNames(section), buffer, size);

    std::string value;
    if (auto found = file.GetValue(section, key)) {
        value = *found;
    } else {
        value = defaultValue ? defaultValue : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    DWORD n = static_cast<DWORD>(value.size());
    // Cuts a long value to leave room for the zero: "hello" with size 4 gives "hel" and the result
    // 3.
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = 0;
    return n;
}

// The default is used only when the key is absent. Text without a leading number gives 0, "12abc"
// gives 12, "0x1F" gives 31, and "-5" comes back as its unsigned 32-bit pattern.
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName)
{
    if (!section || !key) return static_cast<UINT>(defaultValue);
    CProfileFile file;
    file.Load(ProfilePathFromName(fileName));
    auto found = file.GetValue(section, key);
    if (!found) return static_cast<UINT>(defaultValue);
    // The leading number: decimal, or hexadecimal after "0x"; a sign allowed.
    const std::string& s = *found;
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long long v = 0;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        for (i += 2; i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++i) {
            char c = s[i];
            // Setting bit 0x20 makes the letter small, so "F" and "f" both give 15.
            int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            // Cut to 32 bits at each digit, so v cannot overflow however long the number is.
            v = (v * 16 + d) & 0xFFFFFFFFLL;
        }
    } else {
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = (v * 10 + (s[i] - '0')) & 0xFFFFFFFFLL;
    }
    return static_cast<UINT>(negative ? -v : v);
}

// Sets the value only if accept agrees to the content the file has under Update's lock, so no
// other writer using that lock can come between the test and the change. It returns FALSE on
// refusal as well as on error.
BOOL WriteProfileStringIf(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName,
                          const std::function<bool(const CProfileFile&)>& accept)
{
    if (!section || !key || !value || !fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string sec = WithoutLineBreaks(section), k = WithoutLineBreaks(key), v = WithoutLineBreaks(value);
    bool refused = false;
    const BOOL ok = CProfileFile::Update(ProfilePathFromName(fileName), [&](CProfileFile& file) {
        refused = !accept(file);
        if (refused) return false;
        file.SetValue(sec, k, v);
        return true;
    });
    // Update reports TRUE for a change that was declined, so the refusal needs its own test.
    return ok && !refused;
}

BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName)
{
    if (!section && !key && !value) return TRUE;  // "flush the cache": nothing is cached
    if (!section || !fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key && value) return WriteProfileStringIf(section, key, value, fileName, [](const CProfileFile&) { return true; });
    // What remains is removal: of the whole section without a key, of the one key without a value.
    // If there is nothing to remove, the callback returns false, the file stays unwritten and the
    // call succeeds.
    std::string sec = WithoutLineBreaks(section);
    std::string k = key ? WithoutLineBreaks(key) : std::string();
    return CProfileFile::Update(ProfilePathFromName(fileName), [&](CProfileFile& file) {
        if (!key) return file.RemoveSection(sec) != FALSE;
        return file.RemoveKey(sec, k) != FALSE;
    });
}

DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buffer, DWORD size, LPCTSTR fileName)
{
    if (!section) return 0;
    CProfileFile file;
    file.Load(ProfilePathFromName(fileName));
    // An unknown section gives an empty list and the result 0, the same as a section without keys.
    return CopyList(file.GetSectionLines(section), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPTSTR buffer, DWORD size, LPCTSTR fileName)
{
    CProfileFile file;
    file.Load(ProfilePathFromName(fileName));
    return CopyList(file.GetSectionNames(), buffer, size);
}
