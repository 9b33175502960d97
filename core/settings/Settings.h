// One accessor per shared setting: each knows its key in section "GLOBAL" of "data.ini", its
// type and its default (docs/settings-language-text.md holds the table).
#pragma once

class CWnd;

#include "core/settings/GlobalDaten.h"

// The serial port of this station's card reader ("MagCOM_<station>"); 0 = none.
int GetMagCOM(CGlobalDaten& settings);
void SetMagCOM(CGlobalDaten& settings, int port);
// The per-station key of a stem ("MagCOM_%s", "Mode_%s") for this station.
CString StationKey(LPCTSTR stem);

// "Waehrung", by default the locale's currency (read once per run).
CString GetWaehrung(CGlobalDaten& settings);
// The first character of "Komma", by default the locale's decimal character (read once per
// run); present and empty gives ','.
char GetKomma(CGlobalDaten& settings);
// Forgets the locale defaults read by GetWaehrung and GetKomma (tests that change the locale).
void ResetLocaleSettingDefaults();

inline constexpr int kFieldCount = 11;
void GetFields(CGlobalDaten& settings, int fields[kFieldCount]);
void SetFields(CGlobalDaten& settings, const int fields[kFieldCount]);

// Columns of the lists: shown or not (always-shown columns read as shown), and colour indices.
BOOL GetListenFeld(CGlobalDaten& settings, int column);
BOOL GetJournalFeld(CGlobalDaten& settings, int column);
BOOL GetArbeitFeld(CGlobalDaten& settings, int column);
BOOL GetMitarbeiterListenFeld(CGlobalDaten& settings, int column);
int GetListenColor(CGlobalDaten& settings, int column);
int GetListen2Color(CGlobalDaten& settings, int column);
// The column dialog of the employee view's time and absence lists on the "ListenFeld",
// "ListenColor" and "Listen2Color" values; stores them after OK (TRUE). Defined with the dialog.
BOOL EditTimeListColumns(CWnd* parent);
int GetJournalColor(CGlobalDaten& settings, int column);
int GetArbeitColor(CGlobalDaten& settings, int column);
void SetListenFeld(CGlobalDaten& settings, int column, int value);
void SetListenColor(CGlobalDaten& settings, int column, int value);
void SetListen2Color(CGlobalDaten& settings, int column, int value);
void SetJournalFeld(CGlobalDaten& settings, int column, int value);
void SetJournalColor(CGlobalDaten& settings, int column, int value);
void SetArbeitFeld(CGlobalDaten& settings, int column, int value);
void SetArbeitColor(CGlobalDaten& settings, int column, int value);
void SetMitarbeiterListenFeld(CGlobalDaten& settings, int column, int value);

// The firm's work week, Monday to Sunday (days may be null); returns the number of working days.
int GetArbeitstage(CGlobalDaten& settings, int* days);

// Page margins for printing: left, top, right, bottom.
void GetDruckenRand(CGlobalDaten& settings, int& left, int& top, int& right, int& bottom);
void SetDruckenRand(CGlobalDaten& settings, int left, int top, int right, int bottom);

// Captions of the extra employee fields 0-2; by default "Zusatzfeld <index + 1>", translated.
CString GetZusatz(CGlobalDaten& settings, int index);
void SetZusatz(CGlobalDaten& settings, int index, LPCTSTR text);

inline constexpr int kImportFieldCount = 7;
void GetImportFields(CGlobalDaten& settings, int fields[kImportFieldCount]);
void SetImportFields(CGlobalDaten& settings, const int fields[kImportFieldCount]);
