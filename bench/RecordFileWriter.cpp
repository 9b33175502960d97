#include "bench/RecordFileWriter.h"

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
    const UINT n = buffer.GetBlockCount() ? buffer.GetBlockCount() : 1;
    std::vector<BYTE> images(static_cast<size_t>(n) * VAR_BLOCK_SIZE, 0);
    buffer.SplitIntoBlocks(images.data());
    const DWORD id = m_nNextId++;
    for (UINT i = 0; i < n; ++i) {
        BYTE* b = images.data() + static_cast<size_t>(i) * VAR_BLOCK_SIZE;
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
    ok = std::fclose(m_pFile) == 0 && ok;
    m_pFile = nullptr;
    return ok;
}
