// A company day off (record type 14): one day on which the firm is closed, once or every year.
#pragma once

#include "core/store/VarData.h"
#include "core/values/Date.h"

class CWnd;

class CBetriebsferienItem : public CVarData
{
public:
    CBetriebsferienItem();
    ~CBetriebsferienItem();

    void Clear() override;
    void Serialize(CRecordBuffer& buffer) override;

    CDate GetDate() const { return m_date; }
    // TRUE when the day off falls on the date: its own date, or, repeating, the same day and
    // month of a later year (29 February on 28 February in other years).
    BOOL FallsOn(const CDate& date) const;
    // Runs the day-off dialog on date and repeat flag; defined with the dialog in the controls
    // library.
    BOOL Edit(CWnd* parent);

    CDate m_date;
    BOOL m_bRepeat = FALSE;  // recurs in every later year
};
