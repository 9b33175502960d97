// The employee view on 50 employees with 250,000 time entries: switching to the next employee
// (card, the time list of a month, the absence year and the account), and an import of 10,000
// lines with its duplicate check, each timed in turns with a plain read() of the record file.
// switch_ms and import_ms are the wall times of one switch and one import.
#include "app/employees/MitarbeiterDlg.h"
#include "app/shell/QuendalApp.h"
#include "bench/BesideRead.h"
#include "bench/RecordFileWriter.h"
#include "core/files/Folders.h"
#include "core/values/AbsencePeriod.h"
#include "core/values/Period.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/window/internal/WindowRecord.h"
#include "reports/exchange/TimeExchange.h"

#include <QImage>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kEmployees = 50;
constexpr int kWorkingDays = 2500;  // two entries a day: 250,000 time entries
constexpr int kImportLines = 10000;
constexpr int kDuplicateLines = 1000;

class BenchApp : public CWinApp
{
public:
    BenchApp() : CWinApp("QuendalBench") {}
};

struct Firm
{
    std::string path;
    DWORD firstEmployee = 0;
    long long bytes = 0;
};

const Firm& TheFirm()
{
    static Firm firm = [] {
        Firm f;
        f.path = BenchTempDir() + "/firm.vdt";
        CRecordFileWriter writer(f.path);
        f.firstEmployee = writer.AppendFirm(kEmployees, kWorkingDays, 20);
        writer.Finish();
        f.bytes = static_cast<long long>(std::filesystem::file_size(f.path));
        return f;
    }();
    Settle(firm.path);
    return firm;
}

enum class Paint { None, View, Window };

// With paint: after each switch the whole view (or the whole main window, 1024 x 700, with the
// view in it) is painted into an image, as its paint events run on the screen (the switch makes
// most of it invalid: card, lists, account).
void NextEmployee(benchmark::State& state, Paint paint)
{
    const Firm& firm = TheFirm();
    g_VarBase.m_strPath = firm.path.c_str();
    GetViewPeriod().SetStart(1, 3, 2008);
    GetViewPeriod().SetEnd(CDate(31, 3, 2008));
    InitAbsencePeriod();
    SetAbsenceYear(2008);
    g_nCurrentMitarbeiter = static_cast<int>(firm.firstEmployee);
    auto* frame = new CFrameWnd;
    frame->Create(nullptr, "Bench");
    frame->MoveWindow(0, 0, 1024, 700);
    auto* view = new CMitarbeiterDlg;
    view->Create(view->m_nTemplateId, view->m_nMenuId, frame);
    view->MoveWindow(0, 0, 1024, 700);
    view->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_SHOW);
    platform::ui::WindowRecord* record = platform::ui::FindWindowRecord(view->m_hWnd);
    platform::ui::WindowRecord* frameRecord = platform::ui::FindWindowRecord(frame->m_hWnd);
    QWidget* painted = paint == Paint::Window ? (frameRecord ? frameRecord->widget.data() : nullptr)
                                              : (record ? record->widget.data() : nullptr);
    if (!painted) std::abort();
    QImage image(painted->size(), QImage::Format_ARGB32);
    double wall = 0;
    bench::RunBesideRawRead(state, firm.path, firm.bytes, [&] {
        const auto t = bench::Clock::now();
        const int i = view->m_listNavigation.FindValue(static_cast<DWORD>(g_nCurrentMitarbeiter));
        if (i + 1 < view->m_listNavigation.GetCount()) {
            view->SendMessage(WM_COMMAND, 32922);
        } else {
            g_nCurrentMitarbeiter = static_cast<int>(view->m_listNavigation.GetValue(0));
            view->ReloadCurrent();
        }
        if (paint != Paint::None) painted->render(&image);
        wall += bench::Seconds(t);
        return static_cast<long long>(view->m_listZeit.GetItemCount() + view->m_listUrlaub.GetItemCount());
    });
    state.counters["switch_ms"] = wall / static_cast<double>(state.iterations()) * 1e3;
    frame->DestroyWindow();
}
void BM_NextEmployee(benchmark::State& state)
{
    NextEmployee(state, Paint::None);
}
BENCHMARK(BM_NextEmployee)->Unit(benchmark::kMillisecond);

void BM_NextEmployeeWithPaint(benchmark::State& state)
{
    NextEmployee(state, Paint::View);
}
BENCHMARK(BM_NextEmployeeWithPaint)->Unit(benchmark::kMillisecond);

void BM_NextEmployeeWithWindowPaint(benchmark::State& state)
{
    NextEmployee(state, Paint::Window);
}
BENCHMARK(BM_NextEmployeeWithWindowPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// 1,000 lines equal to stored entries (left out), 9,000 new ones, in the export's own format.
std::string ImportFile()
{
    const std::string path = BenchTempDir() + "/import.txt";
    std::ofstream out(path, std::ios::binary);
    out << kExportHeader << "\r\n";
    CDate day(1, 1, 2003);
    int lines = 0;
    while (lines < kDuplicateLines) {
        if (day.GetDayOfWeek() < 5) {
            out << day.Format().GetString() << ';' << day.Format().GetString() << ";07:30 Uhr;12:00 Uhr;15,00 EUR;Arbeitszeit\r\n";
            ++lines;
        }
        day.AddDays(1);
    }
    day = CDate(1, 1, 2020);
    for (; lines < kImportLines; ++lines) {
        out << day.Format().GetString() << ';' << day.Format().GetString() << ";08:00 Uhr;09:00 Uhr;;Import\r\n";
        day.AddDays(1);
    }
    return path;
}

void BM_Import10000Lines(benchmark::State& state)
{
    const Firm& firm = TheFirm();
    const std::string work = BenchTempDir() + "/import.vdt";
    const DWORD employee = firm.firstEmployee + 3;
    const std::string lines = ImportFile();
    ImportSettings settings;
    settings.employeeId = employee;
    for (int i = 0; i < 6; ++i) settings.columns[i] = i;
    settings.separator = ";";
    long long stored = 0;
    double wall = 0;
    bench::RunBesideRawRead(
        state, work, firm.bytes,
        [&] {
            const auto t = bench::Clock::now();
            ImportResult result;
            RunTimeImport(lines.c_str(), settings, result);
            wall += bench::Seconds(t);
            stored = result.stored;
            return static_cast<long long>(result.duplicates);
        },
        [&] {
            std::filesystem::copy_file(firm.path, work, std::filesystem::copy_options::overwrite_existing);
            Settle(work);
        });
    state.counters["import_ms"] = wall / static_cast<double>(state.iterations()) * 1e3;
    state.counters["stored"] = static_cast<double>(stored);
    if (stored != kImportLines - kDuplicateLines) state.SkipWithError("not every new line was stored");
}
BENCHMARK(BM_Import10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchApp app;
    AfxWinInit(argc, argv);
    SetBaseFolder(BenchTempDir().c_str());
    std::filesystem::create_directories(BenchTempDir() + "/daten");
    const int result = RunBenchmarksInTempDir(argc, argv);
    AfxWinTerm();
    return result;
}
