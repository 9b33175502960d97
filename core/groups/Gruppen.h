// Work groups and employee groups: two tables of up to 100 slots, each kept in a text file of
// its own in the data folder.
#pragma once

#include "platform/base/FileStamp.h"
#include "platform/base/afx.h"

class CWnd;
class CBitmapCombo;
class CNewListCtrl3;

constexpr int GRUPPEN_SLOT_COUNT = 100;

class CGruppen
{
public:
    CGruppen();
    virtual ~CGruppen() = default;

    // Edits one slot in the group dialog; TRUE after OK. The base edits nothing.
    virtual BOOL Edit(int slot, CWnd* parent);
    // Fills the defaults for a table without a file; the base has none.
    virtual void SetDefaults();

    // Every slot free (symbol -1, no name, reserved and standard 0); the notes stay.
    void Clear();
    // Reads the file: a missing file gives the defaults. FALSE when the file name is empty, and
    // when the file exists but cannot be read: the slots in memory then stay as they were.
    BOOL Load();
    // Load when the file is not as the last Load or Save saw it (another station wrote it).
    BOOL LoadIfChanged();
    // Writes all 100 slots through a safe rewrite; ";" and line breaks are taken out of names,
    // line breaks out of notes. FALSE when the file name is empty or the file cannot be written,
    // and when the last load found the file unreadable (it is never replaced by the defaults).
    BOOL Save();

    // Empty for a slot outside 0-99.
    CString GetName(int slot) const;
    CString GetNote(int slot) const;
    // The first slot without a name; -1 when all are used.
    int FindFreeSlot() const;

    // The used slots into a picture combo (name, symbol, slot index) and into a list (name,
    // symbol, slot index as item data); defined with the controls in the controls library.
    void FillComboBox(CBitmapCombo& combo);
    void FillListCtrl(CNewListCtrl3& list);

    int m_nSymbol[GRUPPEN_SLOT_COUNT];      // image index of the symbol; -1 in a free slot
    CString m_strName[GRUPPEN_SLOT_COUNT];  // empty in a free slot
    int m_nReserved[GRUPPEN_SLOT_COUNT];    // stored and not otherwise used
    int m_nStandard[GRUPPEN_SLOT_COUNT];    // non-zero: a group the program uses itself
    CString m_strNote[GRUPPEN_SLOT_COUNT];  // default note
    CString m_strFileName;

private:
    BOOL m_bUnreadFile = FALSE;  // the file exists, but the last load could not read it
    platform::FileWatch m_file;
};

// The groups of time entries, "arbeitsgruppen.txt".
class CArbeitsgruppen : public CGruppen
{
public:
    CArbeitsgruppen();
    // Symbol, name and note in the group dialog with its note field.
    BOOL Edit(int slot, CWnd* parent) override;
    // Slot 0 "Arbeitszeit", symbol 8, standard.
    void SetDefaults() override;
};

// The groups of employees, "mitarbeitergruppen.txt".
class CMitarbeitergruppen : public CGruppen
{
public:
    CMitarbeitergruppen();
    // Symbol and name in the group dialog without its note field.
    BOOL Edit(int slot, CWnd* parent) override;
    // Slot 0 "Standardgruppe", symbol 6.
    void SetDefaults() override;
};

// The process-wide tables, built and loaded on first use.
CArbeitsgruppen* GetArbeitsgruppen();
CMitarbeitergruppen* GetMitarbeitergruppen();

// What the group dialog shows and gives back.
struct CGroupDialogData
{
    int nSymbol = -1;
    BOOL bShowNote = FALSE;
    CString strName;
    CString strNote;
};
// Runs the group dialog modally; TRUE for OK with the data changed. The controls library
// installs it; without one, Edit answers FALSE.
using GroupDialogRunner = BOOL (*)(CWnd* parent, CGroupDialogData& data);
GroupDialogRunner SetGroupDialogRunner(GroupDialogRunner runner);

inline constexpr UINT IDS_GROUP_WORKTIME = 135;  // "Arbeitszeit"
inline constexpr UINT IDS_GROUP_STANDARD = 153;  // "Standardgruppe"
