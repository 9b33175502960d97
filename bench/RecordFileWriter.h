// Writes a record file directly in its format, for benchmarks on realistic data folders:
// inserting hundreds of thousands of records through the store would be quadratic.
#pragma once

#include "core/store/VarData.h"

#include <cstdio>
#include <string>

// The benchmarks' temporary folder, made once per run.
std::string BenchTempDir();

// A benchmark program's main: runs the benchmarks asked for, then removes the temporary folder
// with the files generated in it.
int RunBenchmarksInTempDir(int argc, char** argv);

class CRecordFileWriter
{
public:
    explicit CRecordFileWriter(const std::string& path);
    ~CRecordFileWriter();

    // Appends the record with the next id; the record object is not changed.
    DWORD Append(CVarData& record);
    // Writes the header (next id) and closes the file.
    bool Finish();

    UINT GetBlockCount() const { return m_nBlocks; }
    DWORD GetNextId() const { return m_nNextId; }

    // A firm's data: the employees, then on each working day from 1 January 2003 two time
    // entries of every employee, and an absence every absenceEvery days (0: none). Returns the
    // first employee's id.
    DWORD AppendFirm(int employees, int workingDays, int absenceEvery);

private:
    std::FILE* m_pFile = nullptr;
    DWORD m_nNextId = 1;
    UINT m_nBlocks = 1;
};
