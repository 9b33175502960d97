// The backup archive (".bk3"): files of the data and picture folders, each after a 96-byte
// header. Writing and restoring work on a path; WriteBackup and RestoreBackup ask the user for
// it first.
#pragma once

#include "platform/base/afx.h"

#include <functional>
#include <string>

// One header of the archive; all numbers 32-bit little-endian.
struct CBackupHeader
{
    DWORD nMagic = 0;      // the number of string 131 (23)
    char szName[80] = {};  // file name without folder, NUL-terminated
    DWORD nLength = 0;     // bytes of the file that follow the header
    DWORD nCount = 0;      // files in the archive
    DWORD nKind = 0;       // 0 data folder, 1 picture folder

    static constexpr UINT SIZE = 96;
    void ToBytes(BYTE* bytes) const;
    void FromBytes(const BYTE* bytes);
};

enum BackupFolderKind {
    BACKUP_DATA_FOLDER = 0,
    BACKUP_PICTURE_FOLDER = 1,
};

// Appends "daten/" + the file name.
void AddBackupFile(CStringArray& list, LPCTSTR fileName);
// Appends the shared files of the data folder that exist: the settings, the record file, both
// group files and the break rules.
void AddDataFolderBackupFiles(CStringArray& list);

// Asks for the archive ("<base name>.bk3" proposed) and writes it; FALSE on cancel or failure.
BOOL WriteBackup(const CStringArray& list, LPCTSTR baseName);
// Writes the listed files that exist ("daten/name" or "bilder/name") into the archive; the
// record file is read under one shared lock over its whole length. The archive is written
// beside its path and renamed over it when complete and flushed, so a failed backup leaves an
// earlier archive as it was. The parts of archives that backups cut off left in that folder go
// first; while it writes, the folder is noted for the user (per-user value "BackupFolder"), so
// that the next start removes the part a kill leaves. FALSE, after the file-error box, when the archive cannot be
// written or a listed file exists but cannot be copied whole; FALSE, after a message, when the
// archive would be one of the files or lie in the data or picture folder; FALSE, after the
// file-error box, when none of the listed files exists.
BOOL WriteBackupTo(const CStringArray& list, LPCTSTR archivePath);

// The archive the last backup made by this user at this station wrote (its whole path, noted as
// per-user value "LastBackup" once it is complete), or empty.
CString GetLastBackupPath();
// Reads an archive through and checks it as a restore does, touching no file, and gives the
// bytes of the data folder's file of that name (letter case aside). FALSE, after saying what is
// wrong (the file-error box, or 217, 29900, 29901), when the archive cannot be read or is wrong,
// cut or damaged; TRUE with found clear when it is sound but does not hold the file.
BOOL ReadDataFileFromBackup(LPCTSTR archivePath, LPCTSTR name, std::string& bytes, BOOL& found);

// Called with the file's name after each chunk copied into an archive, while the record file's
// lock is held; tests act there as another station. Empty: nothing is called.
using BackupChunkHook = std::function<void(const CString& name)>;
void SetBackupChunkHook(BackupChunkHook hook);

// Asks for an archive and for confirmation, then restores it.
BOOL RestoreBackup();
// Reads and checks the whole archive, writing each file beside its target; only when all are
// complete are they renamed into place, the old files kept beside until the last is in place. A
// wrong, cut or damaged archive changes nothing and says what was wrong. FALSE on any failure.
// A rename that fails puts every old file back and is shown. The steps are kept in a journal
// in the data folder (".quendal.restore", locked while it runs): a restore cut off in the middle
// is finished, or undone, by FinishInterruptedRestore. While another station restores, nothing
// is done and the record file is shown as in use.
BOOL RestoreBackupFrom(LPCTSTR archivePath);

// At start, once the data folder exists: removes the part of an archive that a killed backup
// left in the folder noted for the user; finishes a restore that was cut off (all new files
// when all had been written, else all old ones), then removes the temporary files of this
// program's writers that no process holds in the data and picture folders (none where the
// folder cannot tell, having no locks). FALSE, doing nothing more, while another station
// restores.
BOOL FinishInterruptedRestore();

// Called with -1 once every new and kept file is beside its target, before the journal says
// "commit"; with 0, 1, ... before each file is put into place; and once after the last. Tests
// end the process there. Empty: nothing is called.
using RestoreStepHook = std::function<void(int step)>;
void SetRestoreStepHook(RestoreStepHook hook);

// The file dialogs' filters; a name typed in the save dialog gets ".bk3".
inline constexpr const char* kBackupSaveFilter = "Backup-Datei (*.bk3)|*.bk3||";
inline constexpr const char* kBackupOpenFilter = "Sicherungen (*.bk3)|*.bk3||";
inline constexpr const char* kBackupExtension = "bk3";

// How long the last backup held the lock on the record file, in microseconds.
ULONGLONG GetBackupLockHoldMicros();

inline constexpr UINT IDS_BACKUP_MAGIC = 131;  // "23"
inline constexpr UINT IDS_RESTORE_CONFIRM = 214;
inline constexpr UINT IDS_RESTORE_DONE = 215;
inline constexpr UINT IDS_BACKUP_DONE = 216;
inline constexpr UINT IDS_RESTORE_WRONG_ARCHIVE = 217;
inline constexpr UINT IDS_RESTORE_CUT_ARCHIVE = 29900;
inline constexpr UINT IDS_RESTORE_DAMAGED_ARCHIVE = 29901;
inline constexpr UINT IDS_BACKUP_ARCHIVE_AMONG_SOURCES = 29902;
