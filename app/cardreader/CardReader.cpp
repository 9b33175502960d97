/*
 * Reads card lines from a serial port on a thread of its own and posts their numbers to the main
 * window. ReaderThread passes each block of bytes through Receive into the ring, and OnReceive
 * takes complete lines out of it. Ring, positions and m_bDropLine have no lock: Open and Close
 * touch them only while no reader thread runs. m_nWanted outlives a failed Open or an unplugged
 * line, which is how CheckCardReader knows that there is a port to open again.
 */
#include "app/cardreader/CardReader.h"

#include "core/lang/LangString.h"
#include "core/ui/UiServices.h"
#include "platform/ui/app/WinApp.h"
#include "platform/ui/window/WinApi.h"
#include "platform/ui/window/Wnd.h"

#include <cstring>
#include <limits>
#include <system_error>

namespace {

constexpr UINT kIdsPortNotFound = 173;
constexpr UINT kIdsPortDenied = 174;
constexpr UINT kIdsPortError = 249;
constexpr BYTE kCR = 13;

}  // namespace

CNewCommport::CNewCommport()
    : m_strPrefix("COM"), m_nPort(1), m_bOpen(0), m_bRunning(0), m_bHold(0), m_ring{}, m_nReadPos(0),
      m_nWritePos(0), m_bDropLine(false), m_hTarget(nullptr)
{
}

CNewCommport::~CNewCommport()
{
    Close();
}

BOOL CNewCommport::IsSerial()
{
    return TRUE;
}

void CNewCommport::OnReceive() {}

BOOL CNewCommport::Open(int nPort, BOOL bSilent)
{
    // Must precede the assignment to m_nWanted below, since Close sets it to 0.
    if (m_bOpen) Close();
    std::memset(m_ring, 0, sizeof m_ring);
    m_nReadPos = m_nWritePos = 0;
    m_bDropLine = false;
    m_nPort = nPort;
    m_nWanted = nPort;

    if (!m_hPort.Open(nPort)) {
        // Fetched at once, before another call can replace the thread's last error.
        const DWORD error = GetLastError();
        if (!bSilent) ShowOpenError(error);
        return FALSE;
    }
    if (!IsSerial()) {
        m_bOpen = 1;
        return TRUE;
    }
    m_hPort.Purge();
    if (!m_hPort.SetupLine()) {
        m_hPort.Close();
        return FALSE;
    }
    CWnd* pMain = AfxGetMainWnd();
    m_hTarget = pMain ? pMain->GetSafeHwnd() : nullptr;
    m_hPort.SetDTR(TRUE);  // a pseudo terminal has none
    // The reader loops only while this is set, so it has to be 1 before the thread starts.
    m_bOpen = 1;
    // Set before the thread starts, so that a Close at once still waits for it.
    m_bRunning = 1;
    try {
        m_thread = std::thread(&CNewCommport::ReaderThread, this);
    } catch (const std::system_error&) {
        m_bOpen = 0;
        m_bRunning = 0;
        m_hPort.Close();
        return FALSE;
    }
    return TRUE;
}

// After an unplugged line m_bOpen is still 1 and the ended thread is still joinable; the Close
// inside Open joins it and clears the ring. That Close also zeroes m_nWanted, but the number was
// passed by value and is stored again.
BOOL CNewCommport::Reconnect()
{
    if (!IsLost()) return FALSE;
    return Open(m_nWanted, TRUE);
}

void CNewCommport::Close()
{
    // Cleared even when the port is not open, so that a port that failed to open no longer counts
    // as lost.
    m_nWanted = 0;
    if (!m_bOpen) return;
    // Cleared before the wake: a reader woken while it was still 1 would go back to waiting, and
    // the join would hang. Port and ring are released only after the join, because the reader uses
    // both.
    m_bOpen = 0;
    // The reader blocks only in the port's wait, which the wake ends at once; so the join
    // returns within milliseconds, well inside the 3 seconds allowed for it.
    m_hPort.Wake();
    if (m_thread.joinable()) m_thread.join();
    m_bRunning = 0;
    if (IsSerial()) {
        m_hPort.SetDTR(FALSE);
        m_hPort.Purge();
    }
    m_hPort.Close();
    std::memset(m_ring, 0, sizeof m_ring);
    m_nReadPos = m_nWritePos = 0;
    m_bDropLine = false;
}

void CNewCommport::ShowOpenError(DWORD dwError)
{
    CLangString text;
    switch (dwError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            text.LoadString(kIdsPortNotFound);
            break;
        case ERROR_ACCESS_DENIED:  // a port held by another program is refused so
        case ERROR_LOCK_VIOLATION:
            text.LoadString(kIdsPortDenied);
            break;
        default:
            text.Format(kIdsPortError, static_cast<unsigned long>(dwError));
            break;
    }
    GetUiServices().ShowMessageBox(text, 0);
}

void CNewCommport::ReaderThread()
{
    BYTE buffer[kReadSize];
    while (m_bOpen) {
        const int n = m_hPort.Read(buffer, kReadSize);
        // m_bOpen stays 1 here while m_bRunning becomes 0; with m_nWanted still set, IsLost then
        // reports TRUE.
        if (n < 0) break;       // the line is gone (unplugged) or the port is closing
        if (n == 0 || !m_bOpen) continue;  // woken: the loop asks whether the port is still open
        Receive(buffer, n);
    }
    m_bRunning = 0;
}

void CNewCommport::Receive(const BYTE* pData, int nCount)
{
    AppendToRing(pData, nCount);
    // While m_bHold is set, bytes only collect in the ring and no line is parsed.
    if (!m_bHold) OnReceive();
}

void CNewCommport::AppendToRing(const BYTE* pData, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const BYTE b = pData[i];
        if (m_bDropLine) {
            m_bDropLine = b != kCR;
            continue;
        }
        // One slot stays free, because equal positions mean an empty ring; it holds 1023 bytes at
        // most. With the write position at 1023 and the read position at 0, the next step gives 0
        // and the ring is full.
        if ((m_nWritePos + 1) % kRingSize == m_nReadPos) {
            if (!m_bHold) OnReceive();
            if ((m_nWritePos + 1) % kRingSize == m_nReadPos) {
                m_nReadPos = m_nWritePos;
                // When the byte that did not fit is itself the carriage return, the long line is
                // over and the next byte is stored again.
                m_bDropLine = b != kCR;
                continue;
            }
        }
        m_ring[m_nWritePos] = b;
        m_nWritePos = (m_nWritePos + 1) % kRingSize;
    }
}

void CMagnetLeser::OnReceive()
{
    for (;;) {
        bool complete = false;
        // Looks for a carriage return without moving the read position, so an unfinished line
        // stays whole for the next call. The loop below can then run without a bound, as its end
        // is known to be there.
        for (int i = m_nReadPos; i != m_nWritePos; i = (i + 1) % kRingSize) {
            if (m_ring[i] == kCR) {
                complete = true;
                break;
            }
        }
        if (!complete) return;

        CString kept;
        for (;;) {
            const BYTE b = m_ring[m_nReadPos];
            m_nReadPos = (m_nReadPos + 1) % kRingSize;
            if (b == kCR) break;
            if ((b >= '0' && b <= '9') || b == '=') kept += static_cast<char>(b);
        }
        const HWND target = m_hTarget;
        if (target)
            ::PostMessage(target, WM_CARDNUMBER, static_cast<WPARAM>(m_nPort),
                          static_cast<LPARAM>(CardNumberOf(kept)));
    }
}

ULONGLONG CMagnetLeser::CardNumberOf(const CString& strKept)
{
    CString text = strKept;
    // "=5123=99" becomes "123=99" and gives 123.
    if (!text.IsEmpty() && text[0] == '=') text = text.Mid(2);
    constexpr ULONGLONG kMax = std::numeric_limits<ULONGLONG>::max();
    ULONGLONG number = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, as unsigned overflow would wrap silently. At
        // 1844674407370955161 a digit 5 still fits and gives exactly kMax; a digit 6 exceeds the
        // limit and returns kMax as well.
        if (number > (kMax - digit) / 10) return kMax;
        number = number * 10 + digit;
    }
    return number;
}

CMagnetLeser& GetCardReader()
{
    static CMagnetLeser reader;
    return reader;
}

BOOL CheckCardReader()
{
    CMagnetLeser& reader = GetCardReader();
    if (!reader.IsLost()) return FALSE;
    reader.Reconnect();
    // Asked again after the attempt, so the answer tells the state now; a station with no wanted
    // port has already returned FALSE above.
    return reader.IsLost();
}
