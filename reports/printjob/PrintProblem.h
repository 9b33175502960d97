// What the user is told when a printout does not reach the printer, in the chosen language.
#pragma once

#include "platform/ui/afxwin.h"

// The messages of a printout that failed ("Druckfehler" and what went wrong), string ids.
inline constexpr UINT IDS_PRINT_JOB_REFUSED = 29870;     // the printer (its server) refused the job
inline constexpr UINT IDS_PRINT_FIRST_PAGE = 29871;      // the first page: nothing printed
inline constexpr UINT IDS_PRINT_NOT_ENDED = 29872;       // the job could not be ended
inline constexpr UINT IDS_PRINT_FURTHER_PAGE = 29873;    // a later page: the printout is cut
inline constexpr UINT IDS_PRINT_PAGE_SKIPPED = 29874;    // one page is missing, the others print
inline constexpr UINT IDS_PRINT_NO_PRINTER = 29875;      // no printer is set up
inline constexpr UINT IDS_PRINT_SERVER_SILENT = 29876;   // the print server did not answer in time
inline constexpr UINT IDS_PRINT_UNREACHABLE = 29877;     // %s: the printer that cannot be reached
inline constexpr UINT IDS_PRINT_SERVER_REASON = 29878;   // %s: the server's reason, below 29870
// The print dialog's own texts, and the preview's when the server did not tell the printer's
// unprintable margins.
inline constexpr UINT IDS_PRINT_DIALOG_CAPTION = 29890;
inline constexpr UINT IDS_PRINT_PROPERTIES_SILENT = 29891;
inline constexpr UINT IDS_PRINT_PRINTER_WAITS = 29892;  // %s: the printer chosen
inline constexpr UINT IDS_PRINT_WAITING_TYPE = 29893;
inline constexpr UINT IDS_PRINT_MARGINS_SILENT = 29894;

// How a print-job call failed, taken from the printer layer at once (before other calls change it).
struct PrintFailure
{
    DWORD error = 0;  // GetLastError() of the call
    CString reason;   // the print server's reason for a refusal
    CString device;   // the printer's name
    static PrintFailure Take(const CString& device);
    // The same with the device of a print dialog's choice (read after the error).
    static PrintFailure Take(CPrintDialog& dialog);
};

// Tells the user that a printout failed with the text of textId.
void ReportPrintFailureText(UINT textId);
// Tells the user that a job call failed: a refusal by the server as 29870 with its reason, a
// silent server or a printer that cannot be reached as such, anything else with textId.
void ReportPrintFailure(UINT textId, const PrintFailure& failure);
// After a print dialog gave no printer context: tells why (no printer, silent server, the chosen
// printer cannot be reached); FALSE and nothing shown when the user cancelled.
BOOL ReportPrintDialogProblem(const CString& device);
// The print dialog's boxes speak the program's language.
void InstallPrintDialogTexts();
