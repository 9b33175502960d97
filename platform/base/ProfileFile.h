// Windows profile ("ini") files: GetPrivateProfileString and friends over our own engine.
//
// Sections and keys are matched without regard to case (cp1252 folding) and trimmed; values are
// trimmed and lose one pair of enclosing quotes (" or ') on reading. Nothing is cached: every call
// reads the file, every write goes to the disk at once. A write rewrites the whole file through a
// temporary file in the same folder with the old file's mode, flushed, then renamed over it; a
// failed rename keeps the old file and is reported. Writers on one file are serialised by an
// open-file-description lock on the file they replace; a missing file is made whole under its
// name (never empty in the meantime), and a writer that finds it made first starts again on it.
// Line breaks in a written section, key or
// value are removed, so a value can never create a second key. Files are read and written as
// bytes (cp1252; a file that starts with the UTF-8 or a UTF-16 byte-order mark is read as such
// and written back as cp1252); lines end in CR LF on writing, CR LF, LF or CR on reading. An
// existing file whose
// name differs only in case (DATA.INI for data.ini) is used in place of a missing one.
#pragma once

#include "platform/base/types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

DWORD GetPrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue, LPTSTR buffer, DWORD size,
                              LPCTSTR fileName);
UINT GetPrivateProfileInt(LPCTSTR section, LPCTSTR key, INT defaultValue, LPCTSTR fileName);
// key null: removes the section; value null: removes the key.
BOOL WritePrivateProfileString(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName);
class CProfileFile;
// WritePrivateProfileString with a key and a value, made only when accept agrees on the file as
// it stands under the writers' lock (FALSE when it does not, the file untouched).
BOOL WriteProfileStringIf(LPCTSTR section, LPCTSTR key, LPCTSTR value, LPCTSTR fileName,
                          const std::function<bool(const CProfileFile&)>& accept);
// The "key=value" lines of a section, each ended by a NUL, the list by a second NUL.
DWORD GetPrivateProfileSection(LPCTSTR section, LPTSTR buffer, DWORD size, LPCTSTR fileName);
DWORD GetPrivateProfileSectionNames(LPTSTR buffer, DWORD size, LPCTSTR fileName);

enum class ProfileProblem {
    None,          // the section is there, once and alone, with keys; or the file is missing
    Unreadable,    // the file exists but cannot be opened or read (error)
    Folder,        // a folder in place of the file
    DanglingLink,  // a link to nothing (name: the missing name it ends at)
    LinkLoop,      // a link that leads round in a circle
    ZeroByte,      // a zero byte in the text (line): damaged, or UTF-16 without its mark
    Blank,         // nothing but blanks and line ends (also no byte at all)
    NoSection,     // text, but no line that opens the section
    SecondSection, // the section opened a second time (line)
    OtherSection,  // a section of another name beside it (line, name)
    NoKeys,        // the section without a single key
    BrokenLine,    // a line in the section that is no key with "=", no comment, not blank (line);
                   // also the file's last line without its line end (line, unended)
    Missing,       // no file of that name (only where the caller takes that for damage)
    Unwritable,    // the file could not be written (error; only where a write reports it)
};
struct ProfileCheck
{
    ProfileProblem problem = ProfileProblem::None;
    int line = 0;      // ZeroByte, SecondSection, OtherSection, BrokenLine: the line, from 1
    bool unended = false;  // BrokenLine: the file's last line, whole but without a line end
    DWORD error = 0;   // Unreadable, Unwritable: the system's error
    std::string name;  // OtherSection: its name; DanglingLink: the link's target
};
// Whether a profile file of one section that exists gives that section whole; the profile
// functions read a file that does not as missing (or as far as they find the section), so a
// caller that must not run on defaults asks first. The profile writer ends every line, so a
// last line without its line end is a cut file here (the readers still take it). A missing file
// is no problem; whether a blank file or one without keys is one (or a missing one, Missing),
// the caller decides. The check takes time in proportion to the file's length.
ProfileCheck CheckProfileSection(const std::string& osPath, const std::string& section);

// The text of a profile file's bytes: after a UTF-8 or UTF-16 byte-order mark decoded to
// cp1252, else as it stands.
std::string DecodeProfileText(const std::string& bytes);

// One snapshot of a profile file, for code that needs more than the functions above (the
// per-user registry store). Positions and raw lines are kept, so a rewrite changes only the
// lines it touches.
class CProfileFile
{
public:
    // Reads the file; a missing file is empty. FALSE (with the last error set) when it exists
    // but cannot be read.
    BOOL Load(const std::string& path);
    // The file was missing when it was read (Load), or was made by this update (Update).
    BOOL WasMissing() const { return m_bMissing; }
    // The text checks of CheckProfileSection on this snapshot.
    ProfileCheck CheckSection(const std::string& section) const;

    std::vector<std::string> GetSectionNames() const;
    BOOL HasSection(const std::string& section) const;
    std::vector<std::string> GetKeyNames(const std::string& section) const;
    // The trimmed value; with unquote, one pair of enclosing quotes removed.
    std::optional<std::string> GetValue(const std::string& section, const std::string& key,
                                        bool unquote = true) const;
    // "key=value" of every key line of the section, as stored (trimmed).
    std::vector<std::string> GetSectionLines(const std::string& section) const;

    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    void AddSection(const std::string& section);
    // Makes the key the section's first line, with value when it is missing (the section too);
    // FALSE when it is the first already.
    BOOL PutKeyFirst(const std::string& section, const std::string& key, const std::string& value);
    BOOL RemoveKey(const std::string& section, const std::string& key);
    BOOL RemoveSection(const std::string& section);

    std::string ToText() const;  // CR LF line ends

    // Reads the file, lets change() edit the snapshot and, when it answers true, writes the file
    // back through the safe rewrite. FALSE with the last error set when the file cannot be read,
    // locked or replaced; the old file is then unchanged.
    static BOOL Update(const std::string& path, const std::function<bool(CProfileFile&)>& change);

    // Case folding of the engine (cp1252), for callers that compare names the same way.
    static bool NamesEqual(const std::string& a, const std::string& b);
    // How many lines this thread's lookups of sections and keys have stepped over, for tests
    // that keep a check or a read in proportion to the file's length.
    static unsigned long long LinesStepped();

private:
    struct Line
    {
        std::string text;   // as read, without line end
        int kind = 0;       // 0 other, 1 section header, 2 key line
        std::string name;   // section name or key, trimmed
        std::string value;  // key lines: the value, trimmed
    };
    int FindSection(const std::string& section) const;  // index of the header line, -1
    int SectionEnd(int header) const;                   // index after the section's last line
    int FindKey(int header, const std::string& key) const;
    void Parse(const std::string& bytes);
    friend ProfileCheck CheckProfileSection(const std::string& osPath, const std::string& section);

    std::vector<Line> m_lines;
    BOOL m_bMissing = FALSE;
    bool m_bLastLineUnended = false;  // the text ends inside its last line
};

// The file name of a profile call as a path on this system: cp1252 to UTF-8, and an existing
// name that differs only in case in place of a missing one.
std::string ProfilePathFromName(LPCTSTR fileName);
