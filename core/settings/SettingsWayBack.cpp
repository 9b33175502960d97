#include "core/settings/SettingsWayBack.h"

#include "core/backup/Backup.h"
#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "core/files/Shell.h"
#include "core/lang/LangString.h"
#include "core/lang/LanguageTable.h"
#include "core/settings/GlobalDaten.h"
#include "core/ui/UiServices.h"
#include "platform/base/Registry.h"
#include "platform/base/SafeFile.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr UINT kMissingText = 29987;
constexpr UINT kDamagedText = 29988;
constexpr UINT kDefaultsQuestion = 29989;
constexpr UINT kNoSettingsInBackup = 29990;
constexpr UINT kBackupSettingsUnusable = 29991;
constexpr UINT kTakenFromBackup = 29992;
constexpr UINT kMadeWithDefaults = 29993;

constexpr const char* kLockedEntry = "StartLocked";
constexpr const char* kSettingsName = "data.ini";
// The file of the defaults as the start leaves a new folder's: the password's key, empty.
constexpr const char* kDefaultSettings = "[GLOBAL]\r\nOption=\r\n";

bool Exists(const std::string& osPath)
{
    struct stat st;
    return ::lstat(osPath.c_str(), &st) == 0;
}

// A free name beside the file for the damaged one it replaces: "data-beschaedigt-<date>-<time>.ini",
// with "-2", "-3" ... where that is taken.
std::string KeptPath(const std::string& osPath)
{
    const size_t slash = osPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : osPath.substr(0, slash + 1);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = folder + "data-beschaedigt-" + stamp;
    std::string kept = stem + ".ini";
    for (int n = 2; Exists(kept); ++n) kept = stem + "-" + std::to_string(n) + ".ini";
    return kept;
}

// Puts bytes, checked as the start checks the file, in place of the settings at path. A damaged
// file there is renamed aside first (kept receives its name); the new file then takes only a
// free name, so a file another station made meanwhile stays. FALSE after saying why when
// nothing was put in place: the bytes do not pass (unusable receives what is wrong, nothing is
// shown), or a file error (shown).
bool PlaceSettings(const CString& path, const std::string& bytes, bool needPassword, CString& kept,
                   CString& unusable)
{
    kept.Empty();
    unusable.Empty();
    const std::string osPath = ProfilePathFromName(path);
    CSafeFileWriter writer;
    if (!writer.BeginOsPath(osPath, SafeTarget::NewName) || !writer.Write(bytes.data(), bytes.size()) ||
        !writer.Finish()) {
        const DWORD error = GetLastError();
        writer.Discard();
        SetLastError(error);
        ShowLastFileError(path);
        return false;
    }
    CProfileFile file;
    ProfileCheck check;
    if (!file.Load(writer.GetTempOsPath())) {
        check.problem = ProfileProblem::Unreadable;
        check.error = GetLastError();
    } else {
        check = CheckSharedSettingsSnapshot(file, path);
    }
    if (check.problem != ProfileProblem::None) {
        unusable = SharedSettingsProblemReason(path, check);
    } else if (needPassword && file.GetValue("GLOBAL", kStartPasswordKey).value_or("").empty()) {
        unusable = TranslateText("Sie enthält kein Startkennwort, diese Station lief aber zuletzt mit einem.");
    }
    if (!unusable.IsEmpty()) {
        writer.Discard();
        return false;
    }
    // Mended meanwhile (another station took its way back): that file stays.
    if (CheckSharedSettingsFile(path).problem == ProfileProblem::None) {
        writer.Discard();
        return true;
    }
    if (Exists(osPath)) {
        const std::string keptPath = KeptPath(osPath);
        if (std::rename(osPath.c_str(), keptPath.c_str()) == 0) {
            kept = codepage::Utf8ToCp1252(keptPath).c_str();
        } else if (errno != ENOENT) {
            platform::SetLastErrorFromErrno(errno);
            writer.Discard();
            ShowLastFileError(path);
            return false;
        }
    }
    if (!writer.Commit() && GetLastError() != ERROR_FILE_EXISTS) {
        ShowLastFileError(path);
        return false;
    }
    return true;
}

// The last backup made at this station, where it still stands; else empty.
CString LastBackupThere()
{
    const CString last = GetLastBackupPath();
    return !last.IsEmpty() && Exists(ProfilePathFromName(last)) ? last : CString();
}

CString KeptSentence(const CString& kept)
{
    if (kept.IsEmpty()) return CString();
    CString text;
    text.Format(TranslateText(" Die beschädigte Datei liegt daneben als %s.").GetString(), kept.GetString());
    return text;
}

// "Aus Sicherung...": an archive chosen (the last backup of this station shown first), read
// through and checked, and its settings file put in place. TRUE when a file now stands.
bool TakeFromBackup(const CString& path, bool locked)
{
    CString fileName("*.bk3"), folder;
    const CString last = LastBackupThere();
    if (!last.IsEmpty()) {
        const int slash = last.ReverseFind('/');
        folder = last.Left(slash + 1);
        fileName = last.Mid(slash + 1);
    }
    CString archive;
    if (!ShowOpenFileDialog(kBackupOpenFilter, folder.IsEmpty() ? nullptr : folder.GetString(), fileName, archive))
        return false;
    std::string bytes;
    BOOL found = FALSE;
    if (!ReadDataFileFromBackup(archive, kSettingsName, bytes, found)) return false;
    CLangString text;
    if (!found) {
        text.Format(kNoSettingsInBackup, archive.GetString());
        GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
        return false;
    }
    CString kept, unusable;
    if (!PlaceSettings(path, bytes, locked, kept, unusable)) {
        if (!unusable.IsEmpty()) {
            text.Format(kBackupSettingsUnusable, archive.GetString(), unusable.GetString());
            GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
        }
        return false;
    }
    text.Format(kTakenFromBackup, path.GetString(), archive.GetString(), KeptSentence(kept).GetString());
    GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
    return true;
}

// "Standardwerte...": the question that names what returns to its default, then a file of the
// defaults. TRUE when a file now stands.
bool StartWithDefaults(const CString& path)
{
    CFileStatus status;
    const CString breaks = CFile::GetStatus(GetDataFilePath("pausen.txt"), status)
                               ? TranslateText(" Die Pausenregeln (pausen.txt) bleiben, wie sie sind.")
                               : TranslateText(" Die Pausenregeln (pausen.txt) fehlen ebenfalls: Es gelten auch die "
                                               "Standardpausen.");
    CLangString question;
    question.Format(kDefaultsQuestion, path.GetString(), breaks.GetString());
    if (GetUiServices().ShowMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return false;
    CString kept, unusable;
    if (!PlaceSettings(path, kDefaultSettings, false, kept, unusable)) return false;
    CLangString text;
    text.Format(kMadeWithDefaults, path.GetString(), KeptSentence(kept).GetString());
    GetUiServices().ShowMessageBox(text, MB_ICONINFORMATION);
    return true;
}

}  // namespace

void NoteStationLocked(BOOL locked)
{
    AfxGetProfileStore().WriteProfileInt(AfxGetAppName(), kLockedEntry, locked ? 1 : 0);
}

BOOL StationLastRanLocked()
{
    return AfxGetProfileStore().GetProfileInt(AfxGetAppName(), kLockedEntry, 0) != 0;
}

BOOL HasSettingsWayBack(const ProfileCheck& check)
{
    switch (check.problem) {
        case ProfileProblem::None:
        case ProfileProblem::Unreadable:
        case ProfileProblem::Folder:
        case ProfileProblem::DanglingLink:
        case ProfileProblem::LinkLoop:
            return FALSE;
        default:
            return TRUE;
    }
}

BOOL OfferSettingsWayBack(const CString& path, const ProfileCheck& check)
{
    const bool locked = StationLastRanLocked() != FALSE;
    for (;;) {
        CString ways = TranslateText(
            "<br><br>[Aus Sicherung...] übernimmt allein die Einstellungsdatei aus einer Datensicherung dieses "
            "Programms; die Datendatei und alle übrigen Dateien bleiben, wie sie sind.");
        const CString last = LastBackupThere();
        if (!last.IsEmpty()) {
            CString line;
            line.Format(TranslateText(" Die letzte Sicherung dieser Station ist schon gewählt: %s.").GetString(),
                        last.GetString());
            ways += line;
        }
        ways += locked ? TranslateText("<br>Diese Station lief zuletzt mit Startkennwort: Sie startet nur mit den "
                                       "Einstellungen einer Sicherung, die ein Kennwort enthalten.")
                       : TranslateText("<br>[Standardwerte...] startet nach einer Rückfrage mit den "
                                       "Standardeinstellungen.");
        ways += TranslateText("<br>[Beenden] beendet das Programm und lässt alles, wie es ist.");
        CLangString text;
        if (check.problem == ProfileProblem::Missing)
            text.Format(kMissingText, path.GetString(), ways.GetString());
        else
            text.Format(kDamagedText, path.GetString(), SharedSettingsProblemReason(path, check).GetString(),
                        ways.GetString());
        std::vector<CString> buttons{TranslateText("Aus Sicherung...")};
        if (!locked) buttons.push_back(TranslateText("Standardwerte..."));
        buttons.push_back(TranslateText("Beenden"));
        const int end = static_cast<int>(buttons.size());
        const int answer = GetUiServices().ShowChoiceBox(text, MB_ICONSTOP | (locked ? MB_DEFBUTTON2 : MB_DEFBUTTON3),
                                                         buttons);
        if (answer <= 0 || answer >= end) return FALSE;
        if (answer == 1 ? TakeFromBackup(path, locked) : StartWithDefaults(path)) return TRUE;
    }
}
