#include "core/records/StartRecords.h"

#include "core/records/BetriebsferienItem.h"
#include "core/records/WorkingDays.h"
#include "core/settings/GlobalDaten.h"
#include "core/store/RecordWalk.h"
#include "platform/base/LargePages.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

// The records of the last read, until a view takes them, and whether a view waits for those of
// the pending read.
struct KeptRecords
{
    std::unique_ptr<CStartRecords> records;
    bool viewWaits = false;
};

KeptRecords& Kept()
{
    static KeptRecords kept;
    return kept;
}

std::function<void()>& ReadHook()
{
    static std::function<void()> hook;
    return hook;
}

// Each record of a kept type is loaded into an object of its own, the next one made ready.
template <class Record>
void Keep(std::vector<std::unique_ptr<Record>>& list, std::unique_ptr<Record>& next, CRecordWalk& walk)
{
    list.push_back(std::move(next));
    next = std::make_unique<Record>();
    walk.SetRecord(*next);
}

// The mark of the days off before the walk: a day off stored since moves it.
CString DaysOffMark()
{
    return CGlobalDaten().GetString(kDaysOffMarkKey, "");
}

// What the view's records are read for: the view period and the record file of now.
std::unique_ptr<CStartRecords> NewKept(BOOL bKeepViewRecords)
{
    if (!bKeepViewRecords) return nullptr;
    auto kept = std::make_unique<CStartRecords>();
    kept->period = GetViewPeriod();
    kept->path = g_VarBase.GetPathName();
    return kept;
}

// The one walk, through the calling thread's store: the days off into their list and, with kept,
// the view's records. FALSE when the walk failed.
BOOL ReadInto(CBetriebsferienList& daysOff, CStartRecords* kept)
{
    daysOff.RemoveAll();
    CBetriebsferienItem dayOff;
    auto employee = std::make_unique<CMitarbeiter>();
    auto entry = std::make_unique<CZeitItem>();
    auto absence = std::make_unique<CUrlaubItem>();
    const CPeriod period = kept ? kept->period : CPeriod();
    CZeitPeriodFilter inPeriod(period);
    CRecordWalk walk;
    walk.Add(dayOff);
    if (kept) {
        walk.Add(*employee);
        walk.Add(*entry, &inPeriod);
        walk.Add(*absence);
    }
    // The rebuild notes the employees' ids, so that the first card lookup need not walk.
    dayOff.GetBase()->KeepIdsOf(VAR_TYPE_MITARBEITER);
    walk.BuildOwnerMap();
    while (CVarData* record = walk.Next()) {
        if (record == &dayOff)
            daysOff.Add(dayOff);
        else if (record == employee.get())
            Keep(kept->employees, employee, walk);
        else if (record == entry.get())
            Keep(kept->entries, entry, walk);
        else
            Keep(kept->absences, absence, walk);
    }
    return !walk.WalkFailed();
}

// The store of the read's thread: it shows nothing itself; the first file error it met is shown
// when the read is taken over.
class CStartStore final : public CVarBase
{
public:
    int m_nErrorCause = -1;

protected:
    void TellFileError(const CFileException* e) override
    {
        if (m_nErrorCause < 0) m_nErrorCause = e ? e->m_cause : 0;
    }
};

// A read on its thread. The thread alone touches the store, the days off and the records until it
// has been joined.
struct StartRead
{
    CStartStore store;
    CBetriebsferienList daysOff;
    std::unique_ptr<CStartRecords> kept;
    CString daysOffMark;
    BOOL ok = FALSE;
    bool drop = false;  // the kept records are not wanted
    std::atomic<bool> ended{false};
    std::thread thread;

    StartRead() = default;
    StartRead(const StartRead&) = delete;
    StartRead& operator=(const StartRead&) = delete;
    // A program that ends with the read still running waits for it.
    ~StartRead()
    {
        if (thread.joinable()) thread.join();
    }
};

std::unique_ptr<StartRead>& Pending()
{
    static std::unique_ptr<StartRead> pending;
    return pending;
}

}  // namespace

BOOL CStartRecords::IsFor(const CPeriod& viewPeriod) const
{
    return period.m_start.Pack() == viewPeriod.m_start.Pack() && period.m_end.Pack() == viewPeriod.m_end.Pack();
}

void ReadStartRecords(BOOL bKeepViewRecords)
{
    EndStartRead();
    Kept().records.reset();
    std::unique_ptr<CStartRecords> kept = NewKept(bKeepViewRecords);
    const CString mark = DaysOffMark();
    if (!ReadInto(*GetBetriebsferienList(), kept.get())) return;
    NoteBetriebsferienRead(mark);
    if (kept) Kept().records = std::move(kept);
}

void BeginStartRecords(BOOL bKeepViewRecords, std::function<void()> whenEnded)
{
    EndStartRead();
    Kept() = KeptRecords();
    auto read = std::make_unique<StartRead>();
    read->store.m_strPath = g_VarBase.m_strPath;
    read->kept = NewKept(bKeepViewRecords);
    read->daysOffMark = DaysOffMark();
    // Also here: a store whose map stays its own (another file by then) notes them at its rebuild.
    g_VarBase.KeepIdsOf(VAR_TYPE_MITARBEITER);
    StartRead* const r = read.get();
    try {
        read->thread = std::thread([r, hook = ReadHook(), whenEnded = std::move(whenEnded)] {
            platform::PrepareThreadHeap();  // the owner map, id table and window fault in fewer pages
            {
                CThreadStore store(r->store);
                if (hook) hook();
                r->ok = ReadInto(r->daysOff, r->kept.get());
            }
            r->ended = true;
            if (whenEnded) whenEnded();
        });
    } catch (const std::system_error&) {
        ReadStartRecords(bKeepViewRecords);
        return;
    }
    Pending() = std::move(read);
    SetStoreAwait(EndStartRead);
}

BOOL IsStartReadPending()
{
    return Pending() != nullptr;
}

BOOL IsStartReadRunning()
{
    const StartRead* read = Pending().get();
    return read && !read->ended;
}

void EndStartRead()
{
    const std::unique_ptr<StartRead> read = std::move(Pending());
    if (!read) return;
    SetStoreAwait(nullptr);
    read->thread.join();
    g_VarBase.TakeIndexOf(read->store);
    *GetBetriebsferienList() = std::move(read->daysOff);
    if (read->ok) NoteBetriebsferienRead(read->daysOffMark);
    if (read->ok && read->kept && !read->drop) Kept().records = std::move(read->kept);
    if (read->store.m_nErrorCause >= 0) {
        CFileException error;
        error.m_cause = read->store.m_nErrorCause;
        ShowFileError(read->store.m_strPath, &error);
    }
}

std::unique_ptr<CStartRecords> TakeStartRecords()
{
    EndStartRead();
    KeptRecords& kept = Kept();
    kept.viewWaits = false;
    std::unique_ptr<CStartRecords> records = std::move(kept.records);
    if (records && records->path != g_VarBase.GetPathName()) records.reset();
    return records;
}

void DropStartRecords()
{
    KeptRecords& kept = Kept();
    if (kept.viewWaits) return;
    kept.records.reset();
    if (StartRead* read = Pending().get()) read->drop = true;
}

void KeepStartRecordsForView()
{
    if (IsStartReadPending()) Kept().viewWaits = true;
}

void SetStartReadHook(std::function<void()> hook)
{
    ReadHook() = std::move(hook);
}
