/*
 * Converts a printer setup between three forms: the PrinterChoice, a configured QPrinter, and the
 * DEVMODE and DEVNAMES memory blocks that programs pass around. ConfigurePrinter and ChoiceOf go
 * to and from the QPrinter, the Alloc functions write the blocks, and ChoiceFromBlocks reads them
 * back through ApplyDevMode. The driver name decides between the PDF writer and a queue of the
 * print server. Job options travel as "name=value" lines, stored directly behind the DEVMODE.
 * Calls that may wait for the server run through the bounded functions of cups.
 */
#include "platform/ui/print/internal/PrinterDevice.h"

#include "platform/ui/bars/internal/BarText.h"
#include "platform/ui/print/internal/CupsServer.h"
#include "platform/ui/text/internal/QtText.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::ui::print {

namespace {

// The unprintable strip of the PDF printer on every side: 1/6 inch, 100 pixels at 600 dpi.
constexpr double kPdfMarginPoints = 12.0;
constexpr int kPdfResolution = 600;

// The print engine's list of the server's job options (alternating names and values), which the
// toolkit's dialog fills; the key is the one its print engine for the server answers.
constexpr auto kServerOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QPrinter::DuplexMode DuplexOf(short duplex)
{
    switch (duplex) {
        case DMDUP_SIMPLEX: return QPrinter::DuplexNone;
        case DMDUP_VERTICAL: return QPrinter::DuplexLongSide;
        case DMDUP_HORIZONTAL: return QPrinter::DuplexShortSide;
        default: return QPrinter::DuplexAuto;
    }
}

// Automatic duplex has no DMDUP value, so it becomes the edge that suits the orientation. 0 stands
// for no choice, and AllocDevMode then leaves DM_DUPLEX out.
short DuplexOf(QPrinter::DuplexMode mode, QPageLayout::Orientation orientation)
{
    switch (mode) {
        case QPrinter::DuplexNone: return DMDUP_SIMPLEX;
        case QPrinter::DuplexLongSide: return DMDUP_VERTICAL;
        case QPrinter::DuplexShortSide: return DMDUP_HORIZONTAL;
        case QPrinter::DuplexAuto:
            return orientation == QPageLayout::Landscape ? DMDUP_HORIZONTAL : DMDUP_VERTICAL;
    }
    return 0;
}

// Turns the lines into the alternating list the print engine takes: "a=1\nb=2\n" becomes a, 1, b,
// 2. The first "=" splits, so a value may contain more of them; lines without a name or without
// "=" are dropped.
QStringList OptionList(const std::string& options)
{
    QStringList list;
    for (const QString& line : QString::fromStdString(options).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        list << line.left(eq) << line.mid(eq + 1);
    }
    return list;
}

// PrinterChoice carries the last-page-first order as this option line: ChoiceOf adds it and
// ConfigurePrinter looks for it. HasOption compares whole lines, so the spelling must match
// exactly.
constexpr const char* kReverseOrder = "outputorder=reverse";

bool HasOption(const std::string& options, const char* line)
{
    return QString::fromStdString(options).split(QLatin1Char('\n')).contains(QLatin1String(line));
}

// The reverse of OptionList. A pair that could not be read back is left out: an empty name, a name
// with "=", or a line break in either part. An odd last entry is ignored.
std::string OptionLines(const QStringList& list)
{
    std::string lines;
    for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
        if (list[i].isEmpty() || list[i].contains(QLatin1Char('=')) || list[i].contains(QLatin1Char('\n')) ||
            list[i + 1].contains(QLatin1Char('\n')))
            continue;
        lines += (list[i] + QLatin1Char('=') + list[i + 1]).toStdString() + '\n';
    }
    return lines;
}

struct PaperName
{
    short paper;
    QPageSize::PageSizeId id;
};
// Used in both directions. A paper or page size that is not in the table becomes A4 either way, so
// a new size needs only a row here.
constexpr PaperName kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal}, {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4},         {DMPAPER_A5, QPageSize::A5},
};

QPageSize::PageSizeId PageSizeOf(short paper)
{
    for (const PaperName& p : kPapers)
        if (p.paper == paper) return p.id;
    return QPageSize::A4;
}

short PaperOf(QPageSize::PageSizeId id)
{
    for (const PaperName& p : kPapers)
        if (p.id == id) return p.paper;
    return DMPAPER_A4;
}

}  // namespace

CString PdfTestFile()
{
    const char* v = std::getenv("QUENDAL_PRINT_TO_PDF");
    return v ? CString(v) : CString();
}

// On false the choice is back at its initial values. silent, if given, tells a server that did not
// answer from one without printers; it is not written when the PDF test file is set.
bool DefaultPrinter(PrinterChoice& choice, bool* silent)
{
    choice = PrinterChoice{};
    const CString pdf = PdfTestFile();
    if (!pdf.IsEmpty()) {
        choice.driver = PDF_PRINTER_DRIVER;
        choice.device = "PDF";
        choice.output = pdf;
        return true;
    }
    if (silent) *silent = false;
    cups::Queues queues;
    const cups::Reply reply = cups::ListQueues(queues);
    if (reply == cups::Reply::Silent && silent) *silent = true;
    if (reply != cups::Reply::Answered || queues.names.empty()) return false;
    choice.driver = "winspool";
    // Without a default queue the first one listed is taken.
    choice.device = queues.defaultName.IsEmpty() ? queues.names.front() : queues.defaultName;
    QPageSize::PageSizeId paper = QPageSize::A4;
    // The toolkit asks the server again for the paper, so this call is bounded too. A4 stays when
    // it does not know the queue.
    const bool answered = cups::BoundedToolkitCall([&] {
        const QPrinterInfo info = QPrinterInfo::printerInfo(ToQString(choice.device));
        if (!info.isNull()) paper = info.defaultPageSize().id();
    });
    if (!answered) {
        if (silent) *silent = true;
        choice = PrinterChoice{};
        return false;
    }
    choice.paperSize = PaperOf(paper);
    return true;
}

// The name is compared exactly, instance included. No server at all counts as Gone, while one that
// does not answer is reported separately, since the queue may still exist.
PrinterState StateOf(const CString& device)
{
    cups::Queues queues;
    switch (cups::ListQueues(queues)) {
        case cups::Reply::Silent: return PrinterState::ServerSilent;
        case cups::Reply::NoServer: return PrinterState::Gone;
        case cups::Reply::Answered: break;
    }
    if (std::find(queues.names.begin(), queues.names.end(), device) == queues.names.end()) return PrinterState::Gone;
    return PrinterState::There;
}

// Page ranges and page sets belong to a single job; left in, they would limit later jobs made from
// the same choice.
std::string WithoutPageChoices(const std::string& options)
{
    QStringList list = OptionList(options);
    // After a removal the next pair has moved to i, so i advances only when a pair is kept.
    for (qsizetype i = 0; i + 1 < list.size();) {
        if (list[i] == QLatin1String("page-ranges") || list[i] == QLatin1String("page-set"))
            list.remove(i, 2);
        else
            i += 2;
    }
    return OptionLines(list);
}

// False when the PDF printer has no file to write or the toolkit does not know the queue; the
// printer is then only partly set up and must not be used.
bool ConfigurePrinter(QPrinter& printer, const PrinterChoice& choice)
{
    if (choice.driver == PDF_PRINTER_DRIVER) {
        if (choice.output.IsEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(kPdfResolution);
        printer.setOutputFileName(ToQString(choice.output));
    } else {
        QPrinterInfo info =
            choice.device.IsEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(ToQString(choice.device));
        if (info.isNull()) return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(info.printerName());
    }
    printer.setPageSize(QPageSize(PageSizeOf(choice.paperSize)));
    printer.setPageOrientation(choice.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
    if (choice.driver == PDF_PRINTER_DRIVER) {
        const qreal m = kPdfMarginPoints;
        printer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Point);
    }
    printer.setCopyCount(choice.copies > 0 ? choice.copies : 1);
    printer.setCollateCopies(choice.collate);
    printer.setColorMode(choice.color == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
    printer.setPageOrder(HasOption(choice.options, kReverseOrder) ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    if (choice.driver != PDF_PRINTER_DRIVER) {
        // 0 means that no duplex was chosen and leaves the printer's own setting in place.
        if (choice.duplex) printer.setDuplex(DuplexOf(choice.duplex));
        printer.printEngine()->setProperty(kServerOptionsKey, OptionList(WithoutPageChoices(choice.options)));
    }
    return true;
}

// Use the printer only on Done: in the other cases the pointer may still hold an object that is
// not configured.
Made MakePrinter(std::unique_ptr<QPrinter>& printer, const PrinterChoice& choice)
{
    bool configured = false;
    // Even a printer object for a file asks the server for the default printer first.
    const bool answered = cups::BoundedToolkitCall([&] {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        configured = ConfigurePrinter(*printer, choice);
    });
    // The PDF printer does not need the server's answer, so being cut off matters only for a
    // queue.
    if (!answered && choice.driver != PDF_PRINTER_DRIVER) return Made::ServerSilent;
    return configured ? Made::Done : Made::NoPrinter;
}

PrinterChoice ChoiceOf(const QPrinter& printer)
{
    PrinterChoice c;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        c.driver = PDF_PRINTER_DRIVER;
        c.device = "PDF";
        c.output = FromQString(printer.outputFileName());
    } else {
        c.driver = "winspool";
        c.device = FromQString(printer.printerName());
    }
    c.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                                 : DMORIENT_PORTRAIT;
    c.paperSize = PaperOf(printer.pageLayout().pageSize().id());
    c.copies = static_cast<short>(printer.copyCount() > 0 ? printer.copyCount() : 1);
    c.collate = printer.collateCopies();
    c.color = printer.colorMode() == QPrinter::GrayScale ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    // Duplex and job options are read only from a server's printer; a PDF choice keeps their
    // initial values.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        c.duplex = DuplexOf(printer.duplex(), printer.pageLayout().orientation());
        c.options = WithoutPageChoices(OptionLines(printer.printEngine()->property(kServerOptionsKey).toStringList()));
        // The order may already be among the engine's options, and the line must not appear twice.
        if (printer.pageOrder() == QPrinter::LastPageFirst && !HasOption(c.options, kReverseOrder))
            c.options += std::string(kReverseOrder) + '\n';
    }
    return c;
}

// The option text follows the structure without a closing zero; dmDriverExtra holds its length.
// "outputorder=reverse\n" alone gives 20. The field is a WORD, so longer text is cut at 65535
// bytes. The handle is null when the allocation fails.
HGLOBAL AllocDevMode(const PrinterChoice& choice)
{
    const std::size_t extra = std::min<std::size_t>(choice.options.size(), 0xFFFF);
    HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODE) + extra);
    auto* dm = static_cast<DEVMODE*>(::GlobalLock(h));
    if (!dm) return h;
    *dm = DEVMODE{};
    // A long name is cut to the field here; the full one is in the DEVNAMES block, which
    // ChoiceFromBlocks prefers.
    CopyTextCut(dm->dmDeviceName, choice.device, sizeof dm->dmDeviceName);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE | DM_COLOR;
    dm->dmOrientation = choice.orientation;
    dm->dmPaperSize = choice.paperSize;
    dm->dmCopies = choice.copies;
    dm->dmCollate = choice.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    dm->dmColor = choice.color;
    if (choice.duplex) {
        dm->dmFields |= DM_DUPLEX;
        dm->dmDuplex = choice.duplex;
    }
    dm->dmDriverExtra = static_cast<WORD>(extra);
    std::memcpy(reinterpret_cast<char*>(dm) + sizeof(DEVMODE), choice.options.data(), extra);
    ::GlobalUnlock(h);
    return h;
}

// Packs the three names, each with its zero, behind the structure and records where each begins.
// With S as sizeof(DEVNAMES), "winspool", "Lab" and an empty output lie at S, S + 9 and S + 13, in
// a block of S + 14 bytes.
HGLOBAL AllocDevNames(const PrinterChoice& choice, bool isDefault)
{
    const std::string driver = static_cast<LPCTSTR>(choice.driver);
    const std::string device = static_cast<LPCTSTR>(choice.device);
    const std::string output = static_cast<LPCTSTR>(choice.output);
    const std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
    // The offsets are WORDs, so names that need a larger block cannot be addressed and yield null.
    if (size > 0xFFFF) return nullptr;
    HGLOBAL h = ::GlobalAlloc(GHND, size);
    auto* base = static_cast<char*>(::GlobalLock(h));
    if (!base) return h;
    auto* dn = reinterpret_cast<DEVNAMES*>(base);
    std::size_t at = sizeof(DEVNAMES);
    const auto put = [&](const std::string& s) {
        const auto offset = static_cast<WORD>(at);
        std::memcpy(base + at, s.c_str(), s.size() + 1);
        at += s.size() + 1;
        return offset;
    };
    dn->wDriverOffset = put(driver);
    dn->wDeviceOffset = put(device);
    dn->wOutputOffset = put(output);
    dn->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    ::GlobalUnlock(h);
    return h;
}

// Takes over the fields that dmFields marks and keeps the choice's values for the others; the
// orientation is read whatever dmFields says. Copies below 1 and unknown duplex values are
// ignored. The options are always replaced, with nothing when the block has none. Driver, device
// and output are not touched.
void ApplyDevMode(const DEVMODE& mode, PrinterChoice& choice, std::size_t blockSize)
{
    choice.orientation = mode.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (mode.dmFields & DM_PAPERSIZE) choice.paperSize = mode.dmPaperSize;
    if ((mode.dmFields & DM_COPIES) && mode.dmCopies > 0) choice.copies = mode.dmCopies;
    if (mode.dmFields & DM_COLLATE) choice.collate = mode.dmCollate == DMCOLLATE_TRUE;
    if (mode.dmFields & DM_COLOR) choice.color = mode.dmColor == DMCOLOR_MONOCHROME ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    if ((mode.dmFields & DM_DUPLEX) && mode.dmDuplex >= DMDUP_SIMPLEX && mode.dmDuplex <= DMDUP_HORIZONTAL)
        choice.duplex = mode.dmDuplex;
    // Never reads past the block: with 10 bytes behind the structure and a dmDriverExtra of 50, 10
    // are taken. The inner minimum keeps the unsigned subtraction from wrapping when the block is
    // smaller than a DEVMODE.
    const std::size_t extra = std::min<std::size_t>(mode.dmDriverExtra, blockSize - std::min(blockSize, sizeof(DEVMODE)));
    const std::string options(reinterpret_cast<const char*>(&mode) + sizeof(DEVMODE), extra);
    choice.options = WithoutPageChoices(options);
}

// Either block may be absent: one that cannot be locked is skipped and leaves the initial values.
PrinterChoice ChoiceFromBlocks(HGLOBAL hDevMode, HGLOBAL hDevNames)
{
    PrinterChoice c;
    if (const auto* dn = static_cast<const DEVNAMES*>(::GlobalLock(hDevNames))) {
        const std::size_t size = ::GlobalSize(hDevNames);
        const char* base = reinterpret_cast<const char*>(dn);
        // A name runs to its zero inside the block; an offset outside it gives an empty name.
        const auto name = [&](WORD offset) {
            if (offset < sizeof(DEVNAMES) || offset >= size) return CString();
            return CString(std::string(base + offset, strnlen(base + offset, size - offset)).c_str());
        };
        c.driver = name(dn->wDriverOffset);
        c.device = name(dn->wDeviceOffset);
        c.output = name(dn->wOutputOffset);
        ::GlobalUnlock(hDevNames);
    }
    if (const auto* dm = static_cast<const DEVMODE*>(::GlobalLock(hDevMode))) {
        // A block too small for the structure is ignored as a whole.
        if (::GlobalSize(hDevMode) >= sizeof(DEVMODE)) {
            // Only a fallback for a missing device name. The field may be filled to its end
            // without a zero, hence the bounded length.
            if (c.device.IsEmpty()) c.device = CString(std::string(dm->dmDeviceName, strnlen(dm->dmDeviceName, CCHDEVICENAME)).c_str());
            ApplyDevMode(*dm, c, ::GlobalSize(hDevMode));
        }
        ::GlobalUnlock(hDevMode);
    }
    return c;
}

}  // namespace platform::ui::print
