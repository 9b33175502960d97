// The settings that all stations share: section "GLOBAL" of "data.ini" in the data folder.
// Nothing is cached: every read goes to the file and every write goes to it at once.
#pragma once

#include "platform/base/afx.h"
#include "platform/base/ProfileFile.h"

class CGlobalDaten
{
public:
    CGlobalDaten();
    virtual ~CGlobalDaten();

    // The file: the name as it stands with the absolute-path flag, else "data.ini" in the data
    // folder.
    virtual CString GetFileName();
    // The stored text of the key, or the default when the file or key is missing (at most 8095
    // characters).
    virtual CString GetString(LPCTSTR key, LPCTSTR defaultValue);
    // While the file is damaged (CheckSharedSettingsFile), the settings are read from the last
    // snapshot this station read while it was sound, and that is told once (as a refused write).
    // Writes at once; the outcome is not returned. A damaged file is not written: the write
    // waits as a report that the program shows once (ShowPendingSettingsRefusal), or that the
    // dialog whose OK asked for it tells at once (TellUnsavedChange), so that a damaged file is
    // never healed into one that starts every station on the defaults. A write the system
    // refuses (ProfileProblem::Unwritable, with its error) is reported the same way, also while
    // the file is a new folder's, not there yet.
    virtual void SetString(LPCTSTR key, LPCTSTR value);
    // A write through this object was refused because the file is damaged or the system would
    // not write it (and told so).
    BOOL WasWriteRefused() const { return m_bWriteRefused; }
    // This station has read the file while it was sound, during this run.
    BOOL HasReadSoundSettings();
    // Reads the file again when a stat says it changed since it was last read (by any object):
    // the running program does so at idle time, so that the last sound snapshot is never older
    // than a few seconds while the file reads sound, and damage never brings back settings
    // replaced since.
    void ReadAgainIfChanged();

    // An empty or missing text gives the default; any other text its leading number (0 without
    // digits).
    int GetInt(LPCTSTR key, int defaultValue);
    void SetInt(LPCTSTR key, int value);
    double GetDouble(LPCTSTR key, double defaultValue);
    void SetDouble(LPCTSTR key, double value);
    ULONG GetULong(LPCTSTR key, ULONG defaultValue);
    void SetULong(LPCTSTR key, ULONG value);

    // A text other than the default is unscrambled (ScrambleText).
    CString GetScrambledString(LPCTSTR key, LPCTSTR defaultValue);
    void SetScrambledString(LPCTSTR key, LPCTSTR text);

    // count yes/no values packed into bytes, bit (i mod 8) of byte (i div 8), stored as decimal
    // bytes joined by ","; bytes that are not stored are 255 with defaultOn, else 0.
    void GetBitArray(LPCTSTR key, int* values, int count, BOOL defaultOn);
    void SetBitArray(LPCTSTR key, const int* values, int count);

    // The start password (key "Option"), stored as an Argon2id hash of the lower-cased password.
    // An empty text stores the empty value: no password. A value in the older scrambled form is
    // checked once as such and replaced by a hash after the first correct entry.
    BOOL HasStartPassword();
    // TRUE when the text is the password (letter case aside), or when none is set. A damaged
    // hash accepts no text.
    BOOL CheckStartPassword(LPCTSTR text);
    // The same against a stored value taken before (the prompt's, read before it opened).
    BOOL CheckStartPasswordAgainst(const CString& stored, LPCTSTR text);
    static BOOL IsStoredPasswordDamaged(const CString& stored);
    // The stored password a lock is checked against: the file's, or, where it holds none (its
    // key lost or misspelt), the one kept at the start or set through the program since, so
    // that a lock never opens because the file changed under the station.
    CString GetLockPassword();
    // The start's one read of the file, judged as CheckSharedSettingsSnapshot does; when it
    // passes, that very snapshot is this station's sound copy and its password the one the lock
    // goes by, so that damage after the check never starts the station on another read.
    ProfileCheck KeepStartSettings();
    // TRUE when the stored hash cannot be checked: not of the form SetStartPassword writes, or
    // with a cost above the one it uses (a damaged or planted setting); it is never computed.
    BOOL IsStartPasswordDamaged();
    // FALSE when the hash could not be made or the file not written; once written, it is the
    // password the lock goes by.
    BOOL SetStartPassword(LPCTSTR text);
    // Makes the start password's key the section's first line (with the empty value, no
    // password, when it is missing), so that a file cut after any key still holds it; the start
    // does so once the file has passed its check. FALSE when nothing was written.
    BOOL PutStartPasswordKeyFirst();

protected:
    BOOL m_bAbsolutePath;
    CString m_strFileName;
    CString m_strSection;
    BOOL m_bWriteRefused;
    ProfileCheck m_refusal;  // why the first refused write was refused
    friend BOOL TellUnsavedChange(CGlobalDaten& settings, BOOL stored);
};

// Scrambles (direction 1) or unscrambles (0) a text with the program's keyless scramble of
// letters and digits; the text is lower-cased first.
CString ScrambleText(LPCTSTR text, int direction);

inline constexpr const char* kStartPasswordKey = "Option";

// Whether the shared settings file can be used as it stands, judged alike at the start, at
// every read and at every write: CheckProfileSection, where a missing or blank file and a
// section without a key are damaged only beside a record file that holds records (a new data
// folder's file is missing or blank, and one the program wrote starts with the start
// password's key).
ProfileCheck CheckSharedSettingsFile(const CString& path);
// The same judgement of a snapshot taken under the writers' lock.
ProfileCheck CheckSharedSettingsSnapshot(const CProfileFile& file, const CString& path);
// Where a damaged file was met: at the start (the program ends), at a read while it runs (the
// last sound snapshot is read), at a write while it runs (the write is not made), at the
// password prompt of a station that never read it sound (the lock stays).
enum class SettingsUse { Start, Read, Write, Password };
// What is wrong, for the user, naming the file: text 29984 at the start, the text of settings read from the last sound snapshot, of a refused write or of the kept
// lock while it runs. A file that cannot be opened or read: the file-error box; one the system
// would not write (Unwritable): text 29940 with the system's cause.
CString SharedSettingsProblemText(const CString& path, const ProfileCheck& check, SettingsUse use);
// What is wrong alone, one sentence ("Sie fehlt, ..."); the file-error text for a file that
// cannot be read, empty for a sound one.
CString SharedSettingsProblemReason(const CString& path, const ProfileCheck& check);
// The report of a damaged file met by a read or a refused write, once per file until it reads
// sound or a write to it goes through again: taken (and
// shown) at the program's idle time, not inside the writer's caller (a view or frame being
// destroyed, an exit at the end of the session).
BOOL TakeSettingsRefusal(CString& text);
void ShowPendingSettingsRefusal();
// After the writes a user asked for (an OK in a settings dialog; stored FALSE where what was read
// back differs): a refused write (a damaged file, or one the system would not write) is told now,
// every time, with its cause (and is not told again at idle time); a read-back that differs with
// the "not saved" box. TRUE when
// nothing was refused or failed. Writes nobody asked for are told once (ShowPendingSettingsRefusal).
BOOL TellUnsavedChange(CGlobalDaten& settings, BOOL stored = TRUE);
