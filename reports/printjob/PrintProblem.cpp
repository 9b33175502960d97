/*
 * Turns errors of the printer layer and of the print dialog into message boxes in the program's
 * language. PrintFailure::Take captures error, reason and device right after a failed call, and
 * ReportPrintFailure later picks the text from that record. Problems of the dialog itself are read
 * from its own error code instead. Server texts and printer names pass through Plain before they
 * enter the box.
 */
#include "reports/printjob/PrintProblem.h"

#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"

namespace {

// A text of the server or a printer's name inside the message box's mark-up: its angle brackets
// would be read as tags.
CString Plain(CString text)
{
    text.Replace("<", "(");
    text.Replace(">", ")");
    return text;
}

CString PrintDialogTextOf(platform::ui::PrintDialogText text)
{
    using platform::ui::PrintDialogText;
    UINT id = 0;
    switch (text) {
        case PrintDialogText::Caption: id = IDS_PRINT_DIALOG_CAPTION; break;
        case PrintDialogText::PropertiesSilent: id = IDS_PRINT_PROPERTIES_SILENT; break;
        case PrintDialogText::PrinterWaits: id = IDS_PRINT_PRINTER_WAITS; break;
        case PrintDialogText::WaitingType: id = IDS_PRINT_WAITING_TYPE; break;
    }
    // The format as it stands: the dialog puts the printer's name in place of its "%s".
    const CString* format = CLangString::LoadFormat(id);
    // An id without a text gives an empty string.
    return format ? *format : CString();
}

void Show(const CString& text)
{
    GetUiServices().ShowMessageBox(text, MB_ICONEXCLAMATION);
}

void ShowUnreachable(const CString& device)
{
    CLangString text;
    text.Format(IDS_PRINT_UNREACHABLE, Plain(device).GetString());
    Show(text);
}

}  // namespace

PrintFailure PrintFailure::Take(const CString& device)
{
    PrintFailure f;
    // Read first, because the calls that follow may change the thread's last error.
    f.error = ::GetLastError();
    f.reason = GetPrintServerReason();
    f.device = device;
    return f;
}

PrintFailure PrintFailure::Take(CPrintDialog& dialog)
{
    // Saved before anything else runs, then put over the error that the inner Take reads later.
    const DWORD error = ::GetLastError();
    PrintFailure f = Take(CString());
    f.error = error;
    f.device = dialog.GetDeviceName();
    return f;
}

void ReportPrintFailureText(UINT textId)
{
    CLangString text;
    text.LoadString(textId);
    Show(text);
}

void ReportPrintFailure(UINT textId, const PrintFailure& failure)
{
    // textId is the fallback: a refusal, a timeout and an unknown printer have texts of their own.
    switch (failure.error) {
        case ERROR_PRINT_CANCELLED: {
            CLangString text;
            text.LoadString(IDS_PRINT_JOB_REFUSED);
            // The reason goes on a line of its own, and is left out when the server gave none.
            if (!failure.reason.IsEmpty()) {
                CLangString reason;
                reason.Format(IDS_PRINT_SERVER_REASON, Plain(failure.reason).GetString());
                text += "<br>";
                text += reason;
            }
            Show(text);
            return;
        }
        case ERROR_TIMEOUT: ReportPrintFailureText(IDS_PRINT_SERVER_SILENT); return;
        case ERROR_INVALID_PRINTER_NAME: ShowUnreachable(failure.device); return;
        default: ReportPrintFailureText(textId); return;
    }
}

void InstallPrintDialogTexts()
{
    platform::ui::SetPrintDialogTextSource(&PrintDialogTextOf);
}

BOOL ReportPrintDialogProblem(const CString& device)
{
    // The code belongs to the latest common dialog, so this must run before another one opens. A
    // plain cancel gives 0 and falls to the default.
    switch (::CommDlgExtendedError()) {
        case PDERR_NODEFAULTPRN: ReportPrintFailureText(IDS_PRINT_NO_PRINTER); return TRUE;
        case PDERR_SERVERSILENT: ReportPrintFailureText(IDS_PRINT_SERVER_SILENT); return TRUE;
        case PDERR_CREATEICFAILURE: ShowUnreachable(device); return TRUE;
        default: return FALSE;
    }
}
