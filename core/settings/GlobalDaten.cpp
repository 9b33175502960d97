/*
 * Reads and writes the settings of the shared settings file that several stations use, and keeps
 * the start password in it. GetString loads and judges the file on every call through
 * ReadSettings, and the typed getters build on GetString as the typed setters do on SetString.
 * While the file is damaged, reads fall back on the last sound copy and writes are refused, with
 * the problem noted once for a later message. Two mutexes guard the state shared by the process:
 * g_soundMutex for the sound copy, the file stamp and the lock password, g_refusalMutex for the
 * waiting message. KeepStartSettings or SetStartPassword must have run for a path before
 * ReadSettings follows password changes made at other stations.
 */
#include "core/settings/GlobalDaten.h"
#include "core/settings/SettingsWayBack.h"

#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/store/RecordBuffer.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "platform/base/codepage.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

// GetString cuts a value to one byte less than this, so to 8095 bytes at most.
constexpr int kBufferSize = 8096;

bool SodiumReady()
{
    // sodium_init gives 0 on the first success, 1 when it is already set up and -1 on failure. The
    // static keeps that answer, so a failure is not tried again while the program runs.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The 36 letters and digits in the scramble's own order.
const std::string& ScrambleAlphabet()
{
    // Position k takes the character at (k * 7 + 3) % 36: k = 0 gives 'd' (3), k = 1 gives 'k'
    // (10), k = 2 gives 'r' (17). As 7 and 36 have no common factor, each character turns up
    // exactly once, which is what lets ScrambleText find its way back. Stored texts depend on this
    // order, so a change to it makes them unreadable.
    static const std::string alphabet = [] {
        const char natural[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string a(36, ' ');
        for (int k = 0; k < 36; ++k) a[k] = natural[(k * 7 + 3) % 36];
        return a;
    }();
    return alphabet;
}

// Passwords are lowered both when they are set and when they are checked, so letter case never
// decides; dropping it on one side alone would refuse valid passwords.
CString Lower(LPCTSTR text)
{
    CString s(text);
    s.MakeLower();
    return s;
}

// Tells a hash from the older scrambled form by the Argon2id prefix alone. The parameters behind
// the prefix are not looked at here; HashParametersAllowed does that.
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
        // A thirteenth digit refuses the number, which also keeps value far below the overflow of
        // its type.
        if (digits == 12) return false;
        value = value * 10 + static_cast<unsigned long long>(*text - '0');
    }
    return digits > 0;
}

// The parameters of a stored hash are at most those SetStartPassword writes: the check runs
// on a file every station can write, and a larger cost would stall every start.
bool HashParametersAllowed(const CString& stored)
{
    // The caller must have checked the prefix with IsPasswordHash, since the pointer skips its
    // length unseen. What follows has to read like "v=19$m=65536,t=2,p=1$", in this order; the
    // tests short-circuit, so p moves on only past a character that matched.
    const char* p = stored.GetString() + std::strlen(crypto_pwhash_argon2id_STRPREFIX);
    unsigned long long version = 0, memoryKiB = 0, passes = 0, lanes = 0;
    if (!ReadParameter(p, "v", version) || *p++ != '$' || !ReadParameter(p, "m", memoryKiB) || *p++ != ',' ||
        !ReadParameter(p, "t", passes) || *p++ != ',' || !ReadParameter(p, "p", lanes) || *p != '$')
        return false;
    // The library's memory limit is in bytes and m counts KiB, hence the division by 1024. Larger
    // values than the interactive limits fail even when the hash is well formed, so raising the
    // cost in SetStartPassword means raising it here as well.
    return version == 19 && memoryKiB >= 8 && memoryKiB <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 &&
           passes >= 1 && passes <= crypto_pwhash_OPSLIMIT_INTERACTIVE && lanes == 1;
}

constexpr const char* kSection = "GLOBAL";
constexpr UINT kUnreadableSettingsText = 29984;
constexpr UINT kNoSectionReason = 29985;
constexpr UINT kZeroByteReason = 29986;
constexpr UINT kNotSavedText = 29920;
constexpr UINT kUnwritableSettingsText = 29940;
constexpr UINT kFileSystemRefusalReason = 29941;
constexpr UINT kUnendedLineReason = 29942;

// The record file beside the settings holds records (blocks beyond its header): the data
// folder is in use, so its settings cannot be a new folder's.
bool RecordsBeside(const CString& settingsPath)
{
    // A path without a slash leaves the folder empty, and the record file is then looked for by
    // its bare name.
    const std::string ini = ProfilePathFromName(settingsPath);
    const size_t slash = ini.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : ini.substr(0, slash + 1);
    const std::string records = ProfilePathFromName(codepage::Utf8ToCp1252(folder + "quendal.vdt").c_str());
    struct stat st;
    // A record file of one block or less holds only its header and counts as no records.
    return ::stat(records.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > VAR_BLOCK_SIZE;
}

// Takes back the three findings that are normal in a new data folder: an empty file, a section
// without keys and no file at all. Next to a record file with entries they remain problems, and
// the other findings stand in either case.
ProfileCheck Judged(ProfileCheck check, const CString& path)
{
    const ProfileProblem p = check.problem;
    if ((p == ProfileProblem::Blank || p == ProfileProblem::NoKeys || p == ProfileProblem::Missing) &&
        !RecordsBeside(path))
        check.problem = ProfileProblem::None;
    return check;
}

bool NameMissing(const std::string& osPath)
{
    // lstat does not follow links, so a link to nothing counts as present here and can be told
    // apart from a missing file. An error such as a denied access does not count as missing
    // either.
    struct stat st;
    return ::lstat(osPath.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A damaged file, as it was met (a read, a refused write): told once, until the file reads or
// takes a write again.
std::mutex g_refusalMutex;
// Path of the damaged file already reported; empty when there is none. It holds one path, so
// damage in a second file takes the place of the first.
CString g_toldFile;
CString g_refusalText;  // waiting to be shown
bool g_refusalPending = false;

void NoteDamage(const CString& path, const ProfileCheck& check, SettingsUse use)
{
    // ReadSettings calls this with g_soundMutex held, so the order is g_soundMutex first, then
    // g_refusalMutex. Code that holds g_refusalMutex must not take the other one, or two threads
    // can block each other.
    std::lock_guard<std::mutex> guard(g_refusalMutex);
    if (g_toldFile == path) return;
    g_toldFile = path;
    g_refusalText = SharedSettingsProblemText(path, check, use);
    g_refusalPending = true;
}

void NoteSound(const CString& path)
{
    std::lock_guard<std::mutex> guard(g_refusalMutex);
    // Only the mark is dropped, so that new damage is told again. A message still waiting stays
    // and is shown.
    if (g_toldFile == path) g_toldFile.Empty();
}

// What a stat tells of the file: a write by any station (a new file put in place, or one
// written where it stands) changes it.
struct FileStamp
{
    // Device and inode change when a new file is put in place of the old one; size and times
    // change when it is written where it stands.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& osPath)
{
    FileStamp stamp;
    struct stat st;
    // A file that cannot be examined gives the blank stamp, so two looks at a missing file compare
    // equal and cause no new read.
    if (::stat(osPath.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changed = st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
    return stamp;
}

// The settings last read from a sound file: while the file is damaged, they are what this
// station reads, so that it books, counts and shows by the firm's rules, not by the defaults.
std::mutex g_soundMutex;
// g_soundPath names the file that g_sound came from; the copy is used only for that same path.
// Readers hold it as a shared pointer to const, so a newer copy can replace it while an older one
// is still in use.
CString g_soundPath;
std::shared_ptr<const CProfileFile> g_sound;
// The file as it stood before the last read of it, sound or not (ReadAgainIfChanged).
CString g_seenPath;
FileStamp g_seen;

// The start password this station keeps its lock by, with its file: the one read at the start,
// set through the program since, or found in a sound read of the file since (set or removed at
// another station); only a sound file without the key leaves it as it is.
CString g_lockPath;
CString g_lockPassword;

// One read of the file, judged by itself and by no other read: where nothing could be loaded or
// the file was missing, what stands in its place is named (a folder, a link to nothing...), and
// where nothing stands the read is judged as a missing file. before receives the stat taken
// before the read.
std::shared_ptr<const CProfileFile> LoadJudged(const CString& path, FileStamp& before, ProfileCheck& check)
{
    const std::string osPath = ProfilePathFromName(path);
    // The stamp has to come before the load. If another station writes between the two, the kept
    // stamp is older than the file and the next ReadAgainIfChanged reads once more; taken
    // afterwards, it would hide that write.
    before = StampOf(osPath);
    auto file = std::make_shared<CProfileFile>();
    const BOOL loaded = file->Load(osPath);
    // Fetched at once, because the checks below make system calls of their own that may change the
    // last error.
    const DWORD loadError = loaded ? 0 : GetLastError();
    if (loaded && !file->WasMissing()) {
        check = CheckSharedSettingsSnapshot(*file, path);
        return file;
    }
    // Reached when the load failed or found no file, so the path itself is examined for what
    // stands there.
    check = CheckSharedSettingsFile(path);
    if (check.problem == ProfileProblem::None && loaded) check = CheckSharedSettingsSnapshot(*file, path);
    // The load failed although the check of the path found nothing wrong. Without this step the
    // failed load would be taken for a sound file and kept as such.
    if (check.problem == ProfileProblem::None && !loaded) {
        check.problem = ProfileProblem::Unreadable;
        check.error = loadError;
    }
    return file;
}

// The single way in for reading a value. A sound file becomes the new g_sound; a damaged one is
// answered with the last sound copy of the same path, or, if there is none, with whatever the load
// gave.
std::shared_ptr<const CProfileFile> ReadSettings(const CString& path)
{
    FileStamp before;
    ProfileCheck check;
    const std::shared_ptr<const CProfileFile> file = LoadJudged(path, before, check);
    std::optional<BOOL> lockedNow;  // a password set or removed at another station
    {
        std::lock_guard<std::mutex> guard(g_soundMutex);
        g_seenPath = path;
        g_seen = before;
        if (check.problem != ProfileProblem::None) {
            // Without an earlier sound copy nothing is noted here, because the message for this
            // case says that the station goes on with the settings it read last.
            if (g_sound && g_soundPath == path) {
                NoteDamage(path, check, SettingsUse::Read);
                return g_sound;
            }
            return file;
        }
        g_soundPath = path;
        g_sound = file;
        if (g_lockPath == path)
            if (auto stored = file->GetValue(kSection, kStartPasswordKey)) {
                // Set only when the password appears or disappears: empty before and a hash now
                // gives true, the reverse gives false. A change from one password to another just
                // updates g_lockPassword.
                if (g_lockPassword.IsEmpty() != stored->empty()) lockedNow = !stored->empty();
                g_lockPassword = stored->c_str();
            }
    }
    // Both calls come after g_soundMutex is released. A std::mutex cannot be taken twice by one
    // thread, so NoteStationLocked must not run inside the block in case it leads back to a
    // settings read.
    NoteSound(path);
    if (lockedNow) NoteStationLocked(*lockedNow);
    return file;
}

}  // namespace

ProfileCheck CheckSharedSettingsFile(const CString& path)
{
    const std::string osPath = ProfilePathFromName(path);
    // Examines the path on disk, whereas CheckSharedSettingsSnapshot judges contents already
    // loaded. A missing name is tested separately and then goes through Judged, so it is no
    // problem in a folder without records.
    ProfileCheck check = CheckProfileSection(osPath, kSection);
    if (check.problem == ProfileProblem::None && NameMissing(osPath)) check.problem = ProfileProblem::Missing;
    return Judged(check, path);
}

ProfileCheck CheckSharedSettingsSnapshot(const CProfileFile& file, const CString& path)
{
    // Judges exactly the contents the caller holds. A second read of the file could meet a newer
    // state written by another station.
    ProfileCheck check;
    if (file.WasMissing())
        check.problem = ProfileProblem::Missing;
    else
        check = file.CheckSection(kSection);
    return Judged(check, path);
}

CString SharedSettingsProblemReason(const CString& path, const ProfileCheck& check)
{
    CLangString reason;
    switch (check.problem) {
    case ProfileProblem::None:
        return CString();
    case ProfileProblem::Unreadable:
        return LastFileErrorText(path, check.error);
    case ProfileProblem::Folder:
        reason = TranslateText("Sie ist ein Ordner, keine Datei.");
        break;
    case ProfileProblem::DanglingLink:
        // The link target is a file system name in UTF-8 and is converted to code page 1252 for
        // the message.
        reason.Format(TranslateText("Sie ist eine Verknüpfung auf %s, das nicht vorhanden ist.").GetString(),
                      codepage::Utf8ToCp1252(check.name).c_str());
        break;
    case ProfileProblem::LinkLoop:
        reason = TranslateText("Sie ist eine Verknüpfung, die im Kreis auf sich selbst verweist.");
        break;
    case ProfileProblem::ZeroByte:
        reason.Format(kZeroByteReason, check.line);
        break;
    case ProfileProblem::Blank:
        reason = TranslateText("Sie ist leer, obwohl die Datendatei Einträge enthält.");
        break;
    case ProfileProblem::NoSection:
        reason.LoadString(kNoSectionReason);
        break;
    case ProfileProblem::Missing:
        reason = TranslateText("Sie fehlt, obwohl die Datendatei Einträge enthält.");
        break;
    case ProfileProblem::BrokenLine:
        // A line without its end has its own wording; the other broken lines are described as
        // neither a setting nor a comment.
        if (check.unended) {
            reason.Format(kUnendedLineReason, check.line);
            break;
        }
        reason.Format(TranslateText("Zeile %d ist weder eine Einstellung mit \"=\" noch ein Kommentar (sie ist "
                                    "abgeschnitten).").GetString(),
                      check.line);
        break;
    case ProfileProblem::NoKeys:
        reason = TranslateText("Ihr Abschnitt [GLOBAL] enthält keine Einstellung, obwohl die Datendatei "
                               "Einträge enthält (die Datei ist abgeschnitten).");
        break;
    case ProfileProblem::SecondSection:
        reason.Format(TranslateText("Zeile %d beginnt den Abschnitt [GLOBAL] ein zweites Mal.").GetString(), check.line);
        break;
    case ProfileProblem::OtherSection:
        reason.Format(TranslateText("Zeile %d beginnt einen fremden Abschnitt [%s].").GetString(), check.line,
                      check.name.c_str());
        break;
    case ProfileProblem::Unwritable: {
        // What the system refused; a refusal without a cause of its own is the folder's file system's.
        const int cause = CFileException::OsErrorToException(static_cast<LONG>(check.error));
        if (cause == CFileException::genericException)
            reason.LoadString(kFileSystemRefusalReason);
        else
            reason = FileErrorCauseText(cause);
        CLangString text;
        text.Format(kUnwritableSettingsText, path.GetString(), reason.GetString(), static_cast<unsigned long>(check.error));
        return text;
    }
    }
    return reason;
}

CString SharedSettingsProblemText(const CString& path, const ProfileCheck& check, SettingsUse use)
{
    if (check.problem == ProfileProblem::None || check.problem == ProfileProblem::Unreadable)
        return SharedSettingsProblemReason(path, check);
    const CString reason = SharedSettingsProblemReason(path, check);
    CLangString text;
    // The frame tells the user what the damage means at that moment: at the start, at the password
    // prompt, while reading or, in the last branch, while saving. The file path fills the first %s
    // and the reason the second, so a translation has to keep them in that order.
    if (use == SettingsUse::Start) {
        text.Format(kUnreadableSettingsText, path.GetString(), reason.GetString());
    } else if (use == SettingsUse::Password) {
        text.Format(
            TranslateText("<strong>Einstellungen nicht lesbar</strong><br>Die Einstellungsdatei %s kann nicht "
                          "gelesen werden: %s Ohne sie kann das Kennwort nicht geprüft werden; die Sperre bleibt "
                          "bestehen. Bitte stellen Sie die Datei aus einer Datensicherung wieder her oder lassen "
                          "Sie sie berichtigen.")
                .GetString(),
            path.GetString(), reason.GetString());
    } else if (use == SettingsUse::Read) {
        text.Format(
            TranslateText("<strong>Einstellungen beschädigt</strong><br>Die Einstellungsdatei %s kann nicht "
                          "gelesen werden: %s Diese Station arbeitet mit den Einstellungen weiter, die sie "
                          "zuletzt aus der Datei gelesen hat; Änderungen werden nicht gespeichert, bis die Datei "
                          "berichtigt ist. Bitte stellen Sie die Datei aus einer Datensicherung wieder her oder "
                          "lassen Sie sie berichtigen.")
                .GetString(),
            path.GetString(), reason.GetString());
    } else {
        text.Format(
            TranslateText("<strong>Einstellungen nicht gespeichert</strong><br>Die Einstellungsdatei %s kann nicht "
                          "gelesen werden: %s Die Änderung wurde nicht gespeichert, damit Kennwort, "
                          "Terminalbetrieb und Kartenleser darin erhalten bleiben; die Datei bleibt unverändert. "
                          "Bis dahin arbeitet diese Station mit den Einstellungen weiter, die sie zuletzt aus der "
                          "Datei gelesen hat. Bitte stellen Sie die Datei aus einer Datensicherung wieder her oder "
                          "lassen Sie sie berichtigen.")
                .GetString(),
            path.GetString(), reason.GetString());
    }
    return text;
}

BOOL TakeSettingsRefusal(CString& text)
{
    std::lock_guard<std::mutex> guard(g_refusalMutex);
    // The text is handed out once. g_toldFile stays set, so the same damage is not queued again
    // before the file proves sound.
    if (!g_refusalPending) return FALSE;
    g_refusalPending = false;
    text = g_refusalText;
    return TRUE;
}

void ShowPendingSettingsRefusal()
{
    CString text;
    // The mutex is already free when the box opens, so a settings read made while it is on screen
    // can still note a problem.
    if (TakeSettingsRefusal(text)) GetUiServices().ShowMessageBox(text, MB_ICONSTOP);
}

// Direction 1 scrambles, any other value reverses it. Each letter or digit is moved on by its
// position in the text and then looked up in the alphabet: "ab" has the indexes 0 and 1, which
// become 0 and 2 and so give "dr". The text is lowered first, so capitals do not come back.
CString ScrambleText(LPCTSTR text, int direction)
{
    const std::string& alphabet = ScrambleAlphabet();
    CString s = Lower(text);
    CString out;
    for (int i = 0; i < s.GetLength(); ++i) {
        char c = s[i];
        if (direction == 1) {
            // Letters count 0-25 and digits 26-35. Any other character gets -1 and passes
            // unchanged, but still uses up a position, so the characters after it shift as if it
            // counted.
            int index = c >= 'a' && c <= 'z' ? c - 'a' : c >= '0' && c <= '9' ? 26 + (c - '0') : -1;
            out += index < 0 ? c : alphabet[(index + i) % 36];
        } else {
            size_t k = alphabet.find(c);
            if (c == 0 || k == std::string::npos) {
                out += c;
                continue;
            }
            // The remainder of a negative number is negative in C++, so 36 is added before the
            // second remainder: k = 2 at position 5 gives -3, then 33, which is the digit '7'.
            int j = ((static_cast<int>(k) - i) % 36 + 36) % 36;
            out += j < 26 ? static_cast<char>('a' + j) : static_cast<char>('0' + (j - 26));
        }
    }
    return out;
}

CGlobalDaten::CGlobalDaten()
    : m_bAbsolutePath(FALSE), m_strFileName("data.ini"), m_strSection("GLOBAL"), m_bWriteRefused(FALSE)
{
}

CGlobalDaten::~CGlobalDaten() = default;

CString CGlobalDaten::GetFileName()
{
    // An absolute name is used as it stands; otherwise the name is resolved in the data folder.
    if (m_bAbsolutePath) return m_strFileName;
    return GetDataFilePath(m_strFileName);
}

CString CGlobalDaten::GetString(LPCTSTR key, LPCTSTR defaultValue)
{
    const std::shared_ptr<const CProfileFile> file = ReadSettings(GetFileName());
    std::string value;
    // A key that exists with an empty value gives the empty text, not the default. The default
    // serves only when the key is absent, and loses its trailing blanks as with the Windows
    // profile functions.
    if (auto found = file->GetValue(m_strSection.GetString(), key ? key : "")) {
        value = *found;
    } else {
        value = defaultValue ? defaultValue : "";
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    if (value.size() > kBufferSize - 1) value.resize(kBufferSize - 1);
    return CString(value.c_str());
}

void CGlobalDaten::SetString(LPCTSTR key, LPCTSTR value)
{
    const CString path = GetFileName();
    ProfileCheck refused;
    // The check runs inside the write, on the contents about to be changed, so a damaged file is
    // refused rather than rewritten. A null value is stored as an empty one.
    const BOOL written = WriteProfileStringIf(m_strSection, key, value ? value : "", path, [&](const CProfileFile& file) {
        refused = CheckSharedSettingsSnapshot(file, path);
        return refused.problem == ProfileProblem::None;
    });
    if (written) {
        NoteSound(path);
        return;
    }
    // Fetched before the checks below, whose own system calls could replace the cause of the
    // failed write.
    const DWORD error = GetLastError();
    // Not written: refused, or the file could not be opened (a folder, a link to nothing...).
    if (refused.problem == ProfileProblem::None || refused.problem == ProfileProblem::Missing)
        refused = CheckSharedSettingsFile(path);
    // A file the check finds sound (or a new folder's, not there yet) that the system would not
    // write: the file system's refusal, with its cause.
    if (refused.problem == ProfileProblem::None) {
        refused.problem = ProfileProblem::Unwritable;
        refused.error = error;
    }
    // The first refusal is kept as the one to report, and later ones leave it alone. No method
    // here clears the flag, so a caller can make several writes with one object and ask once at
    // the end through TellUnsavedChange.
    if (!m_bWriteRefused) m_refusal = refused;
    m_bWriteRefused = TRUE;
    NoteDamage(path, refused, SettingsUse::Write);
}

// TRUE only when stored is set and no write of this object was refused. A refusal is reported with
// its reason and takes precedence over stored; a plain failure gets the general text.
BOOL TellUnsavedChange(CGlobalDaten& settings, BOOL stored)
{
    if (settings.m_bWriteRefused) {
        const CString path = settings.GetFileName();
        {
            // Told now: the report of the same file waiting for idle time would say it twice.
            std::lock_guard<std::mutex> guard(g_refusalMutex);
            // Only a waiting report of this same file is dropped; one about another file is still
            // shown.
            if (g_toldFile == path) g_refusalPending = false;
        }
        GetUiServices().ShowMessageBox(SharedSettingsProblemText(path, settings.m_refusal, SettingsUse::Write),
                                       MB_ICONSTOP);
        return FALSE;
    }
    if (stored) return TRUE;
    CLangString text;
    text.LoadString(kNotSavedText);
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CGlobalDaten::PutStartPasswordKeyFirst()
{
    const CString path = GetFileName();
    bool changed = false;
    const BOOL ok = CProfileFile::Update(ProfilePathFromName(path), [&](CProfileFile& file) {
        // The problem test comes first, so PutKeyFirst does not touch a damaged file. The method
        // gives TRUE only when a change was made and the update succeeded; a file that needed no
        // change gives FALSE.
        changed = CheckSharedSettingsSnapshot(file, path).problem == ProfileProblem::None &&
                  file.PutKeyFirst(kSection, kStartPasswordKey, "");
        return changed;
    });
    return ok && changed;
}

int CGlobalDaten::GetInt(LPCTSTR key, int defaultValue)
{
    CString text = GetString(key, "");
    // An empty value counts like an absent key and gives the default; GetDouble and GetULong do
    // the same.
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
    // Two decimals are kept: 1.239 is stored as "1.24" and reads back as that.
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
    // The default is plain text, so a result equal to it is returned untouched; unscrambling it
    // would garble it. Anything else is taken as stored in scrambled form.
    if (text.Compare(defaultValue ? defaultValue : "") != 0) return ScrambleText(text, 0);
    return text;
}

void CGlobalDaten::SetScrambledString(LPCTSTR key, LPCTSTR text)
{
    SetString(key, ScrambleText(text, 1));
}

// The value is a list of decimal bytes with the lowest bit first. For count = 10, "5,1" fills two
// bytes: 5 turns on entries 0 and 2, and 1 turns on entry 8.
void CGlobalDaten::GetBitArray(LPCTSTR key, int* values, int count, BOOL defaultOn)
{
    if (!values || count <= 0) return;
    const int bytes = (count + 7) / 8;
    CString text = GetString(key, "");
    int pos = 0;
    // Bytes missing from the list keep this fill, so entries beyond a shorter stored list, or all
    // of them when the key is absent, take the default.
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
    // Bits past count stay 0 in the last byte. Ten values with 0, 2 and 8 on are written as "5,1",
    // the form GetBitArray reads.
    std::string packed(static_cast<size_t>((count + 7) / 8), '\0');
    for (int i = 0; i < count; ++i)
        if (values[i]) packed[i / 8] = static_cast<char>(packed[i / 8] | (1 << (i % 8)));
    CString text;
    for (size_t b = 0; b < packed.size(); ++b) {
        if (b) text += ',';
        CString n;
        // The cast keeps a byte with its top bit set positive; as a signed char, 200 would be
        // written as -56.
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
    return IsStoredPasswordDamaged(GetString(kStartPasswordKey, ""));
}

BOOL CGlobalDaten::IsStoredPasswordDamaged(const CString& stored)
{
    // Such a value still counts as a password for HasStartPassword, yet CheckStartPasswordAgainst
    // accepts no text for it. This test lets a caller tell that state from a wrong password.
    return IsPasswordHash(stored) && !HashParametersAllowed(stored);
}

BOOL CGlobalDaten::CheckStartPassword(LPCTSTR text)
{
    return CheckStartPasswordAgainst(GetString(kStartPasswordKey, ""), text);
}

BOOL CGlobalDaten::CheckStartPasswordAgainst(const CString& stored, LPCTSTR text)
{
    // No stored password means no lock, so any text passes.
    if (stored.IsEmpty()) return TRUE;
    CString typed = Lower(text);
    if (IsPasswordHash(stored)) {
        // The parameters must be checked before the verification, which does its work at the cost
        // written in the hash itself.
        if (!HashParametersAllowed(stored) || !SodiumReady()) return FALSE;
        return crypto_pwhash_str_verify(stored, typed, static_cast<unsigned long long>(typed.GetLength())) ==
               0;
    }
    // The older scrambled form: checked once as such, then replaced by a hash while the file
    // still holds it.
    if (ScrambleText(stored, 0) != typed) return FALSE;
    // The file is read again because stored may have been fetched earlier and another station may
    // have set a new password since; that one must not be overwritten. The result is ignored: the
    // typed password was right even if the hash cannot be saved.
    if (GetString(kStartPasswordKey, "") == stored) SetStartPassword(typed);
    return TRUE;
}

CString CGlobalDaten::GetLockPassword()
{
    // Has to run before the mutex is taken, since GetString takes it in ReadSettings. That read
    // also refreshes g_lockPassword, so a password removed with an empty key is gone from the
    // fallback below as well.
    const CString stored = GetString(kStartPasswordKey, "");
    if (!stored.IsEmpty()) return stored;
    std::lock_guard<std::mutex> guard(g_soundMutex);
    return g_lockPath == GetFileName() ? g_lockPassword : CString();
}

ProfileCheck CGlobalDaten::KeepStartSettings()
{
    const CString path = GetFileName();
    FileStamp before;
    ProfileCheck check;
    const std::shared_ptr<const CProfileFile> file = LoadJudged(path, before, check);
    // Unlike ReadSettings, a damaged file is reported to the caller and leaves the kept state
    // untouched.
    if (check.problem != ProfileProblem::None) return check;
    const auto stored = file->GetValue(kSection, kStartPasswordKey);
    {
        std::lock_guard<std::mutex> guard(g_soundMutex);
        g_seenPath = path;
        g_seen = before;
        g_soundPath = path;
        g_sound = file;
        // From here on ReadSettings compares the password of this path with the kept one. A
        // missing key means no password at the start, while in later reads it leaves the kept
        // password alone.
        g_lockPath = path;
        g_lockPassword = stored ? CString(stored->c_str()) : CString();
    }
    NoteSound(path);
    return check;
}

void CGlobalDaten::ReadAgainIfChanged()
{
    const CString path = GetFileName();
    {
        const FileStamp now = StampOf(ProfilePathFromName(path));
        std::lock_guard<std::mutex> guard(g_soundMutex);
        // Damaged reads are stamped too, so a damaged file is not read again here until something
        // changes it. The block ends before ReadSettings, which takes the same mutex.
        if (g_seenPath == path && g_seen == now) return;
    }
    ReadSettings(path);
}

BOOL CGlobalDaten::HasReadSoundSettings()
{
    std::lock_guard<std::mutex> guard(g_soundMutex);
    return g_sound && g_soundPath == GetFileName();
}

BOOL CGlobalDaten::SetStartPassword(LPCTSTR text)
{
    CString typed = Lower(text);
    // Zeroed so that an empty password stores an empty value: the hashing is skipped and the lock
    // is removed.
    char hash[crypto_pwhash_STRBYTES] = {};
    if (!typed.IsEmpty() &&
        (!SodiumReady() || crypto_pwhash_str_alg(hash, typed, static_cast<unsigned long long>(typed.GetLength()),
                                                 crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                 crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0))
        return FALSE;
    SetString(kStartPasswordKey, hash);
    // Reads the value back to make sure it arrived. Each hash carries a fresh random salt, so an
    // equal text proves this very write and not an earlier one with the same password. A refusal
    // from an earlier write of this object also ends in FALSE.
    if (m_bWriteRefused || GetString(kStartPasswordKey, "") != hash) return FALSE;
    // Changed through the program: the lock goes by the new password from now on.
    NoteStationLocked(!typed.IsEmpty());
    // Taken only now, because both the read back and NoteStationLocked come before it and
    // GetString needs the same mutex.
    std::lock_guard<std::mutex> guard(g_soundMutex);
    g_lockPath = GetFileName();
    g_lockPassword = hash;
    return TRUE;
}
