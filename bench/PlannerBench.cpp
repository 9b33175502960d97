// The year planner on a firm of 50 employees with 2,000 absences in one year, in a record file of
// 250,000 entries: loading the year's plan beside a plain read() of the same file (settled in the
// page cache) in the same run; painting the grid at 1600 x 1000: the bars drawn anew on the
// year's background (a vertical scroll, a change of bars), the first paint of a year with its
// background, a plain repaint, and a scroll by one month. Prints the times, the ratio and the
// budgets (load at most 3x the read, paint and scroll at most 16 ms).
#include "bench/OutputBench.h"
#include "bench/PageCache.h"
#include "bench/RecordFileWriter.h"
#include "core/files/Folders.h"
#include "core/records/UrlaubItem.h"
#include "core/store/VarBase.h"
#include "platform/ui/afxwin.h"
#include "reports/planner/PlanungDlg.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace outputbench;

namespace {

constexpr int kEmployees = 50;
constexpr int kWorkingDays = 2480;  // two entries per employee and day: 248,000 time entries
constexpr int kAbsences = 2000;
constexpr int kYear = 2008;
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

std::string WriteFirm(const std::string& folder)
{
    const std::string path = folder + "/quendal.vdt";
    CRecordFileWriter writer(path);
    const DWORD first = writer.AppendFirm(kEmployees, kWorkingDays, 0);
    CUrlaubItem absence;
    absence.m_strNote = "Urlaub";
    for (int i = 0; i < kAbsences; ++i) {
        // 40 absences of 1-5 days per employee, spread over the year.
        const int employee = i % kEmployees;
        CDate from(1, 1, kYear);
        from.AddDays((i / kEmployees) * 9 + employee % 5);
        absence.m_nEmployeeId = first + static_cast<DWORD>(employee);
        absence.m_nKind = i % 3 == 0 ? CUrlaubItem::KIND_OTHER : CUrlaubItem::KIND_VACATION;
        absence.m_dateFrom = from;
        absence.m_dateTo = from + i % 5;
        writer.Append(absence);
    }
    if (!writer.Finish()) std::abort();
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string folder = BenchTempDir();
    std::filesystem::create_directories(folder + "/daten");
    SetBaseFolder(folder.c_str());
    const std::string path = WriteFirm(folder);
    g_VarBase.m_strPath = path.c_str();
    Settle(path);

    g_nPlannerYear = kYear;
    CPlanungDlg view;
    view.LoadPlan();  // the first walk opens the file and maps its owners
    const double readMs = MedianMs(9, [&] { RawRead(path); });
    const double loadMs = MedianMs(9, [&] { view.LoadPlan(); });
    CPlanCtrl& grid = view.m_grid;

    CDC screen;
    CBitmap screenBitmap;
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    CBitmap* oldScreen = screen.SelectObject(&screenBitmap);
    const CRect client(0, 0, kWidth, kHeight);
    // The fonts' first use and the metrics; the year's two pictures are made.
    const double openingMs = MedianMs(1, [&] { grid.Paint(&screen, client); });
    grid.UpdateScrollRanges();
    // After a vertical scroll or a change of bars: the picture rebuilt on the year's background.
    const double rebuildMs = MedianMs(15, [&] {
        grid.m_bRebuild = TRUE;
        grid.Paint(&screen, client);
    });
    // The first paint of a year: the background drawn as well.
    const double firstMs = MedianMs(9, [&] {
        grid.UpdateDayKinds();
        grid.m_bRebuild = TRUE;
        grid.Paint(&screen, client);
    });
    const double repaintMs = MedianMs(31, [&] { grid.Paint(&screen, client); });
    int month = 1;
    const double scrollMs = MedianMs(22, [&] {
        month = month % 11 + 1;
        grid.ScrollToMonth(month + 1);
        grid.Paint(&screen, client);
    });
    screen.SelectObject(oldScreen);

    std::printf("planner: %d rows, %zu bars of %d, file %lld bytes\n", grid.m_rows.GetCount(), grid.m_bars.size(),
                kYear, static_cast<long long>(std::filesystem::file_size(path)));
    std::printf("load of the year %8.2f ms, raw read %8.2f ms, ratio %.2f (budget 3)\n", loadMs, readMs,
                readMs > 0 ? loadMs / readMs : 0.0);
    std::printf("full repaint with the rows' bars drawn anew %8.2f ms (budget 16)\n", rebuildMs);
    std::printf("first paint of a year, its background drawn too %8.2f ms (budget 16)\n", firstMs);
    std::printf("first paint after opening, the pictures made %8.2f ms\n", openingMs);
    std::printf("repaint %8.2f ms, scroll by a month %8.2f ms (budget 16)\n", repaintMs, scrollMs);
    std::filesystem::remove_all(folder);
    return 0;
}
