#include "platform/ui/print/internal/PrinterDevice.h"

#include "platform/base/WinError.h"
#include "platform/ui/gdi/DC.h"
#include "platform/ui/text/internal/QtText.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <atomic>
#include <cstdio>

namespace platform::ui {

namespace {

std::atomic<int> g_nextJob{1};

// A context over a printer. Its painter begins with the first page; until a page is open (and
// after it ended) the context draws nothing, as a printer context between pages.
struct PrinterContext : DeviceContext
{
    PrinterContext() : DeviceContext(Kind::Painter) {}
    ~PrinterContext() override
    {
        Discard();
        delete painter;
        painter = nullptr;
    }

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
        if (painter && painter->isActive()) {
            printer->abort();
            painter->end();
        }
        if (!partial.isEmpty()) QFile::remove(partial);
        Reset();
    }
    void Reset()
    {
        docStarted = false;
        pages = 0;
        partial.clear();
        ClosePage();
    }

    std::unique_ptr<QPrinter> printer;
    QString target;   // the PDF writer's file
    QString partial;  // the file being written until EndDoc
    bool docStarted = false;
    bool pageOpen = false;
    int pages = 0;
};

PrinterContext* PrinterOf(HDC hdc)
{
    return dynamic_cast<PrinterContext*>(DcFromHandle(hdc));
}

}  // namespace

}  // namespace platform::ui

using platform::ui::PrinterContext;
using platform::ui::PrinterOf;
using platform::ui::g_nextJob;

HDC CreateDC(LPCTSTR lpszDriver, LPCTSTR lpszDevice, LPCTSTR lpszOutput, const DEVMODE* lpInitData)
{
    using namespace platform::ui;
    print::PrinterChoice choice;
    if (lpInitData) print::ApplyDevMode(*lpInitData, choice);
    choice.driver = lpszDriver ? lpszDriver : "";
    choice.device = lpszDevice ? lpszDevice : "";
    choice.output = lpszOutput ? lpszOutput : "";
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!print::ConfigurePrinter(*printer, choice)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_shared<PrinterContext>();
    const int res = printer->resolution();
    const QPageLayout layout = printer->pageLayout();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    dc->info.technology = DT_RASPRINTER;
    dc->info.dpiX = dc->info.dpiY = res;
    dc->info.bounds = QRect(0, 0, paint.width(), paint.height());
    dc->info.physicalSize = full.size();
    dc->info.physicalOffset = paint.topLeft() - full.topLeft();
    dc->info.bitsPixel = 24;
    dc->info.printing = true;
    dc->painter = new QPainter;
    dc->ownsPainter = true;
    if (choice.driver == PDF_PRINTER_DRIVER) dc->target = printer->outputFileName();
    dc->printer = std::move(printer);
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
        part.setAutoRemove(false);
        if (!part.open()) return SP_ERROR;
        dc->partial = part.fileName();
        part.close();
        dc->printer->setOutputFileName(dc->partial);
    }
    dc->docStarted = true;
    return g_nextJob++;
}

int StartPage(HDC hdc)
{
    PrinterContext* dc = PrinterOf(hdc);
    if (!dc || !dc->docStarted || dc->pageOpen) return SP_ERROR;
    const bool ok = dc->pages == 0 ? dc->painter->begin(dc->printer.get()) : dc->printer->newPage();
    if (!ok) return SP_ERROR;
    ++dc->pages;
    dc->pageOpen = true;
    dc->hasSystemClip = false;
    return 1;
}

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
    bool ok = true;
    if (dc->pages > 0) {
        ok = dc->painter->end() && dc->printer->printerState() != QPrinter::Error;
        if (ok && !dc->partial.isEmpty())
            ok = std::rename(QFile::encodeName(dc->partial).constData(), QFile::encodeName(dc->target).constData()) == 0;
    }
    if (!dc->partial.isEmpty() && (!ok || dc->pages == 0)) QFile::remove(dc->partial);
    dc->Reset();
    return ok ? 1 : SP_ERROR;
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
