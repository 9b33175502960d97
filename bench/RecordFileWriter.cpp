/*
 * Builds a record file front to back, with one step back at the end. The constructor reserves a
 * zeroed header block, Append writes each record as whole blocks under the next free id, and
 * Finish returns to the header to store the id that follows the last one. Finish therefore comes
 * after the last Append; the destructor only closes a file still open. AppendFirm produces a
 * firm's records through Append, and the two free functions give benchmark programs a shared
 * temporary folder and a main that removes it.
 */
#include "bench/RecordFileWriter.h"

#include "core/records/Mitarbeiter.h"
#include "core/records/UrlaubItem.h"
#include "core/records/ZeitItem.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <vector>

CRecordFileWriter::CRecordFileWriter(const std::string& path)
{
    m_pFile = std::fopen(path.c_str(), "wb");
    std::vector<unsigned char> header(VAR_BLOCK_SIZE, 0);
    if (m_pFile) std::fwrite(header.data(), 1, header.size(), m_pFile);
}

CRecordFileWriter::~CRecordFileWriter()
{
    if (m_pFile) std::fclose(m_pFile);
}

DWORD CRecordFileWriter::Append(CVarData& record)
{
    CRecordBuffer buffer(TRUE);
    record.Serialize(buffer);
    // A record that serializes to nothing still takes one block, so that its id appears in the
    // file.
    const UINT n = buffer.GetBlockCount() ? buffer.GetBlockCount() : 1;
    std::vector<BYTE> images(static_cast<size_t>(n) * VAR_BLOCK_SIZE, 0);
    buffer.SplitIntoBlocks(images.data());
    const DWORD id = m_nNextId++;
    for (UINT i = 0; i < n; ++i) {
        BYTE* b = images.data() + static_cast<size_t>(i) * VAR_BLOCK_SIZE;
        // The head goes in after the split, over the first 8 bytes of each block: the block's
        // index and the record's block count (0 of 3, 1 of 3, 2 of 3), the type, then the id with
        // its low byte first. Id 300 becomes 44, 1, 0, 0. Index and count have one byte each,
        // which limits a record to 255 blocks.
        b[0] = 1;
        b[1] = static_cast<BYTE>(i);
        b[2] = static_cast<BYTE>(n);
        b[3] = static_cast<BYTE>(record.GetType());
        b[4] = BYTE(id);
        b[5] = BYTE(id >> 8);
        b[6] = BYTE(id >> 16);
        b[7] = BYTE(id >> 24);
    }
    if (m_pFile) std::fwrite(images.data(), 1, images.size(), m_pFile);
    m_nBlocks += n;
    return id;
}

bool CRecordFileWriter::Finish()
{
    if (!m_pFile) return false;
    unsigned char header[8] = {1, 0, 0, 0, BYTE(m_nNextId), BYTE(m_nNextId >> 8), BYTE(m_nNextId >> 16),
                               BYTE(m_nNextId >> 24)};
    bool ok = std::fseek(m_pFile, 0, SEEK_SET) == 0 && std::fwrite(header, 1, 8, m_pFile) == 8;
    // fclose stands first so that the file is closed even when the seek or the write failed; the
    // cleared pointer then keeps the destructor from closing it again.
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    return ok;
}

DWORD CRecordFileWriter::AppendFirm(int employees, int workingDays, int absenceEvery)
{
    DWORD firstEmployee = 0;
    for (int e = 0; e < employees; ++e) {
        CMitarbeiter employee;
        employee.m_strFields[MA_NUMBER].Format("%d", e + 1);
        employee.m_strFields[MA_NAME].Format("Mitarbeiter %d", e + 1);
        employee.m_strFields[MA_STREET] = "Hauptstraße 1";
        employee.m_strFields[MA_CITY] = "12345 Musterstadt";
        employee.m_strCardNumber.Format("%d", 100000 + e);
        const DWORD id = Append(employee);
        // The employees are appended in one run, so their ids are consecutive and employee e has
        // firstEmployee + e, which the entries below rely on.
        if (e == 0) firstEmployee = id;
    }
    CZeitItem entry;
    entry.SetNote("Arbeitszeit");
    entry.m_bWage = TRUE;
    entry.m_nWage = 1500;
    CUrlaubItem absence;
    absence.m_strNote = "Urlaub";
    CDate day(1, 1, 2003);
    for (int d = 0; d < workingDays; day.AddDays(1)) {
        // Skipped days advance the date but not d, so d counts working days only.
        if (day.GetDayOfWeek() >= 5) continue;
        ++d;
        entry.m_dateFrom = entry.m_dateTo = day;
        for (int e = 0; e < employees; ++e) {
            entry.m_nEmployeeId = firstEmployee + static_cast<DWORD>(e);
            entry.m_timeFrom = CTimeOfDay(7, 30);
            entry.m_timeTo = CTimeOfDay(12, 0);
            Append(entry);
            entry.m_timeFrom = CTimeOfDay(12, 30);
            entry.m_timeTo = CTimeOfDay(16, 15);
            Append(entry);
        }
        // With absenceEvery 10 and 50 employees, day 10 goes to employee index 10, and day 50 to
        // index 0.
        if (absenceEvery > 0 && d % absenceEvery == 0) {
            absence.m_nEmployeeId = firstEmployee + static_cast<DWORD>(d % employees);
            absence.m_dateFrom = absence.m_dateTo = day;
            Append(absence);
        }
    }
    return firstEmployee;
}

std::string BenchTempDir()
{
    // The lambda runs on the first call only; later calls return the same path.
    static std::string dir = [] {
        char tmpl[] = "/tmp/quendal-bench-XXXXXX";
        return std::string(mkdtemp(tmpl));
    }();
    return dir;
}

int RunBenchmarksInTempDir(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(BenchTempDir());
    return 0;
}
