// A link of the test's own between the program and its print server: it listens on a unix
// socket or on a loopback TCP address and passes every byte on to the server's socket. The test
// can hold the link (nothing passes either way, as a server that stopped answering), have it hold
// as soon as a printer's description (PPD) is asked for, make it slow (the part of each answer
// beyond a number of bytes passes at a given rate), and count the descriptions asked for.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class CupsLink
{
public:
    CupsLink() = default;
    ~CupsLink() { Stop(); }
    CupsLink(const CupsLink&) = delete;
    CupsLink& operator=(const CupsLink&) = delete;

    // Listens on a unix socket path; false when it cannot.
    bool StartUnix(const QString& path, const QString& server)
    {
        m_server = server.toLocal8Bit();
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const QByteArray p = path.toLocal8Bit();
        if (m_listen < 0 || p.size() >= static_cast<int>(sizeof a.sun_path)) return false;
        std::memcpy(a.sun_path, p.constData(), p.size());
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        return Listen();
    }
    // Listens on a loopback address ("127.0.0.1") and port (0: one the system chooses).
    bool StartTcp(const char* address, int port, const QString& server)
    {
        m_server = server.toLocal8Bit();
        m_listen = ListenTcp(address, port);
        if (m_listen < 0) return false;
        sockaddr_in a{};
        socklen_t size = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
        return Listen();
    }
    int Port() const { return m_port; }
    // A plain listening TCP socket (the caller closes it); -1 when it cannot be made.
    static int ListenTcp(const char* address, int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address, &a.sin_addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
            if (fd >= 0) ::close(fd);
            return -1;
        }
        return fd;
    }

    void Stop()
    {
        if (!m_thread.joinable()) return;
        m_stop = true;
        m_thread.join();
        for (Pair& p : m_pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        m_pairs.clear();
        ::close(m_listen);
    }

    void Hold(bool hold) { m_hold = hold; }
    bool Held() const { return m_hold; }
    // The link holds once a printer's description is asked for (the request itself is held).
    void HoldAtDescription(bool on) { m_holdAtPpd = on; }
    // The part of every answer beyond `free` bytes passes at `perSecond` bytes a second, or
    // never with kNever (a link that drops large answers).
    static constexpr std::size_t kNever = 1;
    void SlowBeyond(std::size_t free, std::size_t perSecond)
    {
        m_free = free;
        m_rate = perSecond;
    }
    // The descriptions asked for so far.
    int Descriptions() const { return m_ppds; }

private:
    struct Pair
    {
        int client = -1, server = -1;
        QByteArray toServer, toClient;
        std::size_t answered = 0;  // bytes of the current answer passed on
        double budget = 0;         // bytes the slow part may pass now
    };
    using Clock = std::chrono::steady_clock;

    bool Listen()
    {
        if (::listen(m_listen, 16) != 0) return false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    int Connect() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // Blocking while it connects (the server's socket answers at once), then not.
        std::memcpy(a.sun_path, m_server.constData(), std::min<std::size_t>(m_server.size(), sizeof a.sun_path - 1));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return fd;
    }
    void Run()
    {
        auto last = Clock::now();
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            const bool hold = m_hold;
            for (const Pair& p : m_pairs) {
                fds.push_back({p.client, static_cast<short>(hold ? 0 : POLLIN | (p.toClient.isEmpty() ? 0 : POLLOUT)), 0});
                fds.push_back({p.server, static_cast<short>(hold ? 0 : POLLIN | (p.toServer.isEmpty() ? 0 : POLLOUT)), 0});
            }
            const std::size_t polled = m_pairs.size();
            ::poll(fds.data(), fds.size(), 10);
            const auto now = Clock::now();
            const double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            if (fds[0].revents & POLLIN) {
                Pair p;
                p.client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                p.server = p.client >= 0 ? Connect() : -1;
                if (p.server >= 0)
                    m_pairs.push_back(p);
                else if (p.client >= 0)
                    ::close(p.client);
            }
            if (hold) continue;
            std::size_t count = polled;
            for (std::size_t i = 0; i < count; ++i) {
                Pair& p = m_pairs[i];
                const short cr = fds[1 + 2 * i].revents, sr = fds[2 + 2 * i].revents;
                bool clientGone = false, closed = false;
                char buffer[65536];
                if (cr & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p.client, buffer, sizeof buffer);
                    if (n == 0 || (n < 0 && errno != EAGAIN)) clientGone = true;
                    if (n > 0) {
                        const QByteArray chunk(buffer, n);
                        if (chunk.contains("GET /printers/") && chunk.contains(".ppd")) {
                            ++m_ppds;
                            if (m_holdAtPpd) m_hold = true;
                        }
                        p.toServer += chunk;
                        p.answered = 0;
                    }
                }
                if (sr & (POLLIN | POLLHUP)) {
                    const ssize_t n = ::read(p.server, buffer, sizeof buffer);
                    if (n == 0 || (n < 0 && errno != EAGAIN)) closed = true;
                    if (n > 0) p.toClient += QByteArray(buffer, n);
                }
                if (!p.toServer.isEmpty() && !m_hold) {
                    const ssize_t n = ::send(p.server, p.toServer.constData(), p.toServer.size(), MSG_NOSIGNAL);
                    if (n > 0) p.toServer.remove(0, n);
                }
                if (!p.toClient.isEmpty()) {
                    std::size_t may = p.toClient.size();
                    if (m_rate == kNever && p.answered >= m_free) {
                        may = 0;
                    } else if (m_rate && p.answered >= m_free) {
                        p.budget = std::min(p.budget + seconds * m_rate, static_cast<double>(m_rate) / 10);
                        may = std::min<std::size_t>(may, static_cast<std::size_t>(p.budget));
                    } else if (m_rate) {
                        may = std::min(may, m_free - p.answered);
                    }
                    if (may > 0) {
                        const ssize_t n = ::send(p.client, p.toClient.constData(), may, MSG_NOSIGNAL);
                        if (n > 0) {
                            p.toClient.remove(0, n);
                            p.answered += n;
                            if (m_rate && p.answered > m_free) p.budget = std::max(0.0, p.budget - n);
                        }
                    }
                }
                if (clientGone || (closed && p.toClient.isEmpty())) {
                    ::close(p.client);
                    ::close(p.server);
                    m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(i));
                    --i;
                    --count;
                    fds.erase(fds.begin() + 1 + 2 * static_cast<std::ptrdiff_t>(i + 1), fds.begin() + 3 + 2 * static_cast<std::ptrdiff_t>(i + 1));
                }
            }
        }
    }

    QByteArray m_server;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::vector<Pair> m_pairs;
    std::atomic<bool> m_stop{false}, m_hold{false}, m_holdAtPpd{false};
    std::atomic<int> m_ppds{0};
    std::atomic<std::size_t> m_free{0}, m_rate{0};
};
