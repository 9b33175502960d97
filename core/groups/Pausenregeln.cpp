/*
 * Keeps an ordered table of break rules and works out the minutes to deduct for a worked time.
 * Loading resets the table to its defaults and lays the file's lines over it, one line per rule;
 * saving writes the table back in the same order. Both note the file in m_file, which
 * LoadIfChanged asks before reading again. A failed read sets m_bUnreadFile, which blocks Save
 * until a later load succeeds or finds no file.
 */
#include "core/groups/Pausenregeln.h"

#include "core/files/Folders.h"
#include "platform/base/SafeFile.h"
#include "core/values/ReadInt.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kFileName = "pausen.txt";

// The line's fields between commas, empty fields kept.
std::vector<std::string_view> SplitFields(std::string_view line, char separator)
{
    // The views point into the caller's text, which must outlive them. "1,,3" gives three fields,
    // the middle one empty; an empty line gives one empty field.
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t pos; (pos = line.find(separator, start)) != std::string_view::npos; start = pos + 1)
        fields.push_back(line.substr(start, pos - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

CPausenregeln::CPausenregeln()
{
    SetDefaults();
}

void CPausenregeln::SetDefaults()
{
    std::fill(std::begin(m_nFrom), std::end(m_nFrom), -1);
    std::fill(std::begin(m_nTo), std::end(m_nTo), -1);
    std::fill(std::begin(m_nBreak), std::end(m_nBreak), 0);
    std::fill(std::begin(m_nFourth), std::end(m_nFourth), -1);
    m_nTo[0] = 240;
    m_nFrom[1] = 240;
    m_nTo[1] = 479;
    m_nBreak[1] = 30;
    m_nFrom[2] = 479;
    m_nBreak[2] = 60;
}

BOOL CPausenregeln::LoadIfChanged()
{
    return m_file.Changed(GetDataFilePath(kFileName)) ? Load() : TRUE;
}

BOOL CPausenregeln::Load()
{
    CString text;
    const CString path = GetDataFilePath(kFileName);
    m_file.Note(path);
    switch (ReadWholeFile(path, text)) {
        case READ_FILE_MISSING:
            SetDefaults();
            m_bUnreadFile = FALSE;
            return TRUE;
        case READ_FILE_UNREADABLE:
            m_bUnreadFile = TRUE;
            return FALSE;
        case READ_FILE_OK:
            break;
    }
    // Rules past the file's last line keep their defaults: a file with one line replaces rule 0
    // and leaves rules 1 and 2.
    SetDefaults();
    m_bUnreadFile = FALSE;
    std::string_view rest = text.View();
    for (int i = 0; i < PAUSEN_RULE_COUNT && !rest.empty(); ++i) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        CString trimmed(line);
        trimmed.Trim();
        const auto fields = SplitFields(trimmed.View(), ',');
        // A missing field reads as 0, not -1, so a blank line gives bounds 0 and 0, which
        // FindFreeRow does not count as free.
        auto field = [&](size_t k) { return k < fields.size() ? ReadLeadingInt(fields[k]) : 0; };
        m_nFrom[i] = field(0);
        m_nTo[i] = field(1);
        m_nBreak[i] = field(2);
        m_nFourth[i] = field(3);
    }
    return TRUE;
}

BOOL CPausenregeln::Save()
{
    if (m_bUnreadFile) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    CString text;
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i)
        text.AppendFormat("%d,%d,%d,%d\r\n", m_nFrom[i], m_nTo[i], m_nBreak[i], m_nFourth[i]);
    const CString path = GetDataFilePath(kFileName);
    if (!WriteFileSafely(path, text)) return FALSE;
    // Noted again after the write, so that LoadIfChanged does not take the program's own save for
    // a change.
    m_file.Note(path);
    return TRUE;
}

int CPausenregeln::FindFreeRow() const
{
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i)
        if (m_nFrom[i] < 0 && m_nTo[i] < 0) return i;
    return -1;
}

int CPausenregeln::GetBreakMinutes(int minutes) const
{
    // A pair of bounds is inclusive, a single bound exclusive. With the defaults, 240 fails rule 0
    // (240 < 240) and gets 30 from rule 1, as does 479; 480 gets 60 from rule 2.
    for (int i = 0; i < PAUSEN_RULE_COUNT; ++i) {
        const int from = m_nFrom[i], to = m_nTo[i];
        bool match;
        if (from >= 0 && to >= 0)
            match = from <= minutes && minutes <= to;
        else if (to >= 0)
            match = minutes < to;
        else if (from >= 0)
            match = minutes > from;
        else
            match = false;
        if (match) return std::min(m_nBreak[i], std::max(minutes, 0));
    }
    return 0;
}

CPausenregeln* GetPausenregeln()
{
    static CPausenregeln rules = [] {
        CPausenregeln r;
        r.Load();
        return r;
    }();
    return &rules;
}
