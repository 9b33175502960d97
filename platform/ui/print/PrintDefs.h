// Printing as the Windows calls have it: the device mode and device names that a print dialog
// hands over in global memory blocks, the document record of StartDoc, the print-job calls on a
// printer context, and the print dialog's record and flags.
//
// A printer context is a CDC over a QPrinter (see docs/platform-drawing.md, "Printing"). Its
// painter starts with the first StartPage, so a document that starts no page starts no job and
// writes no file.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/GlobalMem.h"
#include "platform/ui/defs/WinDef.h"

inline constexpr int CCHDEVICENAME = 32;
inline constexpr int CCHFORMNAME = 32;

// dmFields
inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD DM_COLLATE = 0x00008000;

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;

inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;

inline constexpr short DMCOLLATE_FALSE = 0;
inline constexpr short DMCOLLATE_TRUE = 1;

inline constexpr short DMCOLOR_MONOCHROME = 1;
inline constexpr short DMCOLOR_COLOR = 2;

inline constexpr short DMDUP_SIMPLEX = 1;
inline constexpr short DMDUP_VERTICAL = 2;    // two-sided, bound at the long edge
inline constexpr short DMDUP_HORIZONTAL = 3;  // two-sided, bound at the short edge

// The part of the device mode that this layer reads and writes; dmFields says which of the
// values are set. As a driver's private part, dmDriverExtra bytes after the record in its block
// carry the print server's further job options the dialog took (pages per sheet, the driver's
// own choices, job priority, ...): "name=value" lines in UTF-8, each ended by a line feed.
struct DEVMODE
{
    char dmDeviceName[CCHDEVICENAME] = {};  // the printer's name, cut to 31 bytes
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 0;
    WORD dmSize = sizeof(DEVMODE);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
    short dmPaperLength = 0;  // tenths of a millimetre, 0: by dmPaperSize
    short dmPaperWidth = 0;
    short dmScale = 100;
    short dmCopies = 1;
    short dmDefaultSource = 0;
    short dmPrintQuality = 0;
    short dmColor = 0;
    short dmDuplex = 0;
    short dmYResolution = 0;
    short dmTTOption = 0;
    short dmCollate = DMCOLLATE_FALSE;
    char dmFormName[CCHFORMNAME] = {};
};
using LPDEVMODE = DEVMODE*;

// Followed in its block by the zero-terminated driver, device and output names; the offsets
// count bytes from the start of the record.
struct DEVNAMES
{
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;  // DN_DEFAULTPRN: the names are the default printer's
};
using LPDEVNAMES = DEVNAMES*;
inline constexpr WORD DN_DEFAULTPRN = 0x0001;

// The driver name of the layer's PDF printer, whose output name is the file it writes; real
// printers carry "winspool".
inline constexpr const char* PDF_PRINTER_DRIVER = "PDF";

struct DOCINFO
{
    int cbSize = sizeof(DOCINFO);
    LPCTSTR lpszDocName = nullptr;
    LPCTSTR lpszOutput = nullptr;  // not supported: the job goes to the context's printer
    LPCTSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
using LPDOCINFO = DOCINFO*;

// HDC CreateDC(driver, device, output, mode): a printer context. driver PDF_PRINTER_DRIVER makes
// a PDF writer into the file named by output (600 dpi, A4 unless the mode says otherwise,
// unprintable strips of 1/6 inch on every side, as a laser printer has); any other driver is a
// real printer by its device name (null or empty: the default printer). Null when there is no
// such printer.
HDC CreateDC(LPCTSTR lpszDriver, LPCTSTR lpszDevice, LPCTSTR lpszOutput, const DEVMODE* lpInitData);

// The print-job calls. StartDoc answers the job's number (> 0) or SP_ERROR; the others answer
// > 0 for success. Out of order (a page started twice, EndPage without StartPage, a second
// StartDoc) they fail with SP_ERROR and change nothing. EndDoc of a document that started no
// page succeeds and writes nothing. AbortDoc, and deleting a context whose job is not ended,
// discard the job: a PDF writer leaves no file behind (a file that stood under the name before
// stays as it was until EndDoc replaces it).
inline constexpr int SP_ERROR = -1;
int StartDoc(HDC hdc, const DOCINFO* lpdi);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

// The print dialog's record. The blocks hDevMode (DEVMODE) and hDevNames (DEVNAMES) and the
// context hDC belong to whoever put them there: CPrintDialog frees what it allocated itself.
struct PRINTDLG
{
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;
    HGLOBAL hDevNames = nullptr;
    HDC hDC = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
};
using LPPRINTDLG = PRINTDLG*;

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
inline constexpr DWORD PD_NONETWORKBUTTON = 0x00200000;

// Why the last print dialog call of this thread gave no printer context (0: it did, or the user
// cancelled).
DWORD CommDlgExtendedError();
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;     // there is no printer at all
inline constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;  // the chosen printer cannot be reached
// This layer's own: the print server did not answer in time.
inline constexpr DWORD PDERR_SERVERSILENT = 0x1100;

// The print server's reason when the last failed print-job call of this thread was refused by it
// (GetLastError() is then ERROR_PRINT_CANCELLED; ERROR_TIMEOUT when the server did not answer,
// ERROR_INVALID_PRINTER_NAME when there was no server); empty otherwise. This layer's own.
CString GetPrintServerReason();
