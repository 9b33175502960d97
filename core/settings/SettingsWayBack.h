// The start's way back for shared settings that are missing or damaged beside a record file that
// holds records: the settings file alone taken from a backup archive, or, at a station that did
// not last run locked, the default settings; or the end of the start with nothing written.
#pragma once

#include "platform/base/afx.h"
#include "platform/base/ProfileFile.h"

// Whether this station (for its user) last ran with a start password: noted at every start whose
// settings pass and whenever the password is set or removed here (per-user value "StartLocked").
void NoteStationLocked(BOOL locked);
BOOL StationLastRanLocked();

// Whether the way back is offered for what the start found: a file that is missing, or holds
// text that does not give its section whole. A folder or a link in its place, and a file that
// cannot be read, are only told.
BOOL HasSettingsWayBack(const ProfileCheck& check);

// The start's box over what is wrong (check, for the file at path), with the ways back:
// "Aus Sicherung..." takes the settings file alone from an archive that is read through and
// checked first (the file dialog shows the last backup of this station chosen); "Standardwerte..."
// asks, naming what returns to its default, and makes a file of the defaults; "Beenden" ends.
// The defaults are not offered at a station that last ran locked, and there an archive's settings
// without a start password are refused. A damaged file that is replaced is kept beside under a
// name of its own. TRUE when a file now stands (the start judges it again), FALSE to end the
// start; nothing is written without a choice.
BOOL OfferSettingsWayBack(const CString& path, const ProfileCheck& check);
