// What the print dialog and the printer contexts share. Not for use outside platform/ui/print.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/print/PrintDefs.h"

#include <memory>
#include <string>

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
    short duplex = 0;                 // DMDUP_; 0: the printer's own default
    short color = DMCOLOR_COLOR;      // colour unless the user chose greyscale
    std::string options;              // the server's further job options (see DEVMODE); last
                                      // page first is "outputorder=reverse" among them
};

// The dialog's choices the program does not offer (it prints whole documents): a page range and
// a set of pages are dropped from a list of job options.
std::string WithoutPageChoices(const std::string& options);

// Sets the page size, orientation, margins, copies, two-sided printing, colour and job options
// of a printer by the choice; false when the choice names no printer there is.
bool ConfigurePrinter(QPrinter& printer, const PrinterChoice& choice);
// A printer made and configured by the choice, the toolkit's questions to the server (the
// default printer, the queue and its description) bounded in time.
enum class Made { Done, NoPrinter, ServerSilent };
Made MakePrinter(std::unique_ptr<QPrinter>& printer, const PrinterChoice& choice);
// The choice a printer stands for (after the user's dialog).
PrinterChoice ChoiceOf(const QPrinter& printer);
// Fresh movable blocks of the device mode and device names of a choice.
HGLOBAL AllocDevMode(const PrinterChoice& choice);
HGLOBAL AllocDevNames(const PrinterChoice& choice, bool isDefault);
// Takes a device mode's orientation, and its paper size, copies, collation, colour and two-sided
// printing where dmFields names them (not its device name), and the job options of its private
// part when the record stands in a block of extra bytes (the block's size says how many).
void ApplyDevMode(const DEVMODE& mode, PrinterChoice& choice, std::size_t blockSize = sizeof(DEVMODE));
// The choice in a pair of blocks (either may be null; missing parts keep their defaults).
PrinterChoice ChoiceFromBlocks(HGLOBAL hDevMode, HGLOBAL hDevNames);
// The default printer, asked anew at every call: the test printer of QUENDAL_PRINT_TO_PDF when
// it is set, else the print server's default (or first) queue; false when there is none, and
// then *silent tells whether that was because the server did not answer in time.
bool DefaultPrinter(PrinterChoice& choice, bool* silent = nullptr);
// Whether the server knows a queue now (asked in bounded time).
enum class PrinterState { There, Gone, ServerSilent };
PrinterState StateOf(const CString& device);
// The file of QUENDAL_PRINT_TO_PDF, empty when it is not set.
CString PdfTestFile();

}  // namespace platform::ui::print
