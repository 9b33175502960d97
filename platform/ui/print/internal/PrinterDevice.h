// What the print dialog and the printer contexts share. Not for use outside platform/ui/print.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/print/PrintDefs.h"

class QPrinter;

namespace platform::ui::print {

// A printer as the dialogs and CreateDC name it.
struct PrinterChoice
{
    CString driver;  // PDF_PRINTER_DRIVER or "winspool"
    CString device;
    CString output;  // the PDF writer's file; a real printer's port
    short orientation = DMORIENT_PORTRAIT;
    short paperSize = DMPAPER_A4;
    short copies = 1;
    bool collate = false;
};

// Sets the page size, orientation, margins and copies of a printer by the choice; false when the
// choice names no printer there is.
bool ConfigurePrinter(QPrinter& printer, const PrinterChoice& choice);
// The choice a printer stands for (after the user's dialog).
PrinterChoice ChoiceOf(const QPrinter& printer);
// Fresh movable blocks of the device mode and device names of a choice.
HGLOBAL AllocDevMode(const PrinterChoice& choice);
HGLOBAL AllocDevNames(const PrinterChoice& choice, bool isDefault);
// Takes a device mode's orientation, and its paper size, copies and collation where dmFields
// names them (not its device name).
void ApplyDevMode(const DEVMODE& mode, PrinterChoice& choice);
// The choice in a pair of blocks (either may be null; missing parts keep their defaults).
PrinterChoice ChoiceFromBlocks(HGLOBAL hDevMode, HGLOBAL hDevNames);
// The default printer: the test printer of QUENDAL_PRINT_TO_PDF when it is set, else the
// system's default (or first) printer; false when there is none.
bool DefaultPrinter(PrinterChoice& choice);
// The file of QUENDAL_PRINT_TO_PDF, empty when it is not set.
CString PdfTestFile();

}  // namespace platform::ui::print
