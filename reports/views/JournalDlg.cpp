/*
 * Shows the time entries of the view period and the chosen employee group as a list in date order,
 * with their number and wage total in the footer. FillList rebuilds the list from one walk through
 * the records, SetEntryRow renews a single row, and both take their texts from EntryCells. m_rows
 * keeps start and cents by record id beside the list; sorting and the footer sum need the two to
 * change together. SetupColumns must run before rows are filled, since it decides which cells a
 * row has.
 */
#include "reports/views/JournalDlg.h"

#include "controls/columnstrip/ColumnWnd.h"
#include "controls/ddx/ValueExchange.h"
#include "core/lang/LangString.h"
#include "core/records/EmployeeStore.h"
#include "core/records/Mitarbeiter.h"
#include "core/records/WorkingDays.h"
#include "core/records/ZeitItem.h"
#include "core/store/RecordWalk.h"
#include "core/settings/GlobalDaten.h"
#include "core/settings/Settings.h"
#include "core/text/Money.h"
#include "core/values/Period.h"
#include "core/ui/ShellDialogs.h"
#include "platform/base/ZeroPadded.h"
#include "reports/columns/ColumnDialogs.h"
#include "reports/views/ReportViews.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// A global, so the chosen group is still set when the view is opened again.
int g_nJournalGroup = kAllGroups;

namespace {

constexpr UINT IDD_JOURNAL = 201;
constexpr UINT IDR_JOURNAL_MENU = 197;
constexpr UINT IDR_JOURNAL_TOOLBAR = 184;
constexpr UINT IDB_JOURNAL_TOOLBAR = 200;
constexpr UINT IDR_JOURNAL_CONTEXT = 198;
constexpr UINT IDS_JOURNAL_TITLES = 1240;
constexpr UINT IDS_JOURNAL_LINK = 180;
constexpr UINT IDS_JOURNAL_PRINT = 181;
constexpr UINT IDS_ENTRIES = 182;
constexpr UINT IDS_ONE_ENTRY = 183;
constexpr UINT IDS_DELETE_ENTRIES = 140;
constexpr UINT ID_NEW_ENTRY = 32783;
constexpr UINT ID_EDIT_ENTRY = 32789;
constexpr UINT ID_DELETE_ENTRIES = 32791;
constexpr UINT ID_COPY_ENTRY = 32905;
constexpr UINT ID_PASTE_ENTRY = 32906;
constexpr int kEntryImage = 8;
// Deleting this many selected rows or more refills the list once instead of taking the rows out
// singly.
constexpr int kRefillFrom = 20;
constexpr int kWidths[kJournalColumns] = {8, 25, 19, 16, 8, 7, 8, 15, 9};
// These numbers index the visibility and colour settings, the widths and the title ids
// (IDS_JOURNAL_TITLES + i), so a new order would have to be made in each of them.
enum { kJNumber, kJName, kJDate, kJTime, kJHours, kJBreak, kJWage, kJTotal, kJNote };

// "aa<separator>bb", each of at least two digits; the end.
char* WritePair(char* p, int a, char separator, int b)
{
    // Writes no zero byte; the caller provides the room and takes the length from the returned
    // end.
    p = ansi_format::WriteZeroPadded(p, a, 2);
    *p++ = separator;
    return ansi_format::WriteZeroPadded(p, b, 2);
}

char* WriteDash(char* p)
{
    *p++ = ' ';
    *p++ = '-';
    *p++ = ' ';
    return p;
}

void AppendDateCell(std::string& out, const CZeitItem& entry)
{
    const CDate& from = entry.m_dateFrom;
    const CDate& to = entry.m_dateTo;
    // An end without a day, or one not after the start, leaves the single date. An entry from
    // 28.03.2024 to 02.04.2024 reads "28.03 - 02.04.24".
    if (to.GetDay() >= 1 && to > from) {
        // "dd.mm - dd.mm.yy"
        char text[5 * ansi_format::kZeroPaddedRoom + 16];
        char* p = WriteDash(WritePair(text, from.Day(), '.', from.Month()));
        p = WritePair(p, to.Day(), '.', to.Month());
        *p++ = '.';
        p = ansi_format::WriteZeroPadded(p, to.GetYear() % 100, 2);
        out.append(text, static_cast<size_t>(p - text));
        return;
    }
    from.AppendText(out);
}

// "hh:mm - hh:mm"
void AppendTimeCell(std::string& out, const CZeitItem& entry)
{
    // Room for four numbers, with the extra 16 taking the five characters between them.
    char text[4 * ansi_format::kZeroPaddedRoom + 16];
    char* p = WriteDash(WritePair(text, entry.m_timeFrom.m_nHour, ':', entry.m_timeFrom.m_nMinute));
    p = WritePair(p, entry.m_timeTo.m_nHour, ':', entry.m_timeTo.m_nMinute);
    out.append(text, static_cast<size_t>(p - text));
}

// The sort key of a start whose date and time are both set and whose fields fit their bytes:
// ordered as CompareListDateKeys orders such starts. Else 0.
unsigned long long StartKey(const ListDateKey& start)
{
    const CDate& d = start.date;
    const CTimeOfDay& t = start.time;
    if (d.IsEmpty() || t.IsEmpty()) return 0;
    // Hour and minute get eight bits each in the key; a larger value would run into the field
    // above it and spoil the order.
    const auto fits = [](int v) { return v >= 0 && v <= 0xFF; };
    if (!fits(t.GetHour()) || !fits(t.GetMinute()) || d.GetYear() < 0 || d.Month() < 0 || d.Day() < 0) return 0;
    // Month and day take four and six bits below the year: 28.03.2024 gives (2024 * 16 + 3) * 64 +
    // 28 = 2072796, so comparing numbers compares dates.
    const unsigned long long date =
        (static_cast<unsigned long long>(d.GetYear()) * 16 + static_cast<unsigned>(d.Month())) * 64 +
        static_cast<unsigned>(d.Day());
    // The added 1 keeps 0 free to mean that there is no key.
    return (date << 16 | static_cast<unsigned>(t.GetHour()) << 8 | static_cast<unsigned>(t.GetMinute())) + 1;
}

}  // namespace

// Gives the wage for the net minutes in whole cents, the fraction cut off: 50 minutes at 1250
// cents an hour are 62500 / 60 = 1041. An entry without a wage gives 0. The product is formed in
// 64 bits, so long times at high wages do not overflow.
LONGLONG JournalEntryCents(const CZeitItem& entry, int netMinutes)
{
    if (!entry.m_bWage || entry.m_nWage < 1) return 0;
    return static_cast<LONGLONG>(netMinutes) * entry.m_nWage / 60;
}

IMPLEMENT_DYNAMIC(CJournalDlg, CMainChildDlg)

BEGIN_MESSAGE_MAP(CJournalDlg, CMainChildDlg)
    ON_CBN_SELCHANGE(IDC_VIEW_GROUP, &CJournalDlg::OnGroupChanged)
    ON_BN_CLICKED(IDC_VIEW_LINK, &CJournalDlg::OnLink)
    ON_NOTIFY(UDN_DELTAPOS, IDC_VIEW_SPIN, &CJournalDlg::OnSpinPeriod)
    ON_NOTIFY(NM_DBLCLK, IDC_VIEW_LIST, &CJournalDlg::OnDblClkList)
    ON_COMMAND(ID_NEW_ENTRY, &CJournalDlg::OnNewEntry)
    ON_COMMAND(ID_EDIT_ENTRY, &CJournalDlg::OnEditEntry)
    ON_COMMAND(ID_DELETE_ENTRIES, &CJournalDlg::OnDeleteEntries)
    ON_COMMAND(ID_COPY_ENTRY, &CJournalDlg::OnCopy)
    ON_COMMAND(ID_PASTE_ENTRY, &CJournalDlg::OnPaste)
    ON_COMMAND(ID_VIEW_EDIT_EMPLOYEE, &CJournalDlg::OnEditEmployee)
    ON_COMMAND(ID_VIEW_SHOW_EMPLOYEE, &CJournalDlg::OnShowEmployee)
    ON_COMMAND(ID_VIEW_COLUMNS, &CJournalDlg::OnColumns)
    ON_COMMAND(ID_VIEW_PERIOD, &CJournalDlg::OnPeriod)
    ON_COMMAND(ID_VIEW_PRINT, &CJournalDlg::OnPrint)
    ON_COMMAND(ID_VIEW_CSV, &CJournalDlg::OnCsv)
    ON_COMMAND(ID_VIEW_OUTPUT, &CJournalDlg::OnOutput)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ENTRY, &CJournalDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_DELETE_ENTRIES, &CJournalDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_COPY_ENTRY, &CJournalDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_EMPLOYEE, &CJournalDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHOW_EMPLOYEE, &CJournalDlg::OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(ID_PASTE_ENTRY, &CJournalDlg::OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_NEW_ENTRY, &CJournalDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_COLUMNS, &CJournalDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PERIOD, &CJournalDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PRINT, &CJournalDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CSV, &CJournalDlg::OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, &CJournalDlg::OnUpdateAlways)
END_MESSAGE_MAP()

CJournalDlg::CJournalDlg()
{
    m_nTemplateId = IDD_JOURNAL;
    m_nMenuId = IDR_JOURNAL_MENU;
    m_nToolbarId = IDR_JOURNAL_TOOLBAR;
    m_nToolbarBitmapId = IDB_JOURNAL_TOOLBAR;
    m_nNavigationMenuId = IDR_VIEW_NAVIGATION;
}

CJournalDlg::~CJournalDlg() = default;

BOOL CJournalDlg::OnInitDialog()
{
    // Attached before the base initialisation, so that the converter leaves the list alone.
    m_list.AttachDlgItem(IDC_VIEW_LIST, this);
    CMainChildDlg::OnInitDialog();
    AddToolbarMenu(ID_VIEW_OUTPUT, IDR_OUTPUT_MENU);
    FillViewGroupCombo(this, IDC_VIEW_GROUP);
    SetupReportList(m_list, this, IDR_JOURNAL_CONTEXT);
    m_list.EnableMultiSelect(TRUE);
    // The rows stay in date order, so the header offers no sorting.
    m_list.EnableSortHeader(FALSE);
    m_pFooter = AttachViewFooter(this, m_list);
    // The combo must be filled before this can select the stored group in it.
    UpdateData(FALSE);
    UpdateTitle();
    // Needs the footer attached above, and must come before FillList, which builds cells for the
    // visible columns alone.
    SetupColumns();
    FillList();
    UpdateFooter();
    return TRUE;
}

void CJournalDlg::DoDataExchange(CDataExchange* pDX)
{
    CMainChildDlg::DoDataExchange(pDX);
    // Works in both directions on the global itself, so UpdateData(TRUE) is enough to change the
    // group for the next fill.
    DDX_BitmapCombo(pDX, IDC_VIEW_GROUP, g_nJournalGroup);
}

void CJournalDlg::SetupColumns()
{
    CGlobalDaten settings;
    int shown = 0;
    for (int i = 0; i < kJournalColumns; ++i) {
        m_bVisible[i] = GetJournalFeld(settings, i);
        m_nColor[i] = GetJournalColor(settings, i);
        if (m_bVisible[i]) ++shown;
    }
    // Counts the shown columns in front of the date, which is the date's position in the list: 1
    // when the number is hidden and the name shown. UpdateFooter writes the number of entries
    // there.
    m_nDateColumn = (m_bVisible[kJNumber] ? 1 : 0) + (m_bVisible[kJName] ? 1 : 0);
    m_list.SetColumnCount(shown);
    int widths[kJournalColumns] = {};
    int k = 0;
    for (int i = 0; i < kJournalColumns; ++i) {
        if (!m_bVisible[i]) continue;
        // k counts shown columns and i the full set, so hidden ones leave no gap: with the number
        // hidden, the name (i = 1) becomes list column 0.
        m_list.SetColumnById(k, IDS_JOURNAL_TITLES + i, i >= kJHours && i <= kJTotal ? LVCFMT_RIGHT : LVCFMT_LEFT,
                             kColText);
        SetListColumnColor(m_list, k, m_nColor[i]);
        widths[k] = kWidths[i];
        ++k;
    }
    SetViewColumnWidths(m_list, k - 1, widths);
    if (m_pFooter) m_pFooter->SetColumnTextId(0, IDS_FOOTER_TOTAL, FALSE);
}

// Calls member for the employees of the group and entryOfMember for their entries in the period.
// An entry is handed over after its employee, so the second callback can rely on what the first
// one stored. The entry passed in may be the walk's own object, which the next record overwrites,
// so callbacks must copy what they keep.
void WalkJournal(const CPeriod& period, int group, const std::function<void(const CMitarbeiter&)>& member,
                 const std::function<void(const CZeitItem&)>& entryOfMember)
{
    // An entry is shown when its employee is a member, so an entry met before its employee, and
    // every entry after it (the rows keep the file's order), waits for the end of the walk.
    CMitarbeiter employee;
    CZeitItem entry;
    CZeitPeriodFilter inPeriod(period);
    CRecordWalk walk;
    walk.Add(employee);
    walk.Add(entry, &inPeriod);
    // Two sets are needed: an entry whose employee was met but is no member can be dropped at
    // once, while one whose employee has not been met yet must wait.
    std::unordered_set<DWORD> employees;
    std::unordered_set<DWORD> members;
    std::vector<std::unique_ptr<CZeitItem>> waiting;
    while (CVarData* record = walk.Next()) {
        if (record == &employee) {
            employees.insert(employee.GetRecordId());
            if (!IsInViewGroup(employee, group)) continue;
            members.insert(employee.GetRecordId());
            member(employee);
        } else if (waiting.empty() && employees.count(entry.m_nEmployeeId)) {
            if (members.count(entry.m_nEmployeeId)) entryOfMember(entry);
        } else {
            // The walk reads the next entry into the same object, so a waiting one needs its own
            // copy. Once one waits, later entries queue behind it even if their employees are
            // known, or they would overtake it.
            auto copy = std::make_unique<CZeitItem>();
            CopyStoredRecord(*copy, entry);
            waiting.push_back(std::move(copy));
        }
    }
    for (const auto& later : waiting)
        if (members.count(later->m_nEmployeeId)) entryOfMember(*later);
}

void CJournalDlg::FillList()
{
    // Names, numbers and the index belong together and are rebuilt by the walk's first callback.
    m_names.RemoveAll();
    m_numbers.RemoveAll();
    m_memberIndex.clear();
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllRows();
    const size_t before = m_rows.size();  // most likely as many rows again
    // The last fill's facts: their nodes hold the new rows' facts.
    std::unordered_map<DWORD, RowFacts> spare;
    // Empties m_rows but keeps its nodes, which are filled again further down instead of being
    // allocated anew.
    spare.swap(m_rows);
    // The rows met, their cells' texts one after the other in one buffer.
    struct PendingRow
    {
        DWORD id = 0;
        RowFacts facts;
        unsigned long long key = 0;
        // Offsets rather than pointers, because the shared buffer may move while it grows.
        UINT cells[kJournalColumns] = {};
        UINT end = 0;  // behind the last cell's zero byte
        int count = 0;
    };
    std::vector<PendingRow> rows;
    std::string texts;
    rows.reserve(before);
    texts.reserve(before * 64);
    bool keyed = true;  // every row has a sort key
    WalkJournal(
        GetViewPeriod(), g_nJournalGroup,
        [&](const CMitarbeiter& employee) {
            const DWORD id = employee.GetRecordId();
            const BOOL lastFirst = employee.m_nSalutation == MA_HERR || employee.m_nSalutation == MA_FRAU;
            // The count before the insertion is the new name's index. Names and numbers are added
            // in step, so one index serves both.
            m_memberIndex.emplace(id, m_names.GetCount());
            m_names.Add(lastFirst ? employee.GetNameLastFirst() : employee.GetNameFirstLast(), id);
            m_numbers.Add(employee.GetField(MA_NUMBER), id);
        },
        [&](const CZeitItem& entry) {
            PendingRow& pending = rows.emplace_back();
            pending.id = entry.GetRecordId();
            pending.facts.start = ListDateKey{entry.m_dateFrom, entry.m_timeFrom};
            pending.key = StartKey(pending.facts.start);
            // A single row without a key sends the whole list to the slower comparison, since a
            // key of 0 has no place in the order.
            keyed = keyed && pending.key != 0;
            pending.count = EntryCells(entry, texts, pending.cells, pending.facts.cents);
            pending.end = static_cast<UINT>(texts.size());
        });
    // The rows go in by date, in the order of the walk within a date (as a stable sort of the
    // list would leave them), each with its data at once. Rows met in date order stay as they are.
    std::vector<UINT> order(rows.size());
    // Indexes are sorted instead of rows, which leaves the larger records where they are.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<UINT>(i);
    if (keyed) {
        const auto byKey = [&](UINT a, UINT b) {
            // Equal keys fall back to the order of the walk. No two indexes are then equal, so the
            // unstable std::sort gives the result of a stable one.
            return rows[a].key != rows[b].key ? rows[a].key < rows[b].key : a < b;
        };
        if (!std::is_sorted(order.begin(), order.end(), byKey)) std::sort(order.begin(), order.end(), byKey);
    } else {
        // Reached when a start lacks its date or time, or a field does not fit the key.
        // CompareListDateKeys decides then, and the stable sort keeps the order of the walk among
        // equals.
        std::stable_sort(order.begin(), order.end(), [&](UINT a, UINT b) {
            return CompareListDateKeys(rows[a].facts.start, rows[b].facts.start) < 0;
        });
    }
    std::vector<LVINSERTROW> inserts(rows.size());
    // One flat array with kJournalColumns slots per row. The pointers are taken now that the text
    // buffer no longer grows, and both must live until InsertRows has returned.
    std::vector<LPCTSTR> cellTexts(rows.size() * kJournalColumns);
    // Each cell's text ends at the zero byte before the next one's: none holds a zero byte of its
    // own (the record file's texts end at their first), so the list need not look for it.
    std::vector<int> cellLengths(rows.size() * kJournalColumns);
    for (size_t n = 0; n < order.size(); ++n) {
        const PendingRow& pending = rows[order[n]];
        LVINSERTROW& insert = inserts[n];
        LPCTSTR* row = &cellTexts[n * kJournalColumns];
        int* lengths = &cellLengths[n * kJournalColumns];
        for (int k = 0; k < pending.count; ++k) {
            const UINT from = pending.cells[k];
            const UINT to = k + 1 < pending.count ? pending.cells[k + 1] : pending.end;
            const char* text = texts.c_str() + from;
            // An empty cell is passed as null instead of as an empty text.
            row[k] = *text ? text : nullptr;
            // The difference includes the cell's own zero byte: a cell from 10 with the next one
            // at 16 has a length of 5.
            lengths[k] = static_cast<int>(to - from - 1);
        }
        insert.textLengths = lengths;
        LVITEM& item = insert.item;
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(n);
        // The first cell travels in the item itself and may not be null here, so an empty one
        // becomes "".
        item.pszText = const_cast<LPTSTR>(pending.count > 0 && row[0] ? row[0] : "");
        item.iImage = kEntryImage;
        item.lParam = static_cast<LPARAM>(pending.id);
        // The remaining cells start at the second slot, and the count below leaves out the first
        // one accordingly.
        insert.subItemTexts = row + 1;
        insert.subItems = pending.count - 1;
    }
    const int inserted = m_list.InsertRows(inserts.data(), static_cast<int>(inserts.size()));
    m_rows.reserve(static_cast<size_t>(std::max(inserted, 0)));
    // Facts are stored just for the rows that went in, so m_rows matches the list even if the
    // insertion stopped early. A negative answer stores none.
    for (int n = 0; n < inserted; ++n) {
        const PendingRow& pending = rows[order[static_cast<size_t>(n)]];
        // With no old node left, for instance on the first fill, the map allocates a new one.
        if (spare.empty()) {
            m_rows[pending.id] = pending.facts;
            continue;
        }
        // Takes a node out of the old map, gives it the new id and facts and hangs it into m_rows,
        // which saves an allocation per row.
        auto node = spare.extract(spare.begin());
        node.key() = pending.id;
        node.mapped() = pending.facts;
        const auto placed = m_rows.insert(std::move(node));
        // If the id is already there, the later facts win, as they do with the plain assignment
        // above.
        if (!placed.inserted) placed.position->second = pending.facts;
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

// The third argument carries the address of m_rows, and the item data are record ids. A row
// without facts compares as equal, so an unknown id is not looked at further.
int CALLBACK CJournalDlg::CompareRows(LPARAM itemData1, LPARAM itemData2, LPARAM rows)
{
    const auto& facts = *reinterpret_cast<const std::unordered_map<DWORD, RowFacts>*>(rows);
    const auto a = facts.find(static_cast<DWORD>(itemData1));
    const auto b = facts.find(static_cast<DWORD>(itemData2));
    if (a == facts.end() || b == facts.end()) return 0;
    return CompareListDateKeys(a->second.start, b->second.start);
}

void CJournalDlg::SortByDate()
{
    m_list.SortItems(&CJournalDlg::CompareRows, reinterpret_cast<DWORD_PTR>(&m_rows));
}

// Appends one zero-terminated text per visible column to texts, puts its start into cells and
// returns how many there are. Existing contents of texts stay, so FillList can collect many rows
// in one buffer. cents is set even when the total column is hidden, because the row's facts need
// it.
int CJournalDlg::EntryCells(const CZeitItem& entry, std::string& texts, UINT (&cells)[kJournalColumns],
                            LONGLONG& cents) const
{
    const int net = entry.GetNetMinutes();
    cents = JournalEntryCents(entry, net);
    // The same condition as in JournalEntryCents, so an entry without a wage leaves both money
    // cells empty instead of showing zero.
    const BOOL wage = entry.m_bWage && entry.m_nWage >= 1;
    const auto member = m_memberIndex.find(entry.m_nEmployeeId);
    // An employee outside the group loaded by the last fill has no index. Number and name stay
    // empty then, which can happen to a row that ShowEntry adds.
    const int index = member == m_memberIndex.end() ? -1 : member->second;
    int k = 0;
    for (int i = 0; i < kJournalColumns; ++i) {
        if (!m_bVisible[i]) continue;
        cells[k++] = static_cast<UINT>(texts.size());
        switch (i) {
            case kJNumber:
                if (index >= 0) texts += m_numbers.TextView(index);
                break;
            case kJName:
                if (index >= 0) texts += m_names.TextView(index);
                break;
            case kJDate:
                AppendDateCell(texts, entry);
                break;
            case kJTime:
                AppendTimeCell(texts, entry);
                break;
            case kJHours:
                if (net >= 1) AppendMinutes(texts, net);
                break;
            case kJBreak:
                if (entry.m_nBreak >= 1) AppendMinutes(texts, entry.m_nBreak);
                break;
            case kJWage:
                if (wage) AppendCents(texts, entry.m_nWage, "");
                break;
            case kJTotal:
                if (wage) AppendMoney64(texts, cents);
                break;
            case kJNote:
                texts += entry.m_strNote.View();
                break;
        }
        // Written for empty cells as well: FillList computes a cell's length from the start of the
        // next one and counts on this byte.
        texts += '\0';
    }
    return k;
}

// Writes one entry into the given row, or into a new one when row is negative, and returns the row
// used. It does not sort; ShowEntry does that afterwards.
int CJournalDlg::SetEntryRow(const CZeitItem& entry, int row)
{
    std::string texts;
    UINT cells[kJournalColumns] = {};
    LONGLONG cents = 0;
    const int count = EntryCells(entry, texts, cells, cents);
    for (int k = 0; k < count; ++k) {
        const char* text = texts.c_str() + cells[k];
        // The first visible cell creates the row if need be; the cells after it use the row number
        // found here.
        if (k == 0) {
            if (row < 0) {
                row = m_list.AddItem(text, kEntryImage);
                if (row < 0) return row;
            } else {
                m_list.SetCellText(row, 0, text);
                m_list.SetItemImage(row, kEntryImage);
            }
        } else {
            m_list.SetCellText(row, k, text);
        }
    }
    m_list.SetItemData(row, entry.GetRecordId());
    // Adds or replaces the facts together with the row, so the next sort and the footer sum see
    // the new values.
    m_rows[entry.GetRecordId()] = RowFacts{cents, ListDateKey{entry.m_dateFrom, entry.m_timeFrom}};
    return row;
}

void CJournalDlg::UpdateFooter()
{
    if (!m_pFooter) return;
    const int n = m_list.GetItemCount();
    if (m_bVisible[kJTotal]) {
        // The total's position is the number of shown columns before it: 7 when they are all
        // shown, 5 when two of them are hidden.
        int position = 0;
        for (int i = 0; i < kJTotal; ++i)
            if (m_bVisible[i]) ++position;
        LONGLONG sum = 0;
        if (static_cast<size_t>(n) == m_rows.size()) {
            // Every row's facts go in with it and leave with it: as many facts as rows are the
            // facts of the rows.
            for (const auto& row : m_rows) sum += row.second.cents;
        } else {
            // The counts can differ, for instance when two rows carry the same id and share one
            // set of facts. The sum then goes row by row, so each row counts.
            for (int row = 0; row < n; ++row) {
                const auto it = m_rows.find(static_cast<DWORD>(m_list.GetItemData(row)));
                if (it != m_rows.end()) sum += it->second.cents;
            }
        }
        m_pFooter->SetColumnText(position, FormatMoney64(sum), FALSE);
    }
    CLangString count;
    if (n == 1)
        count.LoadString(IDS_ONE_ENTRY);
    else
        count.Format(IDS_ENTRIES, n);
    m_pFooter->SetColumnText(m_nDateColumn, count, TRUE);
}

void CJournalDlg::UpdateTitle()
{
    CLangString title;
    title.Format(IDS_JOURNAL_LINK, GetViewPeriod().Format().GetString());
    SetDlgItemText(IDC_VIEW_LINK, title);
}

// Brings an entry into view after it was stored and returns its row, or -1 if the list does not
// hold it. A start inside the period needs one row and a new sort; otherwise the view period
// itself moves to the month of the start and the list is filled again. That refill leaves out an
// entry whose employee is not in the chosen group.
int CJournalDlg::ShowEntry(const CZeitItem& entry, int row)
{
    CPeriod& period = GetViewPeriod();
    if (period.Contains(entry.m_dateFrom)) {
        SetEntryRow(entry, row);
        SortByDate();
    } else {
        SetPeriodToMonth(period, entry.m_dateFrom);
        UpdateTitle();
        FillList();
    }
    UpdateFooter();
    // Sorting or refilling moves rows, so the entry is looked up by its record id instead of by
    // the old row number.
    const int found = m_list.FindItemData(entry.GetRecordId());
    if (found >= 0) m_list.EnsureItemVisible(found, TRUE);
    return found;
}

int CJournalDlg::SelectedRow()
{
    return SelectedListRow(m_list);
}

// Answers FALSE both without a selection and when the store no longer has the entry; row tells the
// two apart, being negative in the first case.
BOOL CJournalDlg::LoadSelected(CZeitItem& entry, int& row)
{
    row = SelectedRow();
    return row >= 0 && entry.LoadById(static_cast<DWORD>(m_list.GetItemData(row)));
}

void CJournalDlg::OnGroupChanged()
{
    // Copies the combo's choice into g_nJournalGroup, which FillList reads.
    UpdateData(TRUE);
    FillList();
    UpdateFooter();
}

void CJournalDlg::OnLink()
{
    // Posted rather than sent, so the click's notification is finished before the period dialog
    // opens.
    PostMessage(WM_COMMAND, ID_VIEW_PERIOD);
}

void CJournalDlg::OnSpinPeriod(NMHDR* pNMHDR, LRESULT* pResult)
{
    StepViewPeriod(GetViewPeriod(), reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    FillList();
    UpdateFooter();
    UpdateTitle();
    *pResult = 0;
}

void CJournalDlg::OnDblClkList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted for the same reason: the list completes its double-click before the entry dialog
    // opens and may change the rows.
    PostMessage(WM_COMMAND, ID_EDIT_ENTRY);
}

void CJournalDlg::InsertAndShow(CZeitItem& entry)
{
    const auto edit = [this](CZeitItem& e) { return ShellEditTimeEntry(this, e); };
    // The negative row makes SetEntryRow add a new one.
    if (EditAndStoreZeitItem(entry, edit) == ENTRY_STORED) ShowEntry(entry, -1);
}

void CJournalDlg::OnNewEntry()
{
    CZeitItem entry;
    CZeitItem selected;
    int row = -1;
    // The employee of the selected row is proposed for the new entry. Wage and note come from the
    // employee's record, not from the selected entry, so changes made to that entry alone are not
    // carried over. Without a selection the dialog starts with an empty entry.
    if (LoadSelected(selected, row)) {
        entry.m_nEmployeeId = selected.m_nEmployeeId;
        CMitarbeiter employee;
        if (employee.LoadById(selected.m_nEmployeeId)) {
            entry.m_bWage = employee.m_bWage;
            entry.m_nWage = employee.m_nWage;
            entry.SetNote(employee.GetDefaultNote());
        }
    }
    InsertAndShow(entry);
}

void CJournalDlg::OnEditEntry()
{
    CZeitItem entry;
    int row = -1;
    if (!LoadSelected(entry, row)) return;
    const auto edit = [this](CZeitItem& e) { return ShellEditTimeEntry(this, e); };
    const EntryStoreResult result = EditAndStoreZeitItem(entry, edit);
    if (result == ENTRY_CANCELLED) return;
    if (result != ENTRY_STORED) {
        // The row shows what the store holds: the entry as stored, or no row when it is gone.
        if (result == ENTRY_FAILED) ReportStoreFailure(IDS_SAVE_FAILED);
        const DWORD id = static_cast<DWORD>(m_list.GetItemData(row));
        // Loading again replaces the edited values in entry with the stored ones, so ShowEntry
        // below does not display changes that were not saved.
        if (!entry.LoadById(id)) {
            // Row and facts go together, or the footer would go on counting the wage of a missing
            // entry.
            m_list.DeleteItem(row);
            m_rows.erase(id);
            UpdateFooter();
            return;
        }
    }
    ShowEntry(entry, row);
}

void CJournalDlg::OnDeleteEntries()
{
    std::vector<int> selected;
    // The rows are collected before anything is deleted, since each removal shifts the numbers of
    // the rows below.
    for (int row = -1; (row = m_list.GetNextSelectedItem(&row)) >= 0;) selected.push_back(row);
    const int n = static_cast<int>(selected.size());
    if (n == 0 || !AskDeletion(IDS_DELETE_ENTRIES)) return;
    BOOL failed = FALSE;
    int removed = 0;
    for (int row : selected) {
        // The selection is in ascending order, so earlier removals have moved this row up by that
        // many places: rows 2, 5 and 7 are deleted at 2, 4 and 5.
        const int at = row - removed;
        const DWORD id = static_cast<DWORD>(m_list.GetItemData(at));
        CZeitItem entry;
        if (id == 0 || !entry.LoadById(id)) continue;
        if (!entry.Delete()) {
            failed = TRUE;  // the row stays, as the store still holds the entry
            continue;
        }
        // In a large selection the list is left alone here, so removed stays 0 and the row numbers
        // remain valid until the refill after the loop.
        if (n < kRefillFrom) {
            m_list.DeleteItem(at);
            m_rows.erase(id);
            ++removed;
        }
    }
    if (n >= kRefillFrom) FillList();
    UpdateFooter();
    if (failed) ReportStoreFailure(IDS_DELETE_FAILED);
}

void CJournalDlg::OnCopy()
{
    const int row = SelectedRow();
    if (row < 0) return;
    // Just the record id is remembered, so a later paste takes the entry as it is stored at that
    // time, including changes made after the copy.
    const int id = static_cast<int>(m_list.GetItemData(row));
    if (id >= 0) g_nCopiedZeitItem = id;
}

void CJournalDlg::OnPaste()
{
    if (g_nCopiedZeitItem == 0) return;
    CZeitItem copied;
    // If the copied entry has been deleted meanwhile, the id is forgotten, and OnUpdatePaste then
    // disables the command.
    if (!copied.LoadById(static_cast<DWORD>(g_nCopiedZeitItem))) {
        g_nCopiedZeitItem = 0;
        return;
    }
    // The fields are taken over one by one into a fresh entry, so the copied entry's record id
    // does not come along and the paste is stored as an entry of its own.
    CZeitItem entry;
    entry.m_nEmployeeId = copied.m_nEmployeeId;
    entry.m_dateFrom = copied.m_dateFrom;
    entry.m_dateTo = copied.m_dateTo;
    entry.m_timeFrom = copied.m_timeFrom;
    entry.m_timeTo = copied.m_timeTo;
    entry.m_nWage = copied.m_nWage;
    entry.m_bWage = copied.m_bWage;
    entry.SetNote(copied.m_strNote);
    entry.m_nBreak = copied.m_nBreak;
    InsertAndShow(entry);
}

void CJournalDlg::OnEditEmployee()
{
    CZeitItem entry;
    int row = -1;
    if (!LoadSelected(entry, row) || entry.m_nEmployeeId == 0) return;
    CMitarbeiter employee;
    if (!employee.LoadById(entry.m_nEmployeeId)) return;
    // Name and number are noted before the dialog changes the employee object, to be compared
    // afterwards.
    const CString name = employee.GetNameFirstLast();
    const CString number = employee.GetField(MA_NUMBER);
    if (!ShellEditEmployee(this, employee, 0)) return;
    if (!employee.Update()) {
        ReportStoreFailure(IDS_SAVE_FAILED);
        return;
    }
    // Of the employee's data the list shows just these two, so other changes need no refill. The
    // employee may have several rows, hence a full fill instead of a single row.
    if (employee.GetNameFirstLast() != name || employee.GetField(MA_NUMBER) != number) {
        FillList();
        UpdateFooter();
        // The fill has built new rows, so the entry is found again by its id and scrolled back
        // into view.
        const int found = m_list.FindItemData(entry.GetRecordId());
        if (found >= 0) m_list.EnsureItemVisible(found, TRUE);
    }
}

void CJournalDlg::OnShowEmployee()
{
    CZeitItem entry;
    int row = -1;
    if (!LoadSelected(entry, row) || entry.m_nEmployeeId == 0) return;
    ShowEmployeeInMainView(static_cast<int>(entry.m_nEmployeeId));
}

void CJournalDlg::OnColumns()
{
    CGlobalDaten settings;
    CSpaltenJournalDlg dlg(this);
    for (int i = 0; i < kJournalColumns; ++i) {
        // The dialog works on its own copies, so cancelling leaves the settings as they were.
        dlg.m_bVisible[i] = GetJournalFeld(settings, i);
        dlg.m_nColor[i] = GetJournalColor(settings, i);
    }
    if (dlg.DoModal() != IDOK) return;
    for (int i = 0; i < kJournalColumns; ++i) {
        SetJournalFeld(settings, i, dlg.m_bVisible[i]);
        SetJournalColor(settings, i, dlg.m_nColor[i]);
    }
    TellUnsavedChange(settings);
    // The columns come first: the fill reads m_bVisible for its cells, and the footer places its
    // texts by the new positions.
    SetupColumns();
    FillList();
    UpdateFooter();
}

void CJournalDlg::OnPeriod()
{
    // Edits the shared view period in place; when cancelled, list, title and footer still fit and
    // stay as they are.
    if (!GetViewPeriod().Edit(this)) return;
    FillList();
    UpdateTitle();
    UpdateFooter();
}

void CJournalDlg::OnPrint()
{
    CLangString title;
    title.Format(IDS_JOURNAL_PRINT, GetViewPeriod().Format().GetString());
    // The preview is made from the list as it stands, so it follows the chosen columns, group and
    // period.
    PrintListToPreview(m_list, title);
}

void CJournalDlg::OnCsv()
{
    ExportListCsv(m_list, "liste.csv");
}

// The drop-down button's own click opens its menu through the toolbar; nothing else to do.
void CJournalDlg::OnOutput() {}

void CJournalDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedRow() >= 0);
}

void CJournalDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(g_nCopiedZeitItem != 0);
}

void CJournalDlg::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
