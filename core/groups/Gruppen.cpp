/*
 * Keeps tables of groups in parallel arrays, one slot per group, and stores each as a text file
 * with one line per slot. The line's position is the slot number, so both Load and Save go through
 * the slots in order. The derived classes supply the file name, the first entry for a missing file
 * and the editing, which runs through a dialog function set from outside. The two Get functions at
 * the end each create and load one shared table.
 */
#include "core/groups/Gruppen.h"

#include "core/files/Folders.h"
#include "platform/base/SafeFile.h"
#include "core/lang/LangString.h"
#include "core/values/ReadInt.h"

#include <algorithm>
#include <string_view>

namespace {

// While this is null, the Edit methods of both derived classes return FALSE and change nothing.
GroupDialogRunner g_runner = nullptr;

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < GRUPPEN_SLOT_COUNT;
}

CString Translated(UINT id)
{
    CLangString text;
    text.LoadString(id);
    return text;
}

// Works on a copy, so the caller's text keeps its line breaks.
CString WithoutLineBreaks(CString text)
{
    text.Remove('\r');
    text.Remove('\n');
    return text;
}

}  // namespace

// Returns the previous runner, so a caller can put it back later.
GroupDialogRunner SetGroupDialogRunner(GroupDialogRunner runner)
{
    GroupDialogRunner old = g_runner;
    g_runner = runner;
    return old;
}

CGruppen::CGruppen() : m_strFileName("gruppen.txt")
{
    Clear();
}

BOOL CGruppen::Edit(int, CWnd*)
{
    return FALSE;
}

void CGruppen::SetDefaults() {}

void CGruppen::Clear()
{
    std::fill(std::begin(m_nSymbol), std::end(m_nSymbol), -1);
    for (CString& name : m_strName) name.Empty();
    std::fill(std::begin(m_nReserved), std::end(m_nReserved), 0);
    std::fill(std::begin(m_nStandard), std::end(m_nStandard), 0);
}

// Returns TRUE for a missing file too, as the defaults then form a valid table.
BOOL CGruppen::Load()
{
    if (m_strFileName.IsEmpty()) {
        Clear();
        return FALSE;
    }
    CString text;
    const CString path = GetDataFilePath(m_strFileName);
    m_file.Note(path);
    switch (ReadWholeFile(path, text)) {
        case READ_FILE_MISSING:
            Clear();
            SetDefaults();
            m_bUnreadFile = FALSE;
            return TRUE;
        case READ_FILE_UNREADABLE:
            // The table keeps its present content, and the flag makes Save refuse, so a file whose
            // content is unknown is not overwritten. A later load that succeeds or finds no file
            // lifts this.
            m_bUnreadFile = TRUE;
            return FALSE;
        case READ_FILE_OK:
            break;
    }
    Clear();
    m_bUnreadFile = FALSE;
    std::string_view rest = text.View();
    // Lines beyond the slot count are ignored, and slots without a line keep the values Clear gave
    // them. An empty line still uses up its slot, so the groups behind it keep their numbers.
    for (int i = 0; i < GRUPPEN_SLOT_COUNT && !rest.empty(); ++i) {
        const size_t end = rest.find('\n');
        CString line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Also strips the "\r" that stays at the end when the line is cut at "\n".
        line.Trim();
        // Four fields, then the note: the rest of the line after the fourth ";", ";" included.
        std::string_view fields[4];
        std::string_view tail = line.View();
        bool hasNote = true;
        // "8;Team;0;1;a;b" gives the fields 8, Team, 0 and 1 and the note "a;b". In "3;Lager" no
        // semicolon follows the name, so the loop ends there, the last two fields stay empty and
        // there is no note. The views point into line, which must stay unchanged until they are
        // copied.
        for (std::string_view& field : fields) {
            const size_t semicolon = tail.find(';');
            if (semicolon == std::string_view::npos) {
                field = tail;
                hasNote = false;
                break;
            }
            field = tail.substr(0, semicolon);
            tail = tail.substr(semicolon + 1);
        }
        m_nSymbol[i] = ReadLeadingInt(fields[0]);
        m_strName[i] = CString(fields[1]);
        m_nReserved[i] = ReadLeadingInt(fields[2]);
        m_nStandard[i] = ReadLeadingInt(fields[3]);
        if (hasNote) m_strNote[i] = CString(tail);
    }
    return TRUE;
}

BOOL CGruppen::LoadIfChanged()
{
    if (m_strFileName.IsEmpty()) return FALSE;
    // An unchanged file counts as success without being read again.
    return m_file.Changed(GetDataFilePath(m_strFileName)) ? Load() : TRUE;
}

BOOL CGruppen::Save()
{
    if (m_strFileName.IsEmpty()) return FALSE;
    if (m_bUnreadFile) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    CString text;
    // Empty slots are written too, or the later groups would move up on the next load.
    for (int i = 0; i < GRUPPEN_SLOT_COUNT; ++i) {
        CString name = WithoutLineBreaks(m_strName[i]);
        // A semicolon in the name would shift the fields behind it. The note may keep its own,
        // being last on the line. Only the written text is altered, not the table.
        name.Remove(';');
        text.AppendFormat("%d;%s;%d;%d;%s\r\n", m_nSymbol[i], name, m_nReserved[i], m_nStandard[i],
                          WithoutLineBreaks(m_strNote[i]));
    }
    const CString path = GetDataFilePath(m_strFileName);
    if (!WriteFileSafely(path, text)) return FALSE;
    // Noted again because the file now holds this table's own content.
    m_file.Note(path);
    return TRUE;
}

CString CGruppen::GetName(int slot) const
{
    return ValidSlot(slot) ? m_strName[slot] : CString();
}

CString CGruppen::GetNote(int slot) const
{
    return ValidSlot(slot) ? m_strNote[slot] : CString();
}

// A slot counts as free when its name is empty, whatever its symbol or note; -1 means the table is
// full.
int CGruppen::FindFreeSlot() const
{
    for (int i = 0; i < GRUPPEN_SLOT_COUNT; ++i)
        if (m_strName[i].IsEmpty()) return i;
    return -1;
}

CArbeitsgruppen::CArbeitsgruppen()
{
    m_strFileName = "arbeitsgruppen.txt";
}

// The dialog works on a copy, which goes back into the slot only when the runner returns TRUE.
// Only the table in memory changes; the file needs a Save.
BOOL CArbeitsgruppen::Edit(int slot, CWnd* parent)
{
    CGroupDialogData data;
    data.nSymbol = ValidSlot(slot) ? m_nSymbol[slot] : -1;
    data.bShowNote = TRUE;
    data.strName = GetName(slot);
    data.strNote = GetNote(slot);
    if (!g_runner || !g_runner(parent, data)) return FALSE;
    if (ValidSlot(slot)) {
        m_strName[slot] = data.strName;
        m_strNote[slot] = data.strNote;
        m_nSymbol[slot] = data.nSymbol;
    }
    return TRUE;
}

// Load calls this right after Clear, so only the first slot needs filling. The name is fetched in
// the language in use at that moment and stays as plain text in the table.
void CArbeitsgruppen::SetDefaults()
{
    m_strName[0] = Translated(IDS_GROUP_WORKTIME);
    m_nSymbol[0] = 8;
    m_nStandard[0] = 1;
}

CMitarbeitergruppen::CMitarbeitergruppen()
{
    m_strFileName = "mitarbeitergruppen.txt";
}

// The note is neither shown nor copied back, so a note already in the slot survives the edit.
BOOL CMitarbeitergruppen::Edit(int slot, CWnd* parent)
{
    CGroupDialogData data;
    data.nSymbol = ValidSlot(slot) ? m_nSymbol[slot] : -1;
    data.bShowNote = FALSE;
    data.strName = GetName(slot);
    if (!g_runner || !g_runner(parent, data)) return FALSE;
    if (ValidSlot(slot)) {
        m_strName[slot] = data.strName;
        m_nSymbol[slot] = data.nSymbol;
    }
    return TRUE;
}

void CMitarbeitergruppen::SetDefaults()
{
    m_strName[0] = Translated(IDS_GROUP_STANDARD);
    m_nSymbol[0] = 6;
    m_nStandard[0] = 0;
}

CArbeitsgruppen* GetArbeitsgruppen()
{
    // The static initialiser loads the table once, on the first call, and other threads wait for
    // it; later calls return the same pointer. The result of Load is not passed on, so callers get
    // the table even when its file could not be read. Later changes to the file come in only
    // through LoadIfChanged or another Load.
    static CArbeitsgruppen* groups = [] {
        static CArbeitsgruppen table;
        table.Load();
        return &table;
    }();
    return groups;
}

CMitarbeitergruppen* GetMitarbeitergruppen()
{
    static CMitarbeitergruppen* groups = [] {
        static CMitarbeitergruppen table;
        table.Load();
        return &table;
    }();
    return groups;
}
