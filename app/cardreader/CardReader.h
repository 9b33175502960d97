// The magnetic-card reader on a serial port: the port with its reader thread and ring of
// received bytes (CNewCommport), the line parser that turns each card line into a number
// (CMagnetLeser) and the station's one reader (GetCardReader).
#pragma once

#include "platform/base/SerialPort.h"
#include "platform/base/afx.h"
#include "platform/ui/defs/WinDef.h"
#include "platform/ui/defs/WinMessages.h"

#include <atomic>
#include <thread>

// Posted to the application's main window for every card line: wParam the reader's port
// (1-10), lParam the card number (its 64 bits read as unsigned; 0 when the line held no digits).
inline constexpr UINT WM_CARDNUMBER = WM_USER + 110;

class CNewCommport
{
public:
    static constexpr int kRingSize = 1024;
    static constexpr int kReadSize = 256;

    CNewCommport();
    // Not virtual: nothing deletes a reader through this class. Closes an open port.
    ~CNewCommport();
    CNewCommport(const CNewCommport&) = delete;
    CNewCommport& operator=(const CNewCommport&) = delete;

    virtual BOOL IsSerial();
    // On the reader thread, after received bytes were added to the ring.
    virtual void OnReceive();

    // Opens COMn (an open port is closed first), sets up the line and starts the reader thread,
    // which posts to the window that is the application's main window now. On failure the
    // error is shown unless bSilent is set (a line that cannot be set up shows nothing).
    BOOL Open(int nPort, BOOL bSilent);
    // Ends the reader thread and closes the port; nothing happens when it is not open.
    void Close();

    // The port last asked for by Open (also when it failed), until Close: while its reader is
    // not running, the port is lost (unplugged, or missing since it was asked for).
    BOOL IsLost() const { return m_nWanted > 0 && !IsRunning(); }
    int GetWantedPort() const { return m_nWanted; }
    // A lost port opened again, silently; FALSE when it is not lost or still cannot be opened.
    BOOL Reconnect();

    BOOL IsOpen() const { return m_bOpen.load(); }
    // FALSE once the reader thread has ended, also when the line went away (unplugged).
    BOOL IsRunning() const { return m_bRunning.load(); }
    int GetPort() const { return m_nPort; }

protected:
    void ShowOpenError(DWORD dwError);
    void ReaderThread();
    // Adds received bytes to the ring. A full ring first hands its complete lines to
    // OnReceive; what is still there then is the start of a line longer than the ring: it is
    // dropped, and so is the rest of that line up to its carriage return.
    void AppendToRing(const BYTE* pData, int nCount);
    // Adds the bytes and parses them, as the reader thread does after each read.
    void Receive(const BYTE* pData, int nCount);

    CSerialPort m_hPort;
    CString m_strPrefix;
    int m_nPort;
    int m_nWanted = 0;  // user-interface thread only
    std::atomic<int> m_bOpen;
    std::atomic<int> m_bRunning;
    std::atomic<int> m_bHold;
    BYTE m_ring[kRingSize];
    int m_nReadPos;
    int m_nWritePos;
    // The reader thread's own state: the rest of an overrun line is being dropped.
    bool m_bDropLine;
    // The window the card numbers go to, taken when the port opens.
    std::atomic<HWND> m_hTarget;
    std::thread m_thread;
};

class CMagnetLeser : public CNewCommport
{
public:
    CMagnetLeser() = default;
    // Ends the reader thread before this class's parser goes away.
    ~CMagnetLeser() { Close(); }

    // Posts WM_CARDNUMBER for every complete line in the ring; an unfinished line stays.
    void OnReceive() override;

    // The card number of a line's kept characters (digits and "="): a leading "=" and the
    // character after it are dropped, then the digits up to the first other character count,
    // saturated at the largest unsigned 64-bit number; no digits give 0.
    static ULONGLONG CardNumberOf(const CString& strKept);
};

// The station's reader, created closed on first use and closed at program exit.
CMagnetLeser& GetCardReader();

// How often the main window looks after a lost station reader (CheckCardReader).
inline constexpr UINT kCardReaderCheckMs = 3000;
// Opens the station's reader again when its port is lost; TRUE when it is (still) lost.
BOOL CheckCardReader();
