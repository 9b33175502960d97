#include "core/backup/Backup.h"

#include "core/files/FileError.h"
#include "core/files/Folders.h"
#include "platform/base/SafeFile.h"
#include "core/files/Shell.h"
#include "core/lang/LangString.h"
#include "core/store/VarBase.h"
#include "core/ui/UiServices.h"
#include "platform/base/ProfileFile.h"
#include "platform/base/Registry.h"
#include "platform/base/Resources.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT kChunk = 30000;
constexpr const char* kRecordFileName = "quendal.vdt";
constexpr DWORD kErrorFileTooLarge = 223;  // ERROR_FILE_TOO_LARGE

ULONGLONG g_lockHoldMicros = 0;

void PutLe32(BYTE* p, DWORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}

DWORD GetLe32(const BYTE* p)
{
    return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

DWORD Magic()
{
    LPCTSTR text = FindResourceString(IDS_BACKUP_MAGIC);
    return static_cast<DWORD>(AnsiToInt(text ? text : "23"));
}

void ShowMessageId(UINT id, UINT type)
{
    CLangString text;
    text.LoadString(id);
    GetUiServices().ShowMessageBox(text, type);
}

// An existing name that differs only in case stands for the one asked for.
CString Resolved(const CString& path)
{
    return CString(codepage::Utf8ToCp1252(ProfilePathFromName(path)));
}

// A shared lock taken with the record store's retry rule: it keeps out the stations' exclusive
// locks on the same bytes while the file is read.
BOOL LockSharedWithRetry(CFile& file, ULONGLONG offset, ULONGLONG length)
{
    const CVarBase::LockTiming timing = CVarBase::GetLockTiming();
    auto tick = [&] { return timing.tick ? timing.tick() : GetTickCount(); };
    const DWORD start = tick();
    while (DWORD(tick() - start) < timing.nTotalMs) {
        try {
            platform::LockRangeShared(file, offset, length);
            return TRUE;
        } catch (CFileException* e) {
            e->Delete();
        }
        if (timing.sleep)
            timing.sleep(timing.nIntervalMs);
        else
            Sleep(timing.nIntervalMs);
    }
    SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
}

BackupChunkHook g_chunkHook;
RestoreStepHook g_restoreStepHook;

struct Source
{
    CString name;  // without folder
    CString path;
    DWORD kind = BACKUP_DATA_FOLDER;
    bool recordFile = false;
    std::unique_ptr<CFile> file;
};

// Copies exactly length bytes from the source into the archive. FALSE with the last error set
// when a read or write fails or the source ends early.
BOOL CopyBytes(CFile& from, CSafeFileWriter& to, ULONGLONG length, BYTE* buffer, CString& failedPath,
               const Source& source, LPCTSTR archivePath)
{
    while (length > 0) {
        const UINT want = static_cast<UINT>(std::min<ULONGLONG>(kChunk, length));
        UINT got = 0;
        try {
            got = from.Read(buffer, want);
        } catch (CFileException* e) {
            e->Delete();
            failedPath = source.path;
            return FALSE;
        }
        if (got < want) {
            SetLastError(ERROR_HANDLE_EOF);
            failedPath = source.path;
            return FALSE;
        }
        if (!to.Write(buffer, got)) {
            failedPath = archivePath;
            return FALSE;
        }
        length -= got;
        if (g_chunkHook) g_chunkHook(source.name);
    }
    return TRUE;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the archive would be one of the sources, or lie in the data or picture folder (links,
// "..", and names that differ only in case included).
bool ArchiveAmongSources(LPCTSTR archivePath, const std::vector<Source>& sources)
{
    std::string target = ProfilePathFromName(archivePath);
    struct stat archive;
    if (::stat(target.c_str(), &archive) == 0) {
        for (const Source& s : sources) {
            struct stat source;
            if (::fstat(s.file->m_hFile, &source) == 0 && SameFile(archive, source)) return true;
        }
    }
    char resolved[PATH_MAX];
    if (::realpath(target.c_str(), resolved)) target = resolved;
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    struct stat where;
    if (::stat(folder.c_str(), &where) != 0) return false;
    for (const CString& own : {GetDataFilePath(""), GetPictureFilePath("")}) {
        struct stat st;
        if (::stat(ProfilePathFromName(own).c_str(), &st) == 0 && SameFile(where, st)) return true;
    }
    return false;
}

// The per-user note of the folder an archive is being written in (cp1252), removed when the
// backup ends; a backup that was killed leaves it for the next start.
constexpr const char* kPartialArchiveEntry = "BackupFolder";

class PartialArchiveNote
{
public:
    explicit PartialArchiveNote(const std::string& osFolder)
    {
        AfxGetProfileStore().WriteProfileString(AfxGetAppName(), kPartialArchiveEntry,
                                                codepage::Utf8ToCp1252(osFolder.empty() ? "./" : osFolder).c_str());
    }
    ~PartialArchiveNote() { AfxGetProfileStore().WriteProfileString(AfxGetAppName(), kPartialArchiveEntry, nullptr); }
    PartialArchiveNote(const PartialArchiveNote&) = delete;
    PartialArchiveNote& operator=(const PartialArchiveNote&) = delete;
};

constexpr const char* kLastBackupEntry = "LastBackup";

// The parts of archives that a killed backup left in the folder noted for the user.
void RemovePartialArchives()
{
    CRegistryStore& store = AfxGetProfileStore();
    const std::string folder = store.GetProfileString(AfxGetAppName(), kPartialArchiveEntry, "");
    if (folder.empty()) return;
    RemoveStaleTemporaryFiles(codepage::Cp1252ToUtf8(folder));
    store.WriteProfileString(AfxGetAppName(), kPartialArchiveEntry, nullptr);
}

}  // namespace

void CBackupHeader::ToBytes(BYTE* bytes) const
{
    std::memset(bytes, 0, SIZE);
    PutLe32(bytes, nMagic);
    std::memcpy(bytes + 4, szName, sizeof szName);
    bytes[4 + 79] = 0;
    PutLe32(bytes + 84, nLength);
    PutLe32(bytes + 88, nCount);
    PutLe32(bytes + 92, nKind);
}

void CBackupHeader::FromBytes(const BYTE* bytes)
{
    nMagic = GetLe32(bytes);
    std::memcpy(szName, bytes + 4, sizeof szName);
    nLength = GetLe32(bytes + 84);
    nCount = GetLe32(bytes + 88);
    nKind = GetLe32(bytes + 92);
}

ULONGLONG GetBackupLockHoldMicros()
{
    return g_lockHoldMicros;
}

void AddBackupFile(CStringArray& list, LPCTSTR fileName)
{
    CString entry;
    entry.Format("daten/%s", fileName ? fileName : "");
    list.Add(entry);
}

void AddDataFolderBackupFiles(CStringArray& list)
{
    static const char* const kFiles[] = {"data.ini", kRecordFileName, "mitarbeitergruppen.txt",
                                         "arbeitsgruppen.txt", "pausen.txt"};
    for (const char* name : kFiles) {
        CFileStatus status;
        if (CFile::GetStatus(Resolved(GetDataFilePath(name)), status)) AddBackupFile(list, name);
    }
}

BOOL WriteBackup(const CStringArray& list, LPCTSTR baseName)
{
    CString fileName, path;
    fileName.Format("%s.%s", baseName ? baseName : "", kBackupExtension);
    if (!ShowSaveFileDialog(kBackupSaveFilter, nullptr, kBackupExtension, fileName, path)) return FALSE;
    // A name typed without extension gets the archive's.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    if (path.Mid(slash + 1).Find('.') < 0) path += CString(".") + kBackupExtension;
    return WriteBackupTo(list, path);
}

void SetBackupChunkHook(BackupChunkHook hook)
{
    g_chunkHook = std::move(hook);
}

BOOL WriteBackupTo(const CStringArray& list, LPCTSTR archivePath)
{
    g_lockHoldMicros = 0;
    // First the sources, so that every header counts the files written. A missing one is left
    // out; one that exists but cannot be read fails the backup.
    std::vector<Source> sources;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CString& entry = list[i];
        Source s;
        s.kind = entry.Find("bilder/") >= 0 && entry.Find("daten/") < 0 ? BACKUP_PICTURE_FOLDER
                                                                        : BACKUP_DATA_FOLDER;
        s.name = entry;
        s.name.Replace("daten/", "");
        s.name.Replace("bilder/", "");
        s.path =
            Resolved(s.kind == BACKUP_PICTURE_FOLDER ? GetPictureFilePath(s.name) : GetDataFilePath(s.name));
        s.file = std::make_unique<CFile>();
        s.recordFile = s.kind == BACKUP_DATA_FOLDER && s.name.CompareNoCase(kRecordFileName) == 0;
        CFileException error;
        if (!s.file->Open(s.path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) {
            if (error.m_cause == CFileException::fileNotFound || error.m_cause == CFileException::badPath)
                continue;
            SetLastError(static_cast<DWORD>(error.m_lOsError));
            ShowLastFileError(s.path);
            return FALSE;
        }
        sources.push_back(std::move(s));
    }

    // No file found (the data folder gone, a share not reached): an empty archive would pass for a
    // backup that no restore takes. The earlier archive stays.
    if (sources.empty()) {
        const CString folder = GetDataFilePath("");
        CFileStatus status;
        const bool folderThere = CFile::GetStatus(Resolved(folder), status) != FALSE;
        SetLastError(folderThere ? CFileException::fileNotFound : CFileException::badPath);
        ShowLastFileError(folderThere ? Resolved(GetDataFilePath(kRecordFileName)) : folder);
        return FALSE;
    }
    if (ArchiveAmongSources(archivePath, sources)) {
        ShowMessageId(IDS_BACKUP_ARCHIVE_AMONG_SOURCES, MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The archive is written beside its target and replaces it only when complete; what an
    // earlier backup to any name there left when it was cut off goes first. The folder is noted
    // for the user while the archive is written, so that the next start removes the part a kill
    // leaves.
    const std::string target = ProfilePathFromName(archivePath);
    const size_t slash = target.rfind('/');
    const std::string archiveFolder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    RemoveStaleTemporaryFiles(archiveFolder);
    const PartialArchiveNote note(archiveFolder);
    CSafeFileWriter archive;
    if (!archive.Begin(archivePath)) {
        ShowLastFileError(archivePath);
        return FALSE;
    }
    std::unique_ptr<BYTE[]> buffer(new BYTE[kChunk]);
    const DWORD magic = Magic();
    CString failedPath;
    BOOL ok = TRUE;
    for (Source& s : sources) {
        // The record file under one shared lock over all of it, so that no station's write
        // tears it; the stations' exclusive locks of blocks, also past the end, wait for it.
        const bool recordFile = s.recordFile;
        if (recordFile && !LockSharedWithRetry(*s.file, 0, VAR_ALLOC_LOCK_OFFSET)) {
            failedPath = s.path;
            ok = FALSE;
            break;
        }
        const auto lockedAt = std::chrono::steady_clock::now();
        ULONGLONG length = 0;
        try {
            length = s.file->GetLength();
        } catch (CFileException* e) {
            e->Delete();
            failedPath = s.path;
            ok = FALSE;
        }
        if (ok && length > 0xFFFFFFFFull) {
            SetLastError(kErrorFileTooLarge);
            failedPath = s.path;
            ok = FALSE;
        }
        if (ok) {
            CBackupHeader header;
            header.nMagic = magic;
            std::strncpy(header.szName, s.name.GetString(), 79);
            header.nLength = static_cast<DWORD>(length);
            header.nCount = static_cast<DWORD>(sources.size());
            header.nKind = s.kind;
            BYTE bytes[CBackupHeader::SIZE];
            header.ToBytes(bytes);
            if (!archive.Write(bytes, sizeof bytes)) {
                failedPath = archivePath;
                ok = FALSE;
            }
        }
        if (ok) ok = CopyBytes(*s.file, archive, length, buffer.get(), failedPath, s, archivePath);
        if (recordFile) {
            try {
                s.file->UnlockRange(0, VAR_ALLOC_LOCK_OFFSET);
            } catch (CFileException* e) {
                e->Delete();
            }
            g_lockHoldMicros = static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                          std::chrono::steady_clock::now() - lockedAt)
                                                          .count());
        }
        if (!ok) break;
    }
    for (Source& s : sources) s.file->Abort();
    // Flushed, renamed over the target and the folder flushed; a failure keeps the earlier
    // archive.
    if (ok && !archive.Commit()) {
        failedPath = archivePath;
        ok = FALSE;
    }
    if (!ok) {
        const DWORD error = GetLastError();
        archive.Discard();
        SetLastError(error);
        ShowLastFileError(failedPath);
        return FALSE;
    }
    char whole[PATH_MAX];
    const std::string made = ::realpath(target.c_str(), whole) ? std::string(whole) : target;
    AfxGetProfileStore().WriteProfileString(AfxGetAppName(), kLastBackupEntry, codepage::Utf8ToCp1252(made).c_str());
    return TRUE;
}

CString GetLastBackupPath()
{
    return CString(AfxGetProfileStore().GetProfileString(AfxGetAppName(), kLastBackupEntry, "").c_str());
}

BOOL RestoreBackup()
{
    CString fileName("*.bk3"), path;
    if (!ShowOpenFileDialog(kBackupOpenFilter, nullptr, fileName, path)) return FALSE;
    CLangString question;
    question.LoadString(IDS_RESTORE_CONFIRM);
    if (GetUiServices().ShowMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return FALSE;
    return RestoreBackupFrom(path);
}

namespace {

// A plain file name: not empty, not "." or "..", without a folder or drive part.
bool IsPlainName(const CString& name)
{
    return !name.IsEmpty() && name != "." && name != ".." && name.FindOneOf("\\/:") < 0;
}

// Where the bytes of one file of an archive go: write for each chunk, finish after the last.
struct ArchiveSink
{
    std::function<bool(const BYTE* data, UINT size)> write;
    std::function<bool()> finish;
};
using ArchiveEntryStart = std::function<bool(const CBackupHeader& header, const CString& name, ArchiveSink& sink)>;
constexpr UINT kSinkFailed = static_cast<UINT>(-1);

// Reads an archive through, checking every header and length; each file's bytes go to the sink
// that start gives it (no sink: skipped). 0 when the archive is whole and sound, else the message
// that says what is wrong (wrong, cut or damaged), or kSinkFailed when start or a sink failed. A
// file error of the archive is thrown.
UINT ReadArchive(CFile& archive, const ArchiveEntryStart& start)
{
    const DWORD magic = Magic();
    std::unique_ptr<BYTE[]> buffer(new BYTE[kChunk]);
    for (DWORD files = 0;;) {
        BYTE bytes[CBackupHeader::SIZE];
        if (archive.Read(bytes, sizeof bytes) < sizeof bytes) return IDS_RESTORE_CUT_ARCHIVE;
        CBackupHeader header;
        header.FromBytes(bytes);
        if (header.nMagic != magic) return IDS_RESTORE_WRONG_ARCHIVE;
        if (std::memchr(header.szName, 0, sizeof header.szName) == nullptr) return IDS_RESTORE_DAMAGED_ARCHIVE;
        const CString name(header.szName);
        if (!IsPlainName(name) || header.nKind > BACKUP_PICTURE_FOLDER) return IDS_RESTORE_DAMAGED_ARCHIVE;
        ArchiveSink sink;
        if (!start(header, name, sink)) return kSinkFailed;
        for (DWORD left = header.nLength; left > 0;) {
            const UINT want = std::min<DWORD>(kChunk, left);
            if (archive.Read(buffer.get(), want) < want) return IDS_RESTORE_CUT_ARCHIVE;
            if (sink.write && !sink.write(buffer.get(), want)) return kSinkFailed;
            left -= want;
        }
        if (sink.finish && !sink.finish()) return kSinkFailed;
        if (++files >= header.nCount) return 0;
    }
}

}  // namespace

namespace {

constexpr const char* kJournalName = ".quendal.restore";
constexpr const char* kJournalHeader = "quendal-restore 1";

std::string OsFolder(const CString& folder)
{
    return ProfilePathFromName(folder);
}

std::string BaseOsFolder()
{
    std::string base = OsFolder(GetBaseFolder());
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

// Paths in the journal are relative to the base folder where they lie in it, so that another
// station that reaches the shared folder by another path can finish the restore.
std::string ToJournalPath(const std::string& osPath)
{
    const std::string base = BaseOsFolder();
    return osPath.compare(0, base.size(), base) == 0 ? osPath.substr(base.size()) : osPath;
}

std::string FromJournalPath(const std::string& path)
{
    return !path.empty() && path[0] == '/' ? path : BaseOsFolder() + path;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

int SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int err = ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
    ::close(fd);
    return err;
}

// One file of a restore: the new bytes beside the target, and the old file kept beside it (a
// second name of it, or a copy) until every new file is in place. keep is empty when there was
// no old file.
struct RestoreEntry
{
    std::string target, temp, keep;
};

enum class JournalState { Empty, Prepared, Committing, Undoing };

// The journal of a restore in the data folder, locked while a restore or a start's recovery
// works on it. A restore that was cut off leaves it behind: "commit" on record means every new
// file was complete, so the next start puts the rest into place; "undo" means the restore had
// failed and was putting the old files back, which the next start finishes.
class CRestoreJournal
{
public:
    ~CRestoreJournal() { Release(); }

    // FALSE with errno set: EAGAIN when another process holds it, ENOENT when it does not
    // exist and create is false.
    bool Acquire(bool create = true)
    {
        m_path = OsFolder(GetDataFilePath("")) + kJournalName;
        for (int attempt = 0; attempt < 10; ++attempt) {
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
            if (m_fd < 0) return false;
            if (!TryLockWholeFile(m_fd)) {
                const int err = errno;
                // A folder without such locks is worked on unlocked, as before there were any.
                if (err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return true;
                Release();
                errno = err;
                return false;
            }
            // The one who held it may have removed it meanwhile: the lock must be on the file
            // that has the name.
            struct stat held, named;
            if (::fstat(m_fd, &held) == 0 && ::stat(m_path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
                held.st_dev == named.st_dev)
                return true;
            Release();
        }
        errno = EAGAIN;
        return false;
    }

    JournalState Read(std::vector<RestoreEntry>& entries)
    {
        entries.clear();
        std::string text;
        char buffer[4096];
        ::lseek(m_fd, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        JournalState state = JournalState::Empty;
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            if (state == JournalState::Empty) {
                if (line != kJournalHeader) return JournalState::Empty;
                state = JournalState::Prepared;
            } else if (line == "commit") {
                state = JournalState::Committing;
            } else if (line == "undo") {
                state = JournalState::Undoing;
            } else if (state == JournalState::Prepared) {
                const size_t tab1 = line.find('\t');
                const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
                if (tab2 == std::string::npos) return JournalState::Empty;
                RestoreEntry e;
                e.target = FromJournalPath(Unescape(line.substr(0, tab1)));
                e.temp = FromJournalPath(Unescape(line.substr(tab1 + 1, tab2 - tab1 - 1)));
                const std::string keep = Unescape(line.substr(tab2 + 1));
                e.keep = keep.empty() ? keep : FromJournalPath(keep);
                entries.push_back(std::move(e));
            }
        }
        return state;
    }

    // The entries and "commit", on the disk before it returns.
    bool WriteCommit(const std::vector<RestoreEntry>& entries)
    {
        std::string text = std::string(kJournalHeader) + "\n";
        for (const RestoreEntry& e : entries)
            text += Escape(ToJournalPath(e.target)) + "\t" + Escape(ToJournalPath(e.temp)) + "\t" +
                    (e.keep.empty() ? std::string() : Escape(ToJournalPath(e.keep))) + "\n";
        text += "commit\n";
        return ::ftruncate(m_fd, 0) == 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 && Append(text);
    }

    bool Append(const std::string& text)
    {
        ::lseek(m_fd, 0, SEEK_END);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return ::fsync(m_fd) == 0;
    }

    // Removes the journal: the restore is over.
    void Remove()
    {
        if (m_fd < 0) return;
        ::unlink(m_path.c_str());
        SyncFolderOf(m_path);
        Release();
    }

    void Release()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// Puts the new files that are not yet in place into place, then lets the old ones go. FALSE
// when a file cannot be put into place (the journal then stays for another try).
bool RollForward(const std::vector<RestoreEntry>& entries)
{
    int err = 0;
    for (const RestoreEntry& e : entries)
        if (Exists(e.temp) && std::rename(e.temp.c_str(), e.target.c_str()) != 0 && !err) err = errno;
    if (err) {
        platform::SetLastErrorFromErrno(err);
        return false;
    }
    for (const RestoreEntry& e : entries) {
        SyncFolderOf(e.target);
        if (!e.keep.empty()) ::unlink(e.keep.c_str());
    }
    return true;
}

// Puts every old file back, removes the new files of targets that had none, then the rest.
bool RollBack(const std::vector<RestoreEntry>& entries)
{
    int err = 0;
    for (const RestoreEntry& e : entries) {
        if (!e.keep.empty()) {
            if (!Exists(e.keep)) continue;
            if (std::rename(e.keep.c_str(), e.target.c_str()) != 0) {
                if (!err) err = errno;
                continue;
            }
            // A second name of a target never replaced is the same file: the rename left it.
            ::unlink(e.keep.c_str());
        } else if (!Exists(e.temp)) {
            ::unlink(e.target.c_str());  // the new file that was put into place
        }
    }
    if (err) {
        platform::SetLastErrorFromErrno(err);
        return false;
    }
    for (const RestoreEntry& e : entries) {
        ::unlink(e.temp.c_str());
        SyncFolderOf(e.target);
    }
    return true;
}

// Finishes what the journal holds; TRUE when nothing is left to do.
bool Recover(CRestoreJournal& journal)
{
    std::vector<RestoreEntry> entries;
    const JournalState state = journal.Read(entries);
    bool done = true;
    if (state == JournalState::Committing) done = RollForward(entries);
    if (state == JournalState::Undoing) done = RollBack(entries);
    // Without "commit" nothing was replaced: the files left beside are removed by the sweep.
    if (done) journal.Remove();
    return done;
}

// A second name for the old file, or a copy of it where the folder has no second names.
bool KeepOldFile(const std::string& target, std::string& keep)
{
    keep = NewTemporaryPath(target);
    if (::link(target.c_str(), keep.c_str()) == 0) return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK && errno != ENOSYS) return false;
    const int from = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    CSafeFileWriter copy;
    bool ok = copy.BeginOsPath(keep) != FALSE;
    char buffer[65536];
    for (ssize_t n; ok && (n = ::read(from, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && copy.Write(buffer, size_t(n));
    }
    const int err = errno;
    ::close(from);
    ok = ok && copy.Commit();
    if (!ok) errno = err;
    return ok;
}

}  // namespace

BOOL FinishInterruptedRestore()
{
    RemovePartialArchives();
    // Only a restore makes the journal: without one there is nothing to finish, and the folder
    // is neither written nor synced at every start.
    CRestoreJournal journal;
    if (journal.Acquire(false)) {
        if (!Recover(journal)) return FALSE;
    } else if (errno != ENOENT) {
        return FALSE;
    }
    RemoveStaleTemporaryFiles(OsFolder(GetDataFilePath("")));
    RemoveStaleTemporaryFiles(OsFolder(GetPictureFilePath("")));
    journal.Remove();
    return TRUE;
}

BOOL RestoreBackupFrom(LPCTSTR archivePath)
{
    CFile archive;
    if (!archive.Open(archivePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        ShowLastFileError(archivePath);
        return FALSE;
    }
    // One restore at a time over the shared folder; one cut off before is finished first.
    CRestoreJournal journal;
    if (!journal.Acquire() || !Recover(journal) || !journal.Acquire()) {
        platform::SetLastErrorFromErrno(errno == EAGAIN ? EBUSY : errno);
        archive.Abort();
        ShowLastFileError(GetDataFilePath(kRecordFileName));
        return FALSE;
    }
    std::vector<std::unique_ptr<CSafeFileWriter>> written;

    // Every file goes beside its target first; nothing is replaced before the whole archive has
    // been read and found sound. A failure takes every such file away before it is told.
    auto fail = [&](UINT messageId, LPCTSTR errorPath) {
        const DWORD error = GetLastError();
        written.clear();
        journal.Remove();
        SetLastError(error);
        archive.Abort();
        if (messageId)
            ShowMessageId(messageId, MB_ICONEXCLAMATION);
        else
            ShowLastFileError(errorPath);
        return FALSE;
    };
    CString failedTarget;
    try {
        const UINT problem = ReadArchive(archive, [&](const CBackupHeader& header, const CString& name, ArchiveSink& sink) {
            failedTarget = header.nKind == BACKUP_PICTURE_FOLDER ? GetPictureFilePath(name) : GetDataFilePath(name);
            auto writer = std::make_unique<CSafeFileWriter>();
            if (!writer->Begin(failedTarget)) return false;
            CSafeFileWriter* file = writer.get();
            sink.write = [file](const BYTE* data, UINT size) { return file->Write(data, size) != FALSE; };
            sink.finish = [file] { return file->Finish() != FALSE; };
            // The record file goes into place first: when another station keeps it from being
            // replaced, nothing else is.
            const bool recordFile = header.nKind == BACKUP_DATA_FOLDER && name.CompareNoCase(kRecordFileName) == 0;
            written.insert(recordFile ? written.begin() : written.end(), std::move(writer));
            return true;
        });
        if (problem == kSinkFailed) return fail(0, failedTarget);
        if (problem) return fail(problem, nullptr);
    } catch (CFileException* e) {
        e->Delete();
        return fail(0, archivePath);
    }
    archive.Abort();

    // The old files stay beside until every new one is in place: a failure, or a kill that the
    // next start finishes, gives either all the archive's files or all the old ones.
    std::vector<RestoreEntry> entries;
    auto dropKeeps = [&] {
        for (const RestoreEntry& e : entries)
            if (!e.keep.empty()) ::unlink(e.keep.c_str());
    };
    for (auto& w : written) {
        RestoreEntry e;
        e.target = w->GetTargetOsPath();
        e.temp = w->GetTempOsPath();
        struct stat st;
        if (::stat(e.target.c_str(), &st) == 0 && !KeepOldFile(e.target, e.keep)) {
            platform::SetLastErrorFromErrno(errno);
            dropKeeps();
            return fail(0, w->GetTargetPath());
        }
        entries.push_back(std::move(e));
    }
    if (g_restoreStepHook) g_restoreStepHook(-1);
    if (!journal.WriteCommit(entries)) {
        platform::SetLastErrorFromErrno(errno);
        dropKeeps();
        return fail(0, GetDataFilePath(""));
    }
    for (size_t i = 0; i < written.size(); ++i) {
        if (g_restoreStepHook) g_restoreStepHook(static_cast<int>(i));
        if (written[i]->Commit()) continue;
        const DWORD error = GetLastError();
        const CString target = written[i]->GetTargetPath();
        // Back to the old files, "undo" on record before any new file goes; what cannot be put
        // back now the next start puts back.
        const bool undoRecorded = journal.Append("undo\n");
        written.clear();
        if (RollBack(entries) && undoRecorded) journal.Remove();
        SetLastError(error);
        ShowLastFileError(target);
        return FALSE;
    }
    if (g_restoreStepHook) g_restoreStepHook(static_cast<int>(written.size()));
    dropKeeps();
    journal.Remove();
    return TRUE;
}

void SetRestoreStepHook(RestoreStepHook hook)
{
    g_restoreStepHook = std::move(hook);
}

BOOL ReadDataFileFromBackup(LPCTSTR archivePath, LPCTSTR name, std::string& bytes, BOOL& found)
{
    bytes.clear();
    found = FALSE;
    CFile archive;
    if (!archive.Open(archivePath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        ShowLastFileError(archivePath);
        return FALSE;
    }
    UINT problem = 0;
    try {
        problem = ReadArchive(archive, [&](const CBackupHeader& header, const CString& entry, ArchiveSink& sink) {
            if (header.nKind != BACKUP_DATA_FOLDER || entry.CompareNoCase(name) != 0) return true;
            // A second entry of the name gives its bytes in place of the first's, as a restore would.
            found = TRUE;
            bytes.clear();
            sink.write = [&bytes](const BYTE* data, UINT size) {
                bytes.append(reinterpret_cast<const char*>(data), size);
                return true;
            };
            return true;
        });
    } catch (CFileException* e) {
        const DWORD error = static_cast<DWORD>(e->m_lOsError);
        e->Delete();
        archive.Abort();
        SetLastError(error);
        ShowLastFileError(archivePath);
        return FALSE;
    }
    archive.Abort();
    if (problem) {
        bytes.clear();
        found = FALSE;
        ShowMessageId(problem, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
