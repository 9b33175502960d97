/*
 * Finds the Linux device behind a COM number, opens it for one holder and reads raw bytes from it
 * in a way another thread can interrupt. Open resolves the number and leaves the rest to
 * OpenDevice, which sets the line's descriptor and a wake descriptor together. Read sleeps on
 * both, so Wake ends a wait without touching the line. The line settings are a separate step:
 * SetupLine comes after a successful open and before the first Read.
 */
#include "platform/base/SerialPort.h"

#include "platform/base/Registry.h"
#include "platform/base/WinError.h"
#include "platform/base/codepage.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A serial port held by someone else is "access denied" on Windows, whatever held it.
DWORD SerialOpenError(int err, const char* osPath)
{
    // EBUSY comes from opening a terminal in exclusive mode, EWOULDBLOCK from the flock that does
    // not wait.
    switch (err) {
        case EBUSY:
        case EWOULDBLOCK:
            return ERROR_ACCESS_DENIED;
        default:
            return platform::Win32ErrorFromErrno(err, osPath);
    }
}

// Resetting to -1 makes a second call harmless, so Close can run on a port that was never opened
// or is closed already.
void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

namespace platform {

std::string DefaultSerialDevice(int nPort)
{
    if (nPort < 1 || nPort > kSerialPortCount) return {};
    // COM1 gives ttyS0, COM5 gives ttyUSB0 (5 - 5) and COM10 gives ttyACM1 (10 - 9).
    if (nPort <= 4) return "/dev/ttyS" + std::to_string(nPort - 1);
    if (nPort <= 8) return "/dev/ttyUSB" + std::to_string(nPort - 5);
    return "/dev/ttyACM" + std::to_string(nPort - 9);
}

std::string SerialDeviceForPort(int nPort)
{
    if (nPort < 1 || nPort > kSerialPortCount) return {};
    const std::string n = std::to_string(nPort);
    // A variable that is set but empty counts as unset. Its value is used byte for byte as the
    // path, while the stored one is converted from Windows-1252.
    if (const char* env = std::getenv(("QUENDAL_COM" + n).c_str()); env && *env) return env;
    const std::string stored =
        AfxGetProfileStore().GetProfileString(AfxGetAppName(), ("ComDevice" + n).c_str(), "");
    if (!stored.empty()) return codepage::Cp1252ToUtf8(stored);
    return DefaultSerialDevice(nPort);
}

}  // namespace platform

CSerialPort::~CSerialPort()
{
    Close();
}

BOOL CSerialPort::Open(int nPort)
{
    const std::string device = platform::SerialDeviceForPort(nPort);
    if (device.empty()) {
        // A bad number also closes the port held before, just as a failed OpenDevice does.
        Close();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return OpenDevice(device.c_str());
}

BOOL CSerialPort::OpenDevice(const char* osPath)
{
    Close();
    // O_NONBLOCK keeps open from waiting for a carrier and Read from blocking outside poll.
    // O_CLOEXEC matters for the lock: a child that inherited the descriptor would keep the flock
    // alive after Close.
    const int fd = ::open(osPath, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(SerialOpenError(errno, osPath));
        return FALSE;
    }
    // flock holds against every other open, also of root, which TIOCEXCL lets through.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(fd);
        SetLastError(SerialOpenError(err, osPath));
        return FALSE;
    }
    ::ioctl(fd, TIOCEXCL);  // not every device is a terminal; SetupLine tells
    // Each open gets a fresh counter, so a wake meant for the previous port does not end reads on
    // this one.
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        const int err = errno;
        ::close(fd);
        platform::SetLastErrorFromErrno(err);
        return FALSE;
    }
    // Set only when both descriptors exist, so an open port can always be woken.
    m_fd = fd;
    m_wakeFd = wakeFd;
    m_device = osPath;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CSerialPort::SetupLine()
{
    termios tio{};
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (::tcgetattr(m_fd, &tio) != 0) {
        platform::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    ::cfmakeraw(&tio);
    // CSIZE is a mask over the size bits and must be cleared before CS8 is put in.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With a minimum of one byte an idle line answers EAGAIN instead of 0, which Read takes for
    // the end of the device.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B9600) != 0 || ::cfsetospeed(&tio, B9600) != 0 ||
        ::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        platform::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CSerialPort::SetDTR(BOOL bRaise)
{
    int bits = TIOCM_DTR;
    if (m_fd < 0 || ::ioctl(m_fd, bRaise ? TIOCMBIS : TIOCMBIC, &bits) != 0) return FALSE;
    return TRUE;
}

void CSerialPort::Purge()
{
    // The wake counter is not part of the line's queues, so a pending wake survives.
    if (m_fd >= 0) ::tcflush(m_fd, TCIOFLUSH);
}

int CSerialPort::Read(void* buffer, int maxBytes)
{
    if (m_fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    for (;;) {
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            platform::SetLastErrorFromErrno(errno);
            return -1;
        }
        // Tested before the line, so a wake wins over waiting bytes. The counter is not read back,
        // which is why it stays signalled for later calls.
        if (fds[0].revents != 0) return 0;
        const short ev = fds[1].revents;
        if (ev & POLLNVAL) {
            SetLastError(ERROR_INVALID_HANDLE);
            return -1;
        }
        // Comes before the hang-up test: when both are reported, the bytes that arrived before the
        // hang-up are still delivered.
        if (ev & POLLIN) {
            const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(maxBytes > 0 ? maxBytes : 0));
            if (n > 0) return static_cast<int>(n);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // End of file or an I/O error: the device is gone (a pseudo terminal's master closed
            // gives EIO, an unplugged adapter the same or a hang-up).
            if (n == 0)
                SetLastError(ERROR_IO_DEVICE);
            else
                platform::SetLastErrorFromErrno(errno);
            return -1;
        }
        if (ev & (POLLHUP | POLLERR)) {
            SetLastError(ERROR_IO_DEVICE);
            return -1;
        }
    }
}

void CSerialPort::Wake()
{
    if (m_wakeFd < 0) return;
    // An eventfd takes exactly eight bytes. The result can be ignored: a write refused because the
    // counter is full finds it signalled already.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void CSerialPort::Close()
{
    CloseFd(m_fd);  // releases the flock and the exclusive mode with the last descriptor
    CloseFd(m_wakeFd);
    m_device.clear();
}
