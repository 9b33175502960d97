// A pseudo-terminal pair standing for a serial line: the program opens the slave's device as
// a port, the test writes the reader's bytes at the master or closes it (an unplugged reader).
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class PtyPair
{
public:
    PtyPair()
    {
        int slave = -1;
        char name[256] = {};
        if (::openpty(&m_master, &slave, name, nullptr, nullptr) != 0) std::abort();
        // The program opens the device by its name; this descriptor only keeps the pair alive
        // until then, as a driver keeps its device.
        ::close(slave);
        m_device = name;
    }
    ~PtyPair()
    {
        CloseMaster();
        if (m_watch >= 0) ::close(m_watch);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& Device() const { return m_device; }
    bool Write(const std::string& bytes) const
    {
        return m_master >= 0 && ::write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Opens a descriptor of the device that only looks at its input queue; call it before the
    // program opens the port (which then holds it exclusively).
    void Watch()
    {
        if (m_watch < 0) m_watch = ::open(m_device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    // Bytes written at the master that the program has not read yet (-1 without Watch).
    int Unread() const
    {
        int n = -1;
        return m_watch >= 0 && ::ioctl(m_watch, FIONREAD, &n) == 0 ? n : -1;
    }
    void CloseMaster()
    {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_watch = -1;
    std::string m_device;
};
