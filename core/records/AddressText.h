// An employee's postal address as plain text lines, and an address text (from a letter or a
// mail signature) read into the fields of an employee.
#pragma once

#include "platform/base/CString.h"

class CMitarbeiter;

// The address lines, each ended by CR LF: the line above the name, salutation and name (the
// salutation on a line of its own when it leads), street, city and the line below the city;
// empty fields are left out.
CString BuildAddressText(const CMitarbeiter& employee);

enum class AddressParse { Empty, OneLine, Read };
// Clears the record, then reads salutation, name, street, city, mail, web and telephone numbers
// from the text. Empty: nothing to read; OneLine: fewer than two lines (nothing read).
AddressParse ParseAddressText(LPCTSTR text, CMitarbeiter& employee);

// The word of the line that holds the marker (bounded by blanks or a colon); the whole line
// when the marker is not in it.
CString ExtractAddressToken(const CString& line, LPCTSTR marker);
