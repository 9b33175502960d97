// A framed report list of 100 pages printed through PrintList on the layer's PDF printer, beside
// the same list without frames in the same run: the best of three times of each, their ratio and
// the size of each file. The goal: at most 1 s framed, and at most twice the time without frames.
#include "controls/lists/NewListCtrl3.h"
#include "platform/ui/afxwin.h"

#include <QByteArray>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPages = 100;

class BenchApp : public CWinApp
{
public:
    BenchApp() : CWinApp("QuendalBench") {}
};

// Runs pdfinfo on the file and scans its output for the "Pages:" line. The result stays -1 when
// the command can't be started or prints no such line, so callers treat zero or less as failure.
int PdfPages(const QString& file)
{
    const std::string command = "pdfinfo '" + file.toStdString() + "' 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char line[512];
    int pages = -1;
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    ::pclose(p);
    return pages;
}

// Replaces the whole content, so repeated calls with different row counts don't add up. The cells
// depend only on the row index, which keeps every printout of the same row count identical.
void Fill(CNewListCtrl3& list, int rows)
{
    list.DeleteAllRows();
    for (int i = 0; i < rows; ++i) {
        CString name, hours;
        name.Format("Mitarbeiter %05d", i);
        // A decimal comma value that varies by row: row 175 gives 100 + 35 and 75, so "135,75".
        hours.Format("%d,%02d", 100 + i % 70, i % 100);
        const int row = list.AddItem(name, -1);
        list.SetCellText(row, 1, "Verwaltung");
        list.SetCellText(row, 2, "01.03.2026");
        list.SetCellText(row, 3, hours);
    }
}

// Milliseconds of the best of three printouts.
double Print(CNewListCtrl3& list, BOOL frames)
{
    // Larger than any real duration, so the first run always replaces it.
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!list.PrintList("Stundenliste", FALSE, 0, 0, 0, 0, TRUE, frames)) {
            std::fprintf(stderr, "the printout failed\n");
            std::exit(1);
        }
        // The minimum is kept because other load on the machine can only lengthen a run.
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when its application object is created, so it must be set before the
    // start-up below. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApp app;
    AfxWinInit(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("liste.pdf"));
    ::setenv("QUENDAL_PRINT_TO_PDF", file.toLocal8Bit().constData(), 1);

    CWnd top;
    CNewListCtrl3 list;
    if (!top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr) ||
        !list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 300), &top, 10))
        return 1;
    list.SetColumnCount(4);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Abteilung", LVCFMT_LEFT, kColText);
    list.SetColumn(2, "Datum", LVCFMT_LEFT, kColDate);
    list.SetColumn(3, "Stunden", LVCFMT_RIGHT, kColNumber);

    // The rows of 100 pages, found from a first printout.
    int rows = 4000;
    for (int attempt = 0; attempt < 4; ++attempt) {
        Fill(list, rows);
        list.PrintList("Stundenliste", FALSE, 0, 0, 0, 0, TRUE, FALSE);
        const int pages = PdfPages(file);
        if (pages <= 0) return 1;
        if (pages == kPages) break;
        // Scales the rows by the page count: 4000 rows on 80 pages give 5000, on 125 pages 3200
        // less one, 3199. The extra row off leans below the page limit after an overshoot, and max
        // keeps at least one row.
        rows = std::max(1, rows * kPages / pages - (pages > kPages ? 1 : 0));
    }

    const double plain = Print(list, FALSE);
    // Must be read before the framed printouts, which write to the same path.
    const qint64 plainSize = QFileInfo(file).size();
    const double framed = Print(list, TRUE);
    const qint64 framedSize = QFileInfo(file).size();
    const int pages = PdfPages(file);
    const double ratio = framed / plain;
    std::printf("list printout, %d rows on %d pages, PDF printer\n", rows, pages);
    std::printf("  without frames: %8.1f ms  %8.2f MB\n", plain, plainSize / 1e6);
    std::printf("  framed:         %8.1f ms  %8.2f MB\n", framed, framedSize / 1e6);
    // A missed goal shows only in this text; the exit code stays 0.
    std::printf("  ratio framed / without frames: %.2f (goal: framed <= 1000 ms and ratio <= 2): %s\n", ratio,
                framed <= 1000 && ratio <= 2 ? "met" : "MISSED");
    top.DestroyWindow();
    AfxWinTerm();
    return 0;
}
