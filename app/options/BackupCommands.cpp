// The options view's backup and restore commands over the archive of the core.
#include "app/options/OptionDialogs.h"
#include "app/options/OptionSupport.h"

#include "core/backup/Backup.h"
#include "core/lang/LangString.h"

namespace {
constexpr UINT kIdsAppTitle = 57344;
}

BOOL BackupDataFolder()
{
    CStringArray files;
    AddDataFolderBackupFiles(files);
    CLangString title;
    title.LoadString(kIdsAppTitle);
    title.Remove(' ');
    if (!WriteBackup(files, title)) return FALSE;
    ShowOptionMessageId(IDS_BACKUP_DONE, MB_ICONINFORMATION);
    return TRUE;
}

BOOL RestoreDataFolder()
{
    if (!RestoreBackup()) return FALSE;
    ShowOptionMessageId(IDS_RESTORE_DONE, MB_ICONINFORMATION);
    return TRUE;
}
