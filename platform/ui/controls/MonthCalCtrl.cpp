/*
 * Implements a month calendar window: a title with two arrows, a row of weekday names, six weeks
 * of days and a line for today. MonthCalProc takes the messages and works on a CalState kept in
 * the window's record, where dates are plain day numbers; SYSTEMTIME appears at the edges, in
 * messages, notifications and texts. Painting, hit tests and the rectangle queries share the
 * geometry of LayoutOf, so what is drawn and what reacts to a click agree. Selections made by
 * mouse or key are stored first and then reported to the parent through Notify, while the MCM_
 * messages change them without a notification. The CMonthCalCtrl methods at the end pack their
 * arguments into those messages.
 */
#include "platform/ui/controls/MonthCalCtrl.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/controls/internal/BuiltinClasses.h"
#include "platform/ui/controls/internal/ControlPaint.h"
#include "platform/ui/controls/internal/MonthCalLayout.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <cstdio>

using namespace platform::ui;

namespace {

// A civil date of days since 1 January 1970 (DaysFromCivil the other way).
SYSTEMTIME CivilFromDays(long z)
{
    // Moves day 0 to 1 March of year 0. With the year starting in March the leap day comes last,
    // so month lengths follow one formula. 1 January 1970 becomes 719468, which is era 4 and day
    // 135080 of that era.
    z += 719468;
    // An era is 400 years or 146097 days. Division truncates toward zero, so negative values are
    // shifted first to round down and keep doe in 0 .. 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, which gives a year of the era in 0 .. 399.
    // Day 135080 gives 134991 / 365 = 369.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    // Day of the March-based year, 0 for 1 March. In the example 135080 - 134774 = 306, which is 1
    // January.
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0; 153 is the number of days in five months from March. Day 306
    // gives 10, so January, and the day of the month comes out as 1.
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get one more: 369 + 1600
    // + 1 = 1970.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    const long days = z - 719468;
    // Day 0 was a Thursday, hence the 4. Below -4 the remainder would be negative, so the second
    // form is used: day -5 gives 0 + 6, a Saturday.
    st.wDayOfWeek = static_cast<WORD>(days >= -4 ? (days + 4) % 7 : (days + 5) % 7 + 6);
    return st;
}

// The month must be 1 .. 12, since it indexes the table directly.
int DaysInMonth(int y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

// The month is tested before DaysInMonth is called, which keeps the table index in bounds. The
// weekday and the time of day are not looked at, so callers may leave them unset.
bool ValidDate(const SYSTEMTIME& st)
{
    return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= DaysInMonth(st.wYear, st.wMonth);
}

long DayNumber(const SYSTEMTIME& st)
{
    return DaysFromCivil(st.wYear, st.wMonth, st.wDay);
}

// Per-window state, owned by the window record. selStart and selEnd are both inclusive, with
// selStart not after selEnd; drawing and the length of a moved run rely on that order.
struct CalState : ControlState
{
    long selStart = 0, selEnd = 0;  // day numbers; equal without MCS_MULTISELECT
    long anchor = 0;                // where a shift-click extends from
    // The month on display, 1 .. 12. It is kept apart from the selection because clamping to the
    // range can leave the selection in another month.
    int shownYear = 1970, shownMonth = 1;
    long today = 0;
    bool todaySet = false;
    // GDTR_MIN and GDTR_MAX tell which of the two limits below count; a limit whose flag is clear
    // is not read.
    DWORD rangeFlags = 0;
    long rangeMin = 0, rangeMax = 0;
    // Longest run with MCS_MULTISELECT, counted with both ends, so 7 allows the 3rd to the 9th.
    int maxSel = 7;
    long pressed = -1;  // the day a press is on, for MCN_SELECT at the release
};

long ClockToday()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return DayNumber(now);
}

// Creates the state on first use, with the clock's day selected and its month shown. Answers null
// when the window has no record, so callers test the result again after anything that could
// destroy the window.
CalState* State(HWND h)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return nullptr;
    if (!rec->control) {
        auto st = std::make_unique<CalState>();
        st->today = ClockToday();
        st->selStart = st->selEnd = st->anchor = st->today;
        const SYSTEMTIME t = CivilFromDays(st->today);
        st->shownYear = t.wYear;
        st->shownMonth = t.wMonth;
        rec->control = std::move(st);
    }
    return static_cast<CalState*>(rec->control.get());
}

bool Multi(HWND h)
{
    return (::GetWindowLong(h, GWL_STYLE) & MCS_MULTISELECT) != 0;
}

// Without a day set by MCM_SETTODAY the clock is read at each call, so a window left open past
// midnight marks the new day at its next paint.
long Today(const CalState& st)
{
    return st.todaySet ? st.today : ClockToday();
}

bool InRange(const CalState& st, long day)
{
    if ((st.rangeFlags & GDTR_MIN) && day < st.rangeMin) return false;
    if ((st.rangeFlags & GDTR_MAX) && day > st.rangeMax) return false;
    return true;
}

long ClampToRange(const CalState& st, long day)
{
    if ((st.rangeFlags & GDTR_MIN) && day < st.rangeMin) day = st.rangeMin;
    if ((st.rangeFlags & GDTR_MAX) && day > st.rangeMax) day = st.rangeMax;
    return day;
}

void ShowMonthOf(CalState& st, long day)
{
    const SYSTEMTIME t = CivilFromDays(day);
    st.shownYear = t.wYear;
    st.shownMonth = t.wMonth;
}

// The first day of the six weeks shown: the Monday on or before the first of the month.
long FirstShown(const CalState& st)
{
    // A month starting on Monday steps back 0 days, one starting on Sunday 6. Even then 6 + 31 =
    // 37 days fit into the 42 cells.
    const long first = DaysFromCivil(st.shownYear, st.shownMonth, 1);
    const int dow = CivilFromDays(first).wDayOfWeek;  // 0 Sunday
    return first - (dow + 6) % 7;
}

// Rectangles in client coordinates, worked out afresh for each use, so a new size or font needs no
// bookkeeping.
struct Layout
{
    int fontHeight = 0;
    RECT title{}, prev{}, next{}, weekdays{}, grid{}, today{};
    int colWidth = 0, rowHeight = 0;
};

Layout LayoutOf(HWND h, const WindowRecord& rec)
{
    Layout l;
    RECT c;
    ::GetClientRect(h, &c);
    const int fh = ControlFontHeight(rec);
    l.fontHeight = fh;
    const int titleH = fh + 10;
    l.title = RECT{c.left, c.top, c.right, c.top + titleH};
    // The arrows are squares of the title height less 6, which leaves 3 pixels above and below.
    l.prev = RECT{c.left + 4, c.top + 3, c.left + 4 + titleH - 6, c.top + titleH - 3};
    l.next = RECT{c.right - 4 - (titleH - 6), c.top + 3, c.right - 4, c.top + titleH - 3};
    l.weekdays = RECT{c.left, l.title.bottom, c.right, l.title.bottom + fh + 4};
    const bool showToday = !(rec.style & MCS_NOTODAY);
    // Without today's line this is an empty strip at the bottom edge, so the row height below can
    // use its top in both cases.
    l.today = showToday ? RECT{c.left, c.bottom - fh - 6, c.right, c.bottom}
                        : RECT{c.left, c.bottom, c.right, c.bottom};
    // At least 1, as is the row height, because DayAt divides by both and a tiny window would
    // otherwise divide by zero.
    l.colWidth = std::max(1, static_cast<int>(c.right - c.left) / 7);
    l.rowHeight = std::max(1, static_cast<int>(l.today.top - l.weekdays.bottom) / 6);
    // Centres the pixels that seven equal columns leave over: a width of 200 gives columns of 28
    // and a grid starting 2 pixels in. Left-over height stays below the grid.
    const int gridLeft = c.left + (static_cast<int>(c.right - c.left) - 7 * l.colWidth) / 2;
    l.grid =
        RECT{gridLeft, l.weekdays.bottom, gridLeft + 7 * l.colWidth, l.weekdays.bottom + 6 * l.rowHeight};
    return l;
}

// Cells count from 0 row by row, so index 31 is row 4, column 3. Indexes 0 .. 6 also serve Paint
// for the columns of the weekday names.
RECT CellRect(const Layout& l, int index)
{
    const int row = index / 7, col = index % 7;
    const int x = l.grid.left + col * l.colWidth, y = l.grid.top + row * l.rowHeight;
    return RECT{x, y, x + l.colWidth, y + l.rowHeight};
}

// The day under a point of the grid, else -1.
long DayAt(const Layout& l, const CalState& st, POINT pt)
{
    // PtInRect leaves out the right and bottom edges, which keeps the column in 0 .. 6 and the row
    // in 0 .. 5.
    if (!::PtInRect(&l.grid, pt)) return -1;
    const int col = (pt.x - l.grid.left) / l.colWidth, row = (pt.y - l.grid.top) / l.rowHeight;
    return FirstShown(st) + row * 7 + col;
}

// Shared by all calendars of the process; null selects the built-in German texts.
MonthCalTextSource g_textSource = nullptr;

}  // namespace

// Sends no repaint, so calendars already drawn keep their old texts until they are next painted.
void AfxSetMonthCalTextSource(MonthCalTextSource source)
{
    g_textSource = source;
}

// A source supplies the whole set: it starts from default-constructed texts, and nothing it leaves
// out is filled from the built-in names.
MonthCalTexts AfxGetMonthCalTexts(const SYSTEMTIME& today)
{
    MonthCalTexts texts;
    if (g_textSource) {
        g_textSource(texts, today);
        return texts;
    }
    static const char* const kMonthNames[] = {"Januar", "Februar", "M\xE4rz", "April",   "Mai",      "Juni",
                                              "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    // Starts with Monday, in the order of the columns that FirstShown lays out; a text source has
    // to keep the same order.
    static const char* const kWeekdays[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    for (int m = 0; m < 12; ++m) texts.months[m] = kMonthNames[m];
    for (int d = 0; d < 7; ++d) texts.weekdays[d] = kWeekdays[d];
    texts.today.Format("Heute: %02d.%02d.%04d", today.wDay, today.wMonth, today.wYear);
    return texts;
}

namespace {

// Fills the whole client area itself, since WM_ERASEBKGND is answered without erasing.
void Paint(HWND h, WindowRecord& rec, CalState& st)
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(h, &ps);
    const Layout l = LayoutOf(h, rec);
    RECT c;
    ::GetClientRect(h, &c);
    ::FillRect(hdc, &c, ::GetSysColorBrush(COLOR_WINDOW));
    ::FillRect(hdc, &l.title, ::GetSysColorBrush(COLOR_BTNFACE));
    const QColor text = ToQColor(::GetSysColor(COLOR_WINDOWTEXT));
    const QColor grey = ToQColor(::GetSysColor(COLOR_GRAYTEXT));
    const long first = FirstShown(st), today = Today(st);
    const MonthCalTexts names = AfxGetMonthCalTexts(CivilFromDays(today));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %d", names.months[st.shownMonth - 1].GetString(), st.shownYear);
    RECT r = l.title;
    DrawControlText(hdc, rec, buf, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, text);
    r = l.prev;
    DrawControlText(hdc, rec, "<", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, text);
    r = l.next;
    DrawControlText(hdc, rec, ">", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, text);
    for (int col = 0; col < 7; ++col) {
        // Takes the column's left and right from the first grid row and replaces top and bottom,
        // so names stand exactly above their days.
        RECT cell = CellRect(l, col);
        cell.top = l.weekdays.top;
        cell.bottom = l.weekdays.bottom;
        DrawControlText(hdc, rec, names.weekdays[col], &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER, text);
    }
    RECT line{l.grid.left, l.weekdays.bottom - 1, l.grid.right, l.weekdays.bottom};
    ::FillRect(hdc, &line, ::GetSysColorBrush(COLOR_GRAYTEXT));
    for (int i = 0; i < 42; ++i) {
        const long day = first + i;
        const SYSTEMTIME d = CivilFromDays(day);
        RECT cell = CellRect(l, i);
        // Both ends belong to the selection; with a single day they are equal and one cell is
        // filled.
        const bool selected = day >= st.selStart && day <= st.selEnd;
        if (selected) ::FillRect(hdc, &cell, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        // Days of the neighbouring months and days outside the range are grey, but the highlight
        // colour wins when they are selected.
        const bool other = d.wMonth != st.shownMonth || !InRange(st, day);
        const QColor color = selected ? ToQColor(::GetSysColor(COLOR_HIGHLIGHTTEXT)) : other ? grey : text;
        std::snprintf(buf, sizeof buf, "%d", d.wDay);
        DrawControlText(hdc, rec, buf, &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER, color);
        if (day == today && !(rec.style & MCS_NOTODAYCIRCLE)) {
            HBRUSH red = ::CreateSolidBrush(RGB(192, 0, 0));
            ::FrameRect(hdc, &cell, red);
            ::DeleteObject(red);
        }
    }
    if (!(rec.style & MCS_NOTODAY)) {
        r = l.today;
        DrawControlText(hdc, rec, names.today, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, text);
    }
    ::EndPaint(h, &ps);
}

// Sends synchronously, so the parent's handler runs before this returns and may even destroy the
// window. State must be complete before the call, and afterwards st may be used only once the
// window has been looked up again.
void Notify(HWND h, UINT code, long start, long end)
{
    NMSELCHANGE n{};
    n.nmhdr = NMHDR{h, static_cast<UINT_PTR>(::GetDlgCtrlID(h)), code};
    n.stSelStart = CivilFromDays(start);
    n.stSelEnd = CivilFromDays(end);
    ::SendMessage(::GetParent(h), WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Selects [start, end] (a run only with MCS_MULTISELECT) and shows the month of the end the
// user moved; true when the selection changed.
bool Select(HWND h, CalState& st, long start, long end, long shown)
{
    const bool changed = start != st.selStart || end != st.selEnd;
    st.selStart = start;
    st.selEnd = end;
    ShowMonthOf(st, shown);
    ::InvalidateRect(h, nullptr, TRUE);
    return changed;
}

// The user moved the selection to one day, by key or by today's line.
void UserMoveTo(HWND h, CalState& st, long day)
{
    day = ClampToRange(st, day);
    st.anchor = day;
    const bool changed = Select(h, st, day, day, day);
    if (changed) Notify(h, MCN_SELCHANGE, day, day);
    // The parent may have destroyed the window while handling MCN_SELCHANGE, so the record is
    // looked up before the second notification. MCN_SELECT goes out even when the day did not
    // change.
    if (FindWindowRecord(h)) Notify(h, MCN_SELECT, day, day);
}

// Moves the month shown and the selection together, for the arrows. Sends MCN_SELCHANGE if the
// selection moved, but no MCN_SELECT.
void UserStepMonth(HWND h, CalState& st, int months)
{
    int y = st.shownYear, m = st.shownMonth + months;
    while (m < 1) m += 12, --y;
    while (m > 12) m -= 12, ++y;
    // Refuses before anything is changed, so a step past the supported years leaves display and
    // selection as they were.
    if (y < 1601 || y > 9999) return;
    // The selection moves by as many months, its day clipped to the month's length.
    const SYSTEMTIME s = CivilFromDays(st.selStart);
    int sy = s.wYear, sm = s.wMonth + months;
    while (sm < 1) sm += 12, --sy;
    while (sm > 12) sm -= 12, ++sy;
    // 31 January 2023 plus one month becomes 28 February; the range is applied after that.
    const long start = ClampToRange(st, DaysFromCivil(sy, sm, std::min<int>(s.wDay, DaysInMonth(sy, sm))));
    // Keeps the length of the run, so one from the 10th to the 14th still ends 4 days after its
    // start, unless the upper limit cuts it short.
    const long end = ClampToRange(st, start + (st.selEnd - st.selStart));
    const bool changed = start != st.selStart || end != st.selEnd;
    st.selStart = start;
    st.selEnd = end;
    st.anchor = start;
    // Set directly and not through Select, so the display moves on even when the range holds the
    // selection back.
    st.shownYear = y;
    st.shownMonth = m;
    ::InvalidateRect(h, nullptr, TRUE);
    if (changed) Notify(h, MCN_SELCHANGE, start, end);
}

void WriteDate(long day, SYSTEMTIME* out)
{
    if (out) *out = CivilFromDays(day);
}

LRESULT CALLBACK MonthCalProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(h);
    // The first message of whatever kind creates the state.
    CalState* st = State(h);
    if (!rec || !st) return 0;
    switch (msg) {
        case MCM_GETCURSEL:
            if (Multi(h) || !lParam) return FALSE;
            WriteDate(st->selStart, reinterpret_cast<SYSTEMTIME*>(lParam));
            return TRUE;
        case MCM_SETCURSEL: {
            const auto* d = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // The tests run in this order because DayNumber needs a valid date. A refused date
            // leaves the selection untouched.
            if (Multi(h) || !d || !ValidDate(*d) || !InRange(*st, DayNumber(*d))) return FALSE;
            const long day = DayNumber(*d);
            st->anchor = day;
            Select(h, *st, day, day, day);
            return TRUE;
        }
        case MCM_GETMAXSELCOUNT:
            return st->maxSel;
        case MCM_SETMAXSELCOUNT: {
            const int n = static_cast<int>(static_cast<INT_PTR>(wParam));
            if (!Multi(h) || n < 1) return FALSE;
            // Applies to later selections; a longer run already selected stays.
            st->maxSel = n;
            return TRUE;
        }
        case MCM_GETSELRANGE: {
            auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (!Multi(h) || !out) return FALSE;
            WriteDate(st->selStart, &out[0]);
            WriteDate(st->selEnd, &out[1]);
            return TRUE;
        }
        case MCM_SETSELRANGE: {
            const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
            if (!Multi(h) || !in || !ValidDate(in[0]) || !ValidDate(in[1])) return FALSE;
            long a = DayNumber(in[0]), b = DayNumber(in[1]);
            // The ends may come in either order.
            if (a > b) std::swap(a, b);
            // The count includes both ends. With both ends in the range, the days between are in
            // it too.
            if (b - a + 1 > st->maxSel || !InRange(*st, a) || !InRange(*st, b)) return FALSE;
            st->anchor = a;
            Select(h, *st, a, b, a);
            return TRUE;
        }
        case MCM_GETRANGE: {
            auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (out) {
                // A limit that is not set comes back as an all-zero SYSTEMTIME; the flags returned
                // tell which ones are real.
                out[0] = out[1] = SYSTEMTIME{};
                if (st->rangeFlags & GDTR_MIN) WriteDate(st->rangeMin, &out[0]);
                if (st->rangeFlags & GDTR_MAX) WriteDate(st->rangeMax, &out[1]);
            }
            return st->rangeFlags;
        }
        case MCM_SETRANGE: {
            const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // Other bits are dropped. With no flags left the range is removed, and then lParam may
            // be null because in[] is read only under its flag.
            const DWORD flags = static_cast<DWORD>(wParam) & (GDTR_MIN | GDTR_MAX);
            if (flags && !in) return FALSE;
            if (((flags & GDTR_MIN) && !ValidDate(in[0])) || ((flags & GDTR_MAX) && !ValidDate(in[1])))
                return FALSE;
            const long lo = (flags & GDTR_MIN) ? DayNumber(in[0]) : 0;
            const long hi = (flags & GDTR_MAX) ? DayNumber(in[1]) : 0;
            // Equal limits are accepted and leave one selectable day.
            if ((flags & GDTR_MIN) && (flags & GDTR_MAX) && lo > hi) return FALSE;
            st->rangeFlags = flags;
            st->rangeMin = lo;
            st->rangeMax = hi;
            // A selection outside the new range is moved into it.
            const long start = ClampToRange(*st, st->selStart);
            const long end = std::max(start, ClampToRange(*st, st->selEnd));
            Select(h, *st, start, end, start);
            return TRUE;
        }
        case MCM_SETTODAY: {
            const auto* d = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // A null or invalid date goes back to following the clock.
            st->todaySet = d && ValidDate(*d);
            if (st->todaySet) st->today = DayNumber(*d);
            ::InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        case MCM_GETTODAY:
            if (!lParam) return FALSE;
            WriteDate(Today(*st), reinterpret_cast<SYSTEMTIME*>(lParam));
            return TRUE;
        case MCM_GETMINREQRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return FALSE;
            const int fh = ControlFontHeight(*rec);
            const int col = fh * 2, row = fh + 4;
            *out = RECT{0, 0, 7 * col,
                        (fh + 10) + (fh + 4) + 6 * row + ((rec->style & MCS_NOTODAY) ? 0 : fh + 6)};
            return TRUE;
        }
        case WM_LBUTTONDOWN: {
            if (::GetFocus() != h) ::SetFocus(h);
            // Setting the focus sends messages whose handlers may destroy the window, so both
            // pointers are fetched again before use.
            st = State(h);
            rec = FindWindowRecord(h);
            if (!st || !rec) return 0;
            const Layout l = LayoutOf(h, *rec);
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Clears an earlier press, so that a click on an arrow or on today's line is not
            // followed by MCN_SELECT at the release.
            st->pressed = -1;
            if (::PtInRect(&l.prev, pt) || ::PtInRect(&l.next, pt)) {
                UserStepMonth(h, *st, ::PtInRect(&l.next, pt) ? 1 : -1);
                return 0;
            }
            if (!(rec->style & MCS_NOTODAY) && ::PtInRect(&l.today, pt)) {
                UserMoveTo(h, *st, Today(*st));
                return 0;
            }
            const long day = DayAt(l, *st, pt);
            if (day < 0 || !InRange(*st, day)) return 0;
            long start = day, end = day;
            if (Multi(h) && (wParam & MK_SHIFT)) {
                // Extends from the anchor, at most the maximal count of days.
                start = std::min(st->anchor, day);
                end = std::max(st->anchor, day);
                // The anchor's end stays and the far end gives way. With a maximum of 7 and the
                // anchor on the 10th, a click on the 20th selects 10 .. 16 and one on the 2nd
                // selects 4 .. 10.
                if (end - start + 1 > st->maxSel) {
                    if (day < st->anchor)
                        start = end - st->maxSel + 1;
                    else
                        end = start + st->maxSel - 1;
                }
            } else {
                // A plain click sets the anchor; a shift-click leaves it, so several in a row
                // extend from the same day.
                st->anchor = day;
            }
            // Stored before Select and Notify, as the window may be gone after the latter.
            st->pressed = day;
            if (Select(h, *st, start, end, day)) Notify(h, MCN_SELCHANGE, start, end);
            return 0;
        }
        case WM_LBUTTONUP: {
            // With January 2024 shown, a press on 1 February in cell 31 brings up February, where
            // cell 31 is the 29th. A release at the same point then finds another day and sends no
            // MCN_SELECT.
            const long pressed = st->pressed;
            st->pressed = -1;
            if (pressed < 0) return 0;
            const Layout l = LayoutOf(h, *rec);
            // The month may have moved to the pressed day's; the day under the release decides.
            if (DayAt(l, *st, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed)
                Notify(h, MCN_SELECT, st->selStart, st->selEnd);
            return 0;
        }
        case WM_KEYDOWN: {
            // Keys start from the first selected day, and UserMoveTo then selects a single day, so
            // a run collapses. It also applies the range.
            long day = st->selStart;
            const SYSTEMTIME s = CivilFromDays(day);
            switch (wParam) {
                case VK_LEFT:
                    day -= 1;
                    break;
                case VK_RIGHT:
                    day += 1;
                    break;
                case VK_UP:
                    day -= 7;
                    break;
                case VK_DOWN:
                    day += 7;
                    break;
                case VK_HOME:
                    day = DaysFromCivil(s.wYear, s.wMonth, 1);
                    break;
                case VK_END:
                    day = DaysFromCivil(s.wYear, s.wMonth, DaysInMonth(s.wYear, s.wMonth));
                    break;
                case VK_PRIOR:
                case VK_NEXT: {
                    int y = s.wYear, m = s.wMonth + (wParam == VK_NEXT ? 1 : -1);
                    if (m < 1) m = 12, --y;
                    if (m > 12) m = 1, ++y;
                    // The day is clipped to the new month: VK_NEXT on 31 March goes to 30 April.
                    day = DaysFromCivil(y, m, std::min<int>(s.wDay, DaysInMonth(y, m)));
                    break;
                }
                default:
                    return ::DefWindowProc(h, msg, wParam, lParam);
            }
            UserMoveTo(h, *st, day);
            return 0;
        }
        case WM_GETDLGCODE:
            // Makes a dialog pass the arrow keys to this window instead of moving the focus with
            // them.
            return DLGC_WANTARROWS;
        case WM_SETFONT:
            // Stores the handle without taking ownership; nothing here deletes the font.
            rec->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) ::InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(rec->font);
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids flicker before Paint fills it.
            return 1;
        case WM_PAINT:
            Paint(h, *rec, *st);
            return 0;
        default:
            return ::DefWindowProc(h, msg, wParam, lParam);
    }
}

}  // namespace

namespace platform::ui {

void RegisterMonthCalClass()
{
    RegisterControlClass<CMonthCalCtrl>(MONTHCAL_CLASS, CS_PARENTDC, &MonthCalProc);
}

// Gives the cell of a date in client coordinates. Days of neighbouring months count while they are
// among the 42 shown; for others the answer is false and *out is not written.
bool MonthCalDayRect(HWND h, const SYSTEMTIME& day, RECT* out)
{
    WindowRecord* rec = FindWindowRecord(h);
    CalState* st = State(h);
    if (!rec || !st || !ValidDate(day)) return false;
    const long index = DayNumber(day) - FirstShown(*st);
    if (index < 0 || index >= 42) return false;
    *out = CellRect(LayoutOf(h, *rec), static_cast<int>(index));
    return true;
}

bool MonthCalArrowRect(HWND h, bool next, RECT* out)
{
    WindowRecord* rec = FindWindowRecord(h);
    if (!rec) return false;
    const Layout l = LayoutOf(h, *rec);
    *out = next ? l.next : l.prev;
    return true;
}

bool MonthCalTodayRect(HWND h, RECT* out)
{
    WindowRecord* rec = FindWindowRecord(h);
    // False without today's line, where LayoutOf has just an empty strip to offer.
    if (!rec || (rec->style & MCS_NOTODAY)) return false;
    *out = LayoutOf(h, *rec).today;
    return true;
}

}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

BOOL CMonthCalCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(MONTHCAL_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Fails without MCS_MULTISELECT and then leaves the outputs as they were. Either pointer may be
// null.
BOOL CMonthCalCtrl::GetSelRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const
{
    SYSTEMTIME r[2]{};
    if (!SendMessage(MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(r))) return FALSE;
    if (pMinRange) *pMinRange = r[0];
    if (pMaxRange) *pMaxRange = r[1];
    return TRUE;
}

BOOL CMonthCalCtrl::SetSelRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    if (!pMinRange || !pMaxRange) return FALSE;
    // The message takes both dates as one array, start first.
    const SYSTEMTIME r[2] = {*pMinRange, *pMaxRange};
    return static_cast<BOOL>(SendMessage(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(r)));
}

// The outputs are written even without a limit, then with zeros, so the flags returned have to be
// checked before the dates are used.
DWORD CMonthCalCtrl::GetRange(SYSTEMTIME* pMinRange, SYSTEMTIME* pMaxRange) const
{
    SYSTEMTIME r[2]{};
    const auto flags = static_cast<DWORD>(SendMessage(MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(r)));
    if (pMinRange) *pMinRange = r[0];
    if (pMaxRange) *pMaxRange = r[1];
    return flags;
}

// A null pointer means no limit on that side; two nulls remove the range. The current selection is
// moved into the new limits by the message.
BOOL CMonthCalCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    SYSTEMTIME r[2]{};
    DWORD flags = 0;
    if (pMinRange) r[0] = *pMinRange, flags |= GDTR_MIN;
    if (pMaxRange) r[1] = *pMaxRange, flags |= GDTR_MAX;
    return static_cast<BOOL>(SendMessage(MCM_SETRANGE, flags, reinterpret_cast<LPARAM>(r)));
}
