#include "core/records/StartRecords.h"

#include "core/records/BetriebsferienItem.h"
#include "core/records/WorkingDays.h"
#include "core/store/RecordWalk.h"

namespace {

std::unique_ptr<CStartRecords>& Kept()
{
    static std::unique_ptr<CStartRecords> kept;
    return kept;
}

// Each record of a kept type is loaded into an object of its own, the next one made ready.
template <class Record>
void Keep(std::vector<std::unique_ptr<Record>>& list, std::unique_ptr<Record>& next, CRecordWalk& walk)
{
    list.push_back(std::move(next));
    next = std::make_unique<Record>();
    walk.SetRecord(*next);
}

}  // namespace

BOOL CStartRecords::IsFor(const CPeriod& viewPeriod) const
{
    return period.m_start.Pack() == viewPeriod.m_start.Pack() && period.m_end.Pack() == viewPeriod.m_end.Pack();
}

void ReadStartRecords(BOOL bKeepViewRecords)
{
    Kept().reset();
    CBetriebsferienList* daysOff = GetBetriebsferienList();
    daysOff->RemoveAll();
    CBetriebsferienItem dayOff;
    auto kept = std::make_unique<CStartRecords>();
    kept->period = GetViewPeriod();
    kept->path = g_VarBase.GetPathName();
    auto employee = std::make_unique<CMitarbeiter>();
    auto entry = std::make_unique<CZeitItem>();
    auto absence = std::make_unique<CUrlaubItem>();
    CZeitPeriodFilter inPeriod(kept->period);
    CRecordWalk walk;
    walk.Add(dayOff);
    if (bKeepViewRecords) {
        walk.Add(*employee);
        walk.Add(*entry, &inPeriod);
        walk.Add(*absence);
    }
    // The rebuild notes the employees' ids, so that the first card lookup need not walk.
    g_VarBase.KeepIdsOf(VAR_TYPE_MITARBEITER);
    walk.BuildOwnerMap();
    while (CVarData* record = walk.Next()) {
        if (record == &dayOff)
            daysOff->Add(dayOff);
        else if (record == employee.get())
            Keep(kept->employees, employee, walk);
        else if (record == entry.get())
            Keep(kept->entries, entry, walk);
        else
            Keep(kept->absences, absence, walk);
    }
    if (bKeepViewRecords && !walk.WalkFailed()) Kept() = std::move(kept);
}

std::unique_ptr<CStartRecords> TakeStartRecords()
{
    std::unique_ptr<CStartRecords> kept = std::move(Kept());
    if (kept && kept->path != g_VarBase.GetPathName()) kept.reset();
    return kept;
}

void DropStartRecords()
{
    Kept().reset();
}
