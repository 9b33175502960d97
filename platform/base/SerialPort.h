// Serial ports by their Windows names: COM1 to COM10 over Linux terminal devices.
//
// COMn is the device named by the environment variable QUENDAL_COMn, else by the per-user value
// "ComDevice<n>" in the application's section of the registry store, else COM1-4 /dev/ttyS0-3,
// COM5-8 /dev/ttyUSB0-3, COM9-10 /dev/ttyACM0-1. A port is held exclusively (TIOCEXCL and flock,
// so another program, or another CSerialPort of this one, cannot open it while it is open).
#pragma once

#include "platform/base/types.h"

#include <string>

namespace platform {

inline constexpr int kSerialPortCount = 10;

// The device of the default mapping (UTF-8 path); empty for a number outside 1-10.
std::string DefaultSerialDevice(int nPort);
// The device that COMn stands for now (UTF-8 path); empty for a number outside 1-10.
std::string SerialDeviceForPort(int nPort);

}  // namespace platform

class CSerialPort
{
public:
    CSerialPort() = default;
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens COMn (or a device path) for reading and writing, held exclusively; an open port is
    // closed first. On failure FALSE and GetLastError: ERROR_FILE_NOT_FOUND (2) for a missing
    // device or a number outside 1-10, ERROR_ACCESS_DENIED (5) when access is refused or the port
    // is held by another program, else the code of the system's error (docs/platform-base.md).
    BOOL Open(int nPort);
    BOOL OpenDevice(const char* osPath);
    BOOL IsOpen() const { return m_fd >= 0; }
    // The device of the open port (UTF-8 path).
    const std::string& GetDevice() const { return m_device; }

    // Raw 9600 baud, 8 data bits, no parity, 1 stop bit, receiver on, modem lines ignored.
    // FALSE with the last error when the device is no terminal line.
    BOOL SetupLine();
    // Raises or lowers DTR; FALSE when the line has none (a pseudo terminal).
    BOOL SetDTR(BOOL bRaise);
    // Discards what is pending in both directions.
    void Purge();

    // Waits without a time limit until bytes arrive, Wake is called or the line ends. Returns the
    // number of bytes read (at most maxBytes), 0 when woken, -1 when the line is gone (hung up,
    // unplugged, I/O error) with the last error set. Interruptions and empty reads are retried.
    int Read(void* buffer, int maxBytes);
    // Makes the pending Read and every later one return 0 until the port is closed. Any thread
    // may call it while the port is open.
    void Wake();

    // Closes the device. No Read may be running then: wake the reader and wait for it first.
    void Close();

private:
    int m_fd = -1;
    int m_wakeFd = -1;
    std::string m_device;
};
