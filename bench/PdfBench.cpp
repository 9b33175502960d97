// A 100-page list printout (45 rows a page) saved as PDF by the page document and its writer,
// beside Qt's own QPdfWriter drawing the same texts and lines into a file in the same run.
// Prints both times, their ratio and the memory of the document and of the PDF.
#include "bench/OutputBench.h"
#include "reports/pdf/PdfWriter.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace outputbench;

namespace {

constexpr int kPages = 100;
constexpr int kRows = 45;

// The reference: QPdfWriter with the same items at the same places, in points.
void QtPdf(const CPageDocument& doc, const QString& file)
{
    // The writer, its settings and the painter belong to one call, so each timed call builds a
    // whole file from nothing.
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so the items need no scaling beyond the
    // zoom below.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer and so destroyed before it: the painting ends and the file is
    // completed on return, within the caller's timed lambda.
    QPainter painter(&writer);
    // Document units are tenths of a millimetre: an A4 sheet is 2100 of them or about 595 points
    // wide, so x = 1050 lands at 297.5.
    const double zoom = 595.0 / 2100;
    QFont regular(QStringLiteral("Helvetica"));
    QFont bold(QStringLiteral("Helvetica"));
    bold.setBold(true);
    // The items are drawn in document order; a page break only switches the writer to the next
    // page, and what follows it goes there.
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPageItem& item = doc.GetItem(i);
        const CRect& r = item.m_rect;
        const QRectF rect(r.left * zoom, r.top * zoom, r.Width() * zoom, r.Height() * zoom);
        switch (item.m_nKind) {
            case kPageItemPageBreak:
                writer.newPage();
                break;
            case kPageItemLine:
                painter.setPen(QColor(GetRValue(item.m_color), GetGValue(item.m_color), GetBValue(item.m_color)));
                painter.drawLine(QPointF(r.left * zoom, r.top * zoom), QPointF(r.right * zoom, r.bottom * zoom));
                break;
            case kPageItemFilledRect:
                painter.fillRect(rect, QColor(GetRValue(item.m_color), GetGValue(item.m_color), GetBValue(item.m_color)));
                break;
            case kPageItemText: {
                // Both fonts are shared by all text items, so the size has to be set anew for each
                // one.
                QFont& f = item.m_bBold ? bold : regular;
                f.setPointSize(item.m_nSize);
                painter.setFont(f);
                painter.setPen(Qt::black);
                painter.drawText(rect, Qt::AlignVCenter | ((item.m_nFormat & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft),
                                 QString::fromLatin1(item.m_strText.GetString()));
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The folder is deleted with dir at the end of main, so the file sizes are read before that.
    QTemporaryDir dir;
    // Taken before the document exists, so that the difference covers its construction as well as
    // its items.
    const size_t heapBefore = HeapInUse();
    CPageDocument doc;
    RecordList(doc, kPages, kRows);
    const size_t docBytes = HeapInUse() - heapBefore;
    doc.m_bClipPdfText = TRUE;

    const QString ours = dir.filePath(QStringLiteral("ours.pdf"));
    const QString qt = dir.filePath(QStringLiteral("qt.pdf"));
    const CString oursPath(QFile::encodeName(ours).constData());
    size_t pdfHeap = 0;
    // The writer is made and destroyed inside the lambda, so no run starts with another's data.
    // pdfHeap is overwritten by each run and keeps the last one's value.
    const double oursMs = MedianMs(5, [&] {
        const size_t before = HeapInUse();
        CPdfWriter writer;
        doc.WritePdf(writer, TRUE);
        // Read while the writer still lives and before the save: the figure is what the writer
        // holds after WritePdf.
        pdfHeap = HeapInUse() - before;
        if (!writer.SaveToFile(oursPath)) std::fprintf(stderr, "the PDF was not written\n");
    });
    const double qtMs = MedianMs(5, [&] { QtPdf(doc, qt); });

    std::printf("PDF of a %d-page list (%d rows a page, %d items)\n", kPages, kRows, doc.GetItemCount());
    std::printf("%-34s %10.1f ms\n", "page document -> own PDF writer", oursMs);
    std::printf("%-34s %10.1f ms\n", "QPdfWriter, same texts and lines", qtMs);
    // Below 1 the document's own writer is the faster one: 20 ms against 40 ms prints 0.50.
    std::printf("%-34s %10.2f\n", "ratio own / QPdfWriter", oursMs / qtMs);
    std::printf("%-34s %10.1f KiB\n", "page document in memory", docBytes / 1024.0);
    std::printf("%-34s %10.1f KiB\n", "writer in memory (file built)", pdfHeap / 1024.0);
    std::printf("%-34s %10.1f KiB\n", "own PDF file", QFile(ours).size() / 1024.0);
    std::printf("%-34s %10.1f KiB\n", "QPdfWriter file", QFile(qt).size() / 1024.0);
    return 0;
}
