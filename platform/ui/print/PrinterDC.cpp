/*
 * Printer device contexts on top of QPrinter: CreateDC builds one from a driver, device and device
 * mode, and the job calls then drive it. The calls go StartDoc, then StartPage and EndPage for
 * each page, then EndDoc or AbortDoc; a call out of turn returns SP_ERROR. StartDoc points the
 * printer at a temporary file, the pages are painted into it, and EndDoc either renames it to the
 * PDF target or submits it to the print server. The job's state lives in the context, while the
 * server's reason for a refusal is kept per thread.
 */
#include "platform/ui/print/internal/PrinterDevice.h"

#include "platform/base/WinError.h"
#include "platform/ui/gdi/DC.h"
#include "platform/ui/print/internal/CupsServer.h"
#include "platform/ui/text/internal/QtText.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>

namespace platform::ui {

namespace {

// The numbers StartDoc returns, unique within the process and counted from 1; they are not the
// server's job ids, which exist only once EndDoc has submitted the file.
std::atomic<int> g_nextJob{1};
thread_local CString t_serverReason;

// A context over a printer. Its painter begins with the first page; until a page is open (and
// after it ended) the context draws nothing, as a printer context between pages.
struct PrinterContext : DeviceContext
{
    PrinterContext() : DeviceContext(Kind::Painter) {}
    // A job still open is discarded first, since Discard needs both painter and printer. The
    // painter is deleted here in the body because the printer it paints on is a member and is
    // destroyed right after; the pointer is cleared so that the base destructor does not meet a
    // freed painter.
    ~PrinterContext() override
    {
        Discard();
        delete painter;
        painter = nullptr;
    }

    // An empty system clip is what keeps drawing off the paper between pages; StartPage lifts it
    // by clearing hasSystemClip.
    void ClosePage()
    {
        pageOpen = false;
        hasSystemClip = true;
        systemClip = QRegion();
    }
    // Ends the job without a result: the partial file goes.
    void Discard()
    {
        if (!docStarted) return;
        // The painter is active only once a first page was started. The abort comes before end()
        // so that ending the painter does not complete the job.
        if (painter && painter->isActive()) {
            printer->abort();
            painter->end();
        }
        if (!partial.isEmpty()) QFile::remove(partial);
        if (!spool.isEmpty()) QFile::remove(spool);
        Reset();
    }
    // Leaves printer, choice and target alone, so the same context can start another job; pages at
    // 0 makes its first StartPage begin the painter again.
    void Reset()
    {
        docStarted = false;
        pages = 0;
        partial.clear();
        spool.clear();
        ClosePage();
    }

    // The job options for the print server, from the printer and the dialog's choice.
    print::cups::Options JobOptions() const
    {
        print::cups::Options o;
        const QPageLayout layout = printer->pageLayout();
        o.emplace_back("media", layout.pageSize().key().toStdString());
        if (choice.copies > 1) {
            o.emplace_back("copies", std::to_string(choice.copies));
            if (choice.collate) o.emplace_back("Collate", "True");
        }
        // The choice's own value: the toolkit keeps only what the printer's driver file lists.
        const QPrinter::DuplexMode duplex = choice.duplex == DMDUP_SIMPLEX      ? QPrinter::DuplexNone
                                            : choice.duplex == DMDUP_VERTICAL   ? QPrinter::DuplexLongSide
                                            : choice.duplex == DMDUP_HORIZONTAL ? QPrinter::DuplexShortSide
                                                                                : printer->duplex();
        switch (duplex) {
            case QPrinter::DuplexNone: o.emplace_back("sides", "one-sided"); break;
            case QPrinter::DuplexLongSide: o.emplace_back("sides", "two-sided-long-edge"); break;
            case QPrinter::DuplexShortSide: o.emplace_back("sides", "two-sided-short-edge"); break;
            case QPrinter::DuplexAuto:
                // Automatic duplex is settled by the orientation, because the server is sent a
                // definite edge: landscape turns on the short edge, portrait on the long one.
                o.emplace_back("sides", layout.orientation() == QPageLayout::Landscape ? "two-sided-short-edge"
                                                                                        : "two-sided-long-edge");
                break;
        }
        // libcups takes an option without a value as false ("nolandscape").
        if (layout.orientation() == QPageLayout::Landscape) o.emplace_back("orientation-requested", "4");
        // A queue without a driver file prints grey unless colour is asked for.
        o.emplace_back("print-color-mode", choice.color == DMCOLOR_MONOCHROME ? "monochrome" : "color");
        // Each line is split at its first "=", so "a=b=c" gives the name "a" and the value "b=c";
        // a line without "=" or without a name is skipped.
        for (const QString& line : QString::fromStdString(choice.options).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0) o.emplace_back(line.left(eq).toStdString(), line.mid(eq + 1).toStdString());
        }
        return o;
    }

    std::unique_ptr<QPrinter> printer;
    print::PrinterChoice choice;
    QString target;   // the PDF writer's file
    QString partial;  // the file being written until EndDoc
    QString spool;    // a print server's job, written here and sent at EndDoc
    bool docStarted = false;
    bool pageOpen = false;
    int pages = 0;
};

// Null for a context of another kind as well as for an unknown handle, so the job calls need only
// one test.
PrinterContext* PrinterOf(HDC hdc)
{
    return dynamic_cast<PrinterContext*>(DcFromHandle(hdc));
}

}  // namespace

}  // namespace platform::ui

using platform::ui::PrinterContext;
using platform::ui::PrinterOf;
using platform::ui::g_nextJob;
using platform::ui::t_serverReason;

HDC CreateDC(LPCTSTR lpszDriver, LPCTSTR lpszDevice, LPCTSTR lpszOutput, const DEVMODE* lpInitData)
{
    using namespace platform::ui;
    print::PrinterChoice choice;
    // The block's length is worked out from its own dmDriverExtra, so the caller's device mode
    // must really have that many bytes behind it.
    if (lpInitData) print::ApplyDevMode(*lpInitData, choice, sizeof(DEVMODE) + lpInitData->dmDriverExtra);
    choice.driver = lpszDriver ? lpszDriver : "";
    choice.device = lpszDevice ? lpszDevice : "";
    choice.output = lpszOutput ? lpszOutput : "";
    std::unique_ptr<QPrinter> printer;
    switch (print::MakePrinter(printer, choice)) {
        case print::Made::Done: break;
        case print::Made::NoPrinter: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
        case print::Made::ServerSilent: SetLastError(ERROR_TIMEOUT); return nullptr;
    }
    auto dc = std::make_shared<PrinterContext>();
    const int res = printer->resolution();
    const QPageLayout layout = printer->pageLayout();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    dc->info.technology = DT_RASPRINTER;
    // Drawing coordinates start at the corner of the printable area, not of the sheet. For the PDF
    // printer, with 12 point margins at 600 dpi, the offset is 12 / 72 * 600 = 100 pixels each
    // way.
    dc->info.dpiX = dc->info.dpiY = res;
    dc->info.bounds = QRect(0, 0, paint.width(), paint.height());
    dc->info.physicalSize = full.size();
    dc->info.physicalOffset = paint.topLeft() - full.topLeft();
    dc->info.bitsPixel = 24;
    dc->info.printing = true;
    dc->painter = new QPainter;
    dc->ownsPainter = true;
    // Read now, because StartDoc redirects the printer's output file name to a temporary one. An
    // empty target marks a job for the print server.
    if (choice.driver == PDF_PRINTER_DRIVER) dc->target = printer->outputFileName();
    dc->printer = std::move(printer);
    dc->choice = choice;
    dc->ClosePage();
    return AddDeviceContext(std::move(dc));
}

int StartDoc(HDC hdc, const DOCINFO* lpdi)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || dc->docStarted) return SP_ERROR;
    if (lpdi && lpdi->lpszDocName) dc->printer->setDocName(platform::ui::ToQString(lpdi->lpszDocName));
    if (!dc->target.isEmpty()) {
        // Written beside the file and put in its place by EndDoc, so no half file stands there.
        QTemporaryFile part(dc->target + QStringLiteral(".XXXXXX"));
        // The file must outlive this object: it reserves a unique name that the printer then
        // writes to. EndDoc or Discard removes it.
        part.setAutoRemove(false);
        if (!part.open()) return SP_ERROR;
        dc->partial = part.fileName();
        part.close();
        dc->printer->setOutputFileName(dc->partial);
    } else {
        // The toolkit sends its job itself and drops the server's answer, so the job is written
        // here and sent at EndDoc, where a refusal is seen.
        QTemporaryFile part(QDir::temp().filePath(QStringLiteral("quendal-job-XXXXXX")));
        part.setAutoRemove(false);
        if (!part.open()) return SP_ERROR;
        dc->spool = part.fileName();
        part.close();
        dc->printer->setOutputFileName(dc->spool);
    }
    // Set only after the file could be made, so a failed StartDoc leaves the context idle and may
    // be tried again.
    dc->docStarted = true;
    return g_nextJob++;
}

int StartPage(HDC hdc)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || !dc->docStarted || dc->pageOpen) return SP_ERROR;
    // The first page begins the painter on the printer; later ones only advance the sheet.
    const bool ok = dc->pages == 0 ? dc->painter->begin(dc->printer.get()) : dc->printer->newPage();
    if (!ok) return SP_ERROR;
    ++dc->pages;
    dc->pageOpen = true;
    dc->hasSystemClip = false;
    return 1;
}

// Only stops the drawing. The sheet is advanced by the next StartPage, so no blank page follows
// the last one.
int EndPage(HDC hdc)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || !dc->pageOpen) return SP_ERROR;
    dc->ClosePage();
    return dc->printer->printerState() == QPrinter::Error ? SP_ERROR : 1;
}

int EndDoc(HDC hdc)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || !dc->docStarted) return SP_ERROR;
    dc->ClosePage();
    t_serverReason.Empty();
    bool ok = true;
    // A job without pages never began its painter; it delivers nothing and still counts as a
    // success.
    if (dc->pages > 0) {
        // The painter has to end before the rename or the submission, since the file is complete
        // only then.
        ok = dc->painter->end() && dc->printer->printerState() != QPrinter::Error;
        if (ok && !dc->partial.isEmpty())
            ok = std::rename(QFile::encodeName(dc->partial).constData(), QFile::encodeName(dc->target).constData()) == 0;
        if (ok && !dc->spool.isEmpty()) {
            const auto sent = platform::ui::print::cups::SubmitFile(
                dc->choice.device, dc->spool, platform::ui::FromQString(dc->printer->docName()), dc->JobOptions());
            if (!sent.job) {
                ok = false;
                // A refusal has a reason to show; a silent server gives ERROR_TIMEOUT and a
                // missing one ERROR_INVALID_PRINTER_NAME, both with an empty reason.
                if (sent.reply == platform::ui::print::cups::Reply::Answered) {
                    t_serverReason = sent.reason;
                    SetLastError(ERROR_PRINT_CANCELLED);
                } else {
                    SetLastError(sent.reply == platform::ui::print::cups::Reply::Silent ? ERROR_TIMEOUT
                                                                                         : ERROR_INVALID_PRINTER_NAME);
                }
            }
        }
    }
    // After a successful rename the partial name no longer exists, so it is removed only on
    // failure or for an empty job. The spool file goes in either case, as SubmitFile is done with
    // it.
    if (!dc->partial.isEmpty() && (!ok || dc->pages == 0)) QFile::remove(dc->partial);
    if (!dc->spool.isEmpty()) QFile::remove(dc->spool);
    dc->Reset();
    return ok ? 1 : SP_ERROR;
}

// Must be called on the thread that ran EndDoc; the text stays until that thread's next EndDoc on
// a started job.
CString GetPrintServerReason()
{
    return platform::ui::t_serverReason;
}

int AbortDoc(HDC hdc)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || !dc->docStarted) return SP_ERROR;
    dc->Discard();
    return 1;
}

int CDC::StartDoc(LPDOCINFO lpDocInfo)
{
    // The "::" picks the global function; without it the name would find this member. The same
    // holds for the forwarders below.
    return ::StartDoc(m_hDC, lpDocInfo);
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    DOCINFO di;
    di.lpszDocName = lpszDocName;
    return ::StartDoc(m_hDC, &di);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}

int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}

int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}

int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}
