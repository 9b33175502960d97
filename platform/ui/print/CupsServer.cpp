#include "platform/ui/print/internal/CupsServer.h"

#include "platform/ui/text/internal/QtText.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform::ui::print::cups {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kAnswerSeconds = kAnswerMs / 1000.0;

// Which server last failed to answer, and when: the calls of one print command wait for it once.
// The print dialog asks from threads of its own, hence the lock.
std::mutex g_silenceMutex;
std::string g_silentServer;
Clock::time_point g_lastSilence;
constexpr auto kSilenceKept = std::chrono::seconds(2);
SilenceClock g_silenceClock = &Clock::now;

// How often a thread of the process has run so far: a thread waiting for the server runs when
// an answer arrives, however slowly it comes, and not while the server is silent. -1 where the
// system does not count it.
long long RunsOf(pid_t thread)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", static_cast<int>(thread));
    FILE* f = std::fopen(path, "re");
    if (!f) return -1;
    unsigned long long runtime = 0, waited = 0, runs = 0;
    const bool read = std::fscanf(f, "%llu %llu %llu", &runtime, &waited, &runs) == 3;
    std::fclose(f);
    return read ? static_cast<long long>(runs) : -1;
}

pid_t ThisThread()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// One call to the server on a thread of its own. libcups breaks off a silent wait only to try
// again on a new connection, so the caller waits while the call makes progress and gives it up
// after kAnswerMs without any; a call given up ends on its own later and undoes what it did.
template <typename Result>
struct Call
{
    std::mutex mutex;
    std::condition_variable changed;
    Clock::time_point progress = Clock::now();
    bool done = false;
    bool abandoned = false;
    Result result;

    void Progress()
    {
        std::lock_guard lock(mutex);
        progress = Clock::now();
        changed.notify_all();
    }
    bool Abandoned()
    {
        std::lock_guard lock(mutex);
        return abandoned;
    }
    // false when the call was given up meanwhile (the result is then dropped).
    bool Finish(Result r)
    {
        std::lock_guard lock(mutex);
        if (abandoned) return false;
        result = std::move(r);
        done = true;
        changed.notify_all();
        return true;
    }
    // The caller's side: true with the result, false when the call was given up.
    bool Wait(Result& r)
    {
        std::unique_lock lock(mutex);
        while (!done) {
            const auto deadline = progress + std::chrono::milliseconds(kAnswerMs);
            if (changed.wait_until(lock, deadline) == std::cv_status::timeout && !done &&
                Clock::now() >= progress + std::chrono::milliseconds(kAnswerMs)) {
                abandoned = true;
                return false;
            }
        }
        r = std::move(result);
        return true;
    }
};

// A wait that stays silent is broken off; libcups may try again on a new connection, which the
// caller's deadline covers.
int BreakOffCall(http_t*, void*)
{
    return 0;
}

// A connection of the call's own to the server; null with reply NoServer or Silent.
template <typename Result>
http_t* Connect(const std::string& server, Call<Result>& call, Reply& reply)
{
    int cancel = 0;
    const auto start = Clock::now();
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kAnswerMs, &cancel);
    if (!http) {
        reply = errno == ETIMEDOUT || Clock::now() - start >= std::chrono::milliseconds(kAnswerMs) ? Reply::Silent
                                                                                                   : Reply::NoServer;
        return nullptr;
    }
    httpSetTimeout(http, kAnswerSeconds, BreakOffCall, nullptr);
    call.Progress();
    return http;
}

CString FromUtf8(const char* text)
{
    return FromQString(QString::fromUtf8(text ? text : ""));
}

bool SilenceRemembered(const std::string& server)
{
    std::lock_guard lock(g_silenceMutex);
    return server == g_silentServer && g_silenceClock() - g_lastSilence < kSilenceKept;
}

void RememberSilence(const std::string& server)
{
    std::lock_guard lock(g_silenceMutex);
    g_silentServer = server;
    g_lastSilence = g_silenceClock();
}

// A server that answered again is asked again at once.
void ForgetSilence(const std::string& server)
{
    std::lock_guard lock(g_silenceMutex);
    if (server == g_silentServer) g_silentServer.clear();
}

ToolkitCallHook g_toolkitCallHook;

// The server as a socket of the process may be connected to it: its socket path, or its
// addresses and port.
struct ServerAddress
{
    std::string path;
    std::vector<sockaddr_storage> addresses;
    int port = 0;
};

ServerAddress AddressOf(const std::string& server, int port)
{
    ServerAddress a;
    if (server.empty()) return a;
    if (server[0] == '/') {
        a.path = server;
        return a;
    }
    a.port = port;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(server.c_str(), nullptr, &hints, &found) != 0) return a;
    for (const addrinfo* i = found; i; i = i->ai_next) {
        sockaddr_storage s{};
        std::memcpy(&s, i->ai_addr, std::min<std::size_t>(i->ai_addrlen, sizeof s));
        a.addresses.push_back(s);
    }
    freeaddrinfo(found);
    return a;
}

// An IPv4 address as an IPv6 peer may carry it (::ffff:a.b.c.d).
bool SameHost(const sockaddr_storage& peer, const sockaddr_storage& server)
{
    const auto v4 = [](const sockaddr_storage& s, in_addr& out) {
        if (s.ss_family == AF_INET) {
            out = reinterpret_cast<const sockaddr_in*>(&s)->sin_addr;
            return true;
        }
        const auto& a6 = reinterpret_cast<const sockaddr_in6*>(&s)->sin6_addr;
        if (s.ss_family == AF_INET6 && IN6_IS_ADDR_V4MAPPED(&a6)) {
            std::memcpy(&out, a6.s6_addr + 12, 4);
            return true;
        }
        return false;
    };
    in_addr p4{}, s4{};
    const bool peerV4 = v4(peer, p4), serverV4 = v4(server, s4);
    if (peerV4 || serverV4) return peerV4 && serverV4 && p4.s_addr == s4.s_addr;
    return peer.ss_family == AF_INET6 && server.ss_family == AF_INET6 &&
           std::memcmp(&reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(&server)->sin6_addr, sizeof(in6_addr)) == 0;
}

// Whether a socket is connected to the server: its socket path, or one of its addresses on its
// port (another host on the same port is not the server).
bool ConnectedTo(int fd, const ServerAddress& server)
{
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
    if (peer.ss_family == AF_UNIX) {
        const auto* un = reinterpret_cast<const sockaddr_un*>(&peer);
        return !server.path.empty() && server.path == un->sun_path;
    }
    int port = 0;
    if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
    else if (peer.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
    else return false;
    if (port != server.port) return false;
    return std::any_of(server.addresses.begin(), server.addresses.end(),
                       [&](const sockaddr_storage& a) { return SameHost(peer, a); });
}

// Shuts down every connection of the process to the server; a call waiting on one fails.
void ShutConnections(const ServerAddress& server)
{
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    const int own = dirfd(fds);
    while (const dirent* e = readdir(fds)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        const int fd = std::atoi(e->d_name);
        if (fd != own && ConnectedTo(fd, server)) shutdown(fd, SHUT_RDWR);
    }
    closedir(fds);
}


// Each queue's unique id by its name.
std::map<std::string, std::string> QueueIds(http_t* http)
{
    std::map<std::string, std::string> ids;
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const attributes[] = {"printer-name", "printer-uuid"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, attributes);
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::string name, id;
    const auto take = [&] {
        if (!name.empty()) ids[name] = id;
        name.clear();
        id.clear();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a)) {
            take();  // the end of a printer's group
            continue;
        }
        const std::string attribute = ippGetName(a);
        const char* value = ippGetString(a, 0, nullptr);
        if (attribute == "printer-name" && value) name = value;
        if (attribute == "printer-uuid" && value) id = value;
    }
    take();
    ippDelete(response);
    return ids;
}

struct Listing
{
    Reply reply = Reply::Answered;
    Queues queues;
};

}  // namespace

Reply ListQueues(Queues& queues, Ask ask, const std::string& serverName)
{
    queues = Queues{};
    // The server the user's settings name on this thread (CUPS_SERVER, client.conf, a
    // cupsSetServer of this thread).
    const std::string server = serverName.empty() ? std::string(cupsServer()) : serverName;
    if (ask == Ask::UnlessJustSilent && SilenceRemembered(server)) return Reply::Silent;
    auto call = std::make_shared<Call<Listing>>();
    std::thread([call, server] {
        Listing listing;
        http_t* http = Connect(server, *call, listing.reply);
        if (http) {
            cups_dest_t* dests = nullptr;
            const int count = cupsGetDests2(http, &dests);
            call->Progress();
            const std::map<std::string, std::string> ids = count > 0 ? QueueIds(http) : std::map<std::string, std::string>{};
            for (int i = 0; i < count; ++i) {
                QString name = QString::fromUtf8(dests[i].name);
                if (dests[i].instance) name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
                listing.queues.names.push_back(FromQString(name));
                const auto id = ids.find(dests[i].name);
                listing.queues.ids.push_back(id == ids.end() ? std::string() : id->second);
                if (dests[i].is_default) listing.queues.defaultName = listing.queues.names.back();
            }
            cupsFreeDests(count, dests);
            httpClose(http);
        }
        call->Finish(std::move(listing));
    }).detach();
    Listing listing;
    if (!call->Wait(listing)) listing.reply = Reply::Silent;
    if (listing.reply == Reply::Silent)
        RememberSilence(server);
    else
        ForgetSilence(server);
    queues = std::move(listing.queues);
    return listing.reply;
}

std::string Queues::IdOf(const CString& name) const
{
    for (std::size_t i = 0; i < names.size() && i < ids.size(); ++i)
        if (names[i] == name) return ids[i];
    return {};
}

Reply AskDescription(const CString& queue, const std::string& server)
{
    Call<int> call;
    Reply reply = Reply::Answered;
    http_t* http = Connect(server, call, reply);
    if (!http) return reply;
    const std::string name = ToQString(queue).section(QLatin1Char('/'), 0, 0).toStdString();
    char path[1024] = "";
    time_t modified = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The toolkit fetches the description the same way.
    const http_status_t status = cupsGetPPD3(http, name.c_str(), &modified, path, sizeof path);
#pragma GCC diagnostic pop
    if (status == HTTP_STATUS_OK && path[0]) std::remove(path);
    httpClose(http);
    return status == HTTP_STATUS_OK || status == HTTP_STATUS_NOT_MODIFIED || status == HTTP_STATUS_NOT_FOUND
               ? Reply::Answered
               : Reply::Silent;
}

SilenceClock SetSilenceClock(SilenceClock clock)
{
    std::lock_guard lock(g_silenceMutex);
    const SilenceClock old = g_silenceClock;
    g_silenceClock = clock ? clock : &Clock::now;
    return old;
}

bool BoundedToolkitCall(const std::function<void()>& call, const std::function<void()>& whileCut)
{
    // The server and port of the calling thread's libcups, whose connection the toolkit uses.
    const std::string server = cupsServer();
    const int port = ippPort();
    if (g_toolkitCallHook) g_toolkitCallHook();
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::atomic<bool> cut{false};
    // A modal loop inside the call (the printer's properties) is progress too: the thread's
    // timers run in it, which they cannot while the thread waits for the server.
    std::atomic<long> beats{0};
    QTimer heartbeat;
    const bool loops = QCoreApplication::instance() && QAbstractEventDispatcher::instance();
    if (loops) {
        heartbeat.setInterval(50);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            ++beats;
            if (cut && whileCut) whileCut();
        });
        heartbeat.start();
    }
    const pid_t caller = ThisThread();
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        long long runs = RunsOf(caller);
        long seen = beats;
        auto progress = Clock::now();
        while (!done) {
            returned.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
            if (done) break;
            // A server that keeps sending is waited for; one silent for kAnswerMs is cut off.
            const long long nowRuns = RunsOf(caller);
            if (nowRuns != runs || beats != seen) {
                runs = nowRuns;
                seen = beats;
                progress = Clock::now();
            }
            if (Clock::now() - progress < std::chrono::milliseconds(kAnswerMs)) continue;
            // libcups may connect anew and wait again: each new connection is shut down as well.
            cut = true;
            const ServerAddress address = AddressOf(server, port);
            while (!done) {
                ShutConnections(address);
                returned.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
            }
        }
    });
    call();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_all();
    watchdog.join();
    if (cut) RememberSilence(server);
    return !cut;
}

ToolkitCallHook SetToolkitCallHook(ToolkitCallHook hook)
{
    ToolkitCallHook old = std::move(g_toolkitCallHook);
    g_toolkitCallHook = std::move(hook);
    return old;
}

Submission SubmitFile(const CString& queue, const QString& file, const CString& title, const Options& options)
{
    Submission result;
    const std::string server = cupsServer();
    if (SilenceRemembered(server)) {
        result.reply = Reply::Silent;
        return result;
    }
    auto call = std::make_shared<Call<Submission>>();
    // The job goes to the queue; an instance only names the options kept for it.
    const std::string name = ToQString(queue).section(QLatin1Char('/'), 0, 0).toStdString();
    const std::string docName = ToQString(title).toStdString();
    const QByteArray path = QFile::encodeName(file);
    std::thread([call, server, name, docName, path, options] {
        Submission s;
        http_t* http = Connect(server, *call, s.reply);
        if (!http) {
            call->Finish(std::move(s));
            return;
        }
        cups_option_t* opts = nullptr;
        int count = 0;
        for (const auto& [n, v] : options) count = cupsAddOption(n.c_str(), v.c_str(), count, &opts);
        const auto refused = [&] {
            s.reason = FromUtf8(cupsLastErrorString());
            return 0;
        };
        int job = cupsCreateJob(http, name.c_str(), docName.c_str(), count, opts);
        if (job <= 0) job = refused();
        call->Progress();
        bool sent = false;
        if (job > 0 && !call->Abandoned() &&
            cupsStartDocument(http, name.c_str(), job, docName.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE) {
            QFile f(QFile::decodeName(path));
            bool written = f.open(QIODevice::ReadOnly);
            char buffer[65536];
            while (written && !call->Abandoned()) {
                const qint64 n = f.read(buffer, sizeof buffer);
                if (n <= 0) {
                    written = n == 0;
                    break;
                }
                written = cupsWriteRequestData(http, buffer, static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
                call->Progress();
            }
            sent = cupsFinishDocument(http, name.c_str()) <= IPP_STATUS_OK_CONFLICTING && written && !call->Abandoned();
            if (!sent) refused();
        } else if (job > 0) {
            refused();
        }
        if (job > 0 && !sent) cupsCancelJob2(http, name.c_str(), job, 0);
        s.job = sent ? job : 0;
        // A job that arrives after the caller gave up (and told the user) is taken back.
        if (!call->Finish(s) && s.job > 0) cupsCancelJob2(http, name.c_str(), s.job, 0);
        cupsFreeOptions(count, opts);
        httpClose(http);
    }).detach();
    if (!call->Wait(result)) {
        result = Submission{};
        result.reply = Reply::Silent;
        RememberSilence(server);
    }
    return result;
}

}  // namespace platform::ui::print::cups
