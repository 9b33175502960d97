#include "platform/ui/print/internal/PrinterDevice.h"

#include "platform/ui/bars/internal/BarText.h"
#include "platform/ui/text/internal/QtText.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::ui::print {

namespace {

// The unprintable strip of the PDF printer on every side: 1/6 inch, 100 pixels at 600 dpi.
constexpr double kPdfMarginPoints = 12.0;
constexpr int kPdfResolution = 600;

struct PaperName
{
    short paper;
    QPageSize::PageSizeId id;
};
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

bool DefaultPrinter(PrinterChoice& choice)
{
    choice = PrinterChoice{};
    const CString pdf = PdfTestFile();
    if (!pdf.IsEmpty()) {
        choice.driver = PDF_PRINTER_DRIVER;
        choice.device = "PDF";
        choice.output = pdf;
        return true;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty()) return false;
        info = all.front();
    }
    choice.driver = "winspool";
    choice.device = FromQString(info.printerName());
    choice.paperSize = PaperOf(info.defaultPageSize().id());
    return true;
}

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
    return true;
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
    return c;
}

HGLOBAL AllocDevMode(const PrinterChoice& choice)
{
    HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DEVMODE));
    auto* dm = static_cast<DEVMODE*>(::GlobalLock(h));
    if (!dm) return h;
    *dm = DEVMODE{};
    CopyTextCut(dm->dmDeviceName, choice.device, sizeof dm->dmDeviceName);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
    dm->dmOrientation = choice.orientation;
    dm->dmPaperSize = choice.paperSize;
    dm->dmCopies = choice.copies;
    dm->dmCollate = choice.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    ::GlobalUnlock(h);
    return h;
}

HGLOBAL AllocDevNames(const PrinterChoice& choice, bool isDefault)
{
    const std::string driver = static_cast<LPCTSTR>(choice.driver);
    const std::string device = static_cast<LPCTSTR>(choice.device);
    const std::string output = static_cast<LPCTSTR>(choice.output);
    const std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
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

void ApplyDevMode(const DEVMODE& mode, PrinterChoice& choice)
{
    choice.orientation = mode.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (mode.dmFields & DM_PAPERSIZE) choice.paperSize = mode.dmPaperSize;
    if ((mode.dmFields & DM_COPIES) && mode.dmCopies > 0) choice.copies = mode.dmCopies;
    if (mode.dmFields & DM_COLLATE) choice.collate = mode.dmCollate == DMCOLLATE_TRUE;
}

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
        if (::GlobalSize(hDevMode) >= sizeof(DEVMODE)) {
            if (c.device.IsEmpty()) c.device = CString(std::string(dm->dmDeviceName, strnlen(dm->dmDeviceName, CCHDEVICENAME)).c_str());
            ApplyDevMode(*dm, c);
        }
        ::GlobalUnlock(hDevMode);
    }
    return c;
}

}  // namespace platform::ui::print
