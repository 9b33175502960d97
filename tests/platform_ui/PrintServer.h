// A print server of the test's own: cupsd in the foreground with its configuration, spool, cache,
// logs and socket in a temporary folder, listening on that unix socket only, with two queues:
// "roh", a raw queue whose device writes every job and its options (copies first) into files of
// the folder,
// and "pdf", a cups-pdf queue writing into a folder of its own (PdfFolder). cups-pdf reads its
// configuration from the fixed /etc/cups, so the daemon runs in a mount namespace of its own in
// which the server's configuration folder stands there; nothing outside the temporary folder is
// written. The program is pointed at it with CUPS_SERVER and cupsSetServer; the daemon is
// stopped with the object (and by the kernel should the test process die).
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cups/cups.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestPrintServer
{
public:
    TestPrintServer() = default;
    ~TestPrintServer() { Stop(); }
    TestPrintServer(const TestPrintServer&) = delete;
    TestPrintServer& operator=(const TestPrintServer&) = delete;

    // Starts the daemon and makes the queues; false with the reason when it cannot.
    bool Start(QString& why)
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty()) return Fail(why, "cupsd is not installed (package cups)");
        if (QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")}).isEmpty())
            return Fail(why, "lpadmin is not installed (package cups-client)");
        if (::geteuid() != 0) return Fail(why, "cupsd runs its queues' backends only when started as root");
        if (!m_dir.isValid()) return Fail(why, "no temporary folder");
        const QString root = m_dir.path();
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
        QDir d(root);
        for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "pdf", "bin/backend"}) d.mkpath(QString::fromLatin1(sub));
        for (const char* open : {"spool/tmp", "out", "pdf"}) ::chmod(QFile::encodeName(d.filePath(QString::fromLatin1(open))).constData(), 01777);
        // The system's filters and backends, and the capturing backend beside them.
        const QDir system(QStringLiteral("/usr/lib/cups"));
        for (const QString& sub : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (sub != QLatin1String("backend")) QFile::link(system.filePath(sub), d.filePath(QStringLiteral("bin/") + sub));
        const QDir backends(QStringLiteral("/usr/lib/cups/backend"));
        for (const QString& b : backends.entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::link(backends.filePath(b), d.filePath(QStringLiteral("bin/backend/") + b));
        if (!Write(d.filePath(QStringLiteral("bin/backend/capture")), kCaptureBackend)) return Fail(why, "cannot write the backend");
        ::chmod(QFile::encodeName(d.filePath(QStringLiteral("bin/backend/capture"))).constData(), 0700);
        m_socket = d.filePath(QStringLiteral("cups.sock"));
        const QString conf = QStringLiteral(
                                 "Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n")
                                 .arg(m_socket);
        const QString files = QStringLiteral(
                                  "ServerRoot %1/etc\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/spool/tmp\nErrorLog %1/log/error_log\n"
                                  "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nSystemGroup root\n")
                                  .arg(root);
        const QString pdfConf = QStringLiteral("Out %1/pdf\nAnonDirName %1/pdf\nSpool %1/spool/cups-pdf\nLog %1/log\nGrp root\n"
                                               "DecodeHexStrings 1\n")
                                    .arg(root);
        if (!Write(d.filePath(QStringLiteral("etc/cupsd.conf")), conf.toUtf8()) ||
            !Write(d.filePath(QStringLiteral("etc/cups-files.conf")), files.toUtf8()) ||
            !Write(d.filePath(QStringLiteral("etc/cups-pdf.conf")), pdfConf.toUtf8()))
            return Fail(why, "cannot write the configuration");
        m_daemon.setProgram(cupsd);
        m_daemon.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("etc/cupsd.conf")),
                               QStringLiteral("-s"), d.filePath(QStringLiteral("etc/cups-files.conf"))});
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QByteArray etc = QFile::encodeName(d.filePath(QStringLiteral("etc")));
        m_daemon.setChildProcessModifier([etc] {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
                ::mount(etc.constData(), "/etc/cups", nullptr, MS_BIND, nullptr);
        });
        m_daemon.start();
        if (!m_daemon.waitForStarted(5000)) return Fail(why, "cupsd did not start");
        for (int i = 0; i < 100 && !QFileInfo::exists(m_socket); ++i) QThread::msleep(50);
        if (!QFileInfo::exists(m_socket)) {
            Stop();
            return Fail(why, "cupsd did not open its socket");
        }
        ::setenv("CUPS_SERVER", QFile::encodeName(m_socket).constData(), 1);
        cupsSetServer(QFile::encodeName(m_socket).constData());
        if (!Admin({QStringLiteral("-p"), QStringLiteral("roh"), QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("capture:") + d.filePath(QStringLiteral("out"))}))
            return Fail(why, "lpadmin could not make the raw queue");
        // The daemon's /etc/cups is the server's own only when its namespace could be made.
        QFile seen(QStringLiteral("/proc/%1/root/etc/cups/cups-pdf.conf").arg(m_daemon.processId()));
        m_noPdfQueue.clear();
        if (!QFileInfo::exists(kCupsPdfPpd) || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            m_noPdfQueue = QStringLiteral("no cups-pdf (package printer-driver-cups-pdf)");
        else if (!seen.open(QIODevice::ReadOnly) || seen.readAll() != pdfConf.toUtf8())
            m_noPdfQueue = QStringLiteral("no mount namespace for cups-pdf's configuration");
        else if (!Admin({QStringLiteral("-p"), QStringLiteral("pdf"), QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), kCupsPdfPpd}))
            m_noPdfQueue = QStringLiteral("lpadmin could not make the cups-pdf queue");
        return true;
    }

    void Stop()
    {
        if (m_paused) Resume();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(5000)) {
                m_daemon.kill();
                m_daemon.waitForFinished(2000);
            }
        }
        if (!m_socket.isEmpty()) {
            ::unsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            m_socket.clear();
        }
    }

    // The daemon stops answering (and answers again).
    void Pause()
    {
        ::kill(static_cast<pid_t>(m_daemon.processId()), SIGSTOP);
        m_paused = true;
    }
    void Resume()
    {
        ::kill(static_cast<pid_t>(m_daemon.processId()), SIGCONT);
        m_paused = false;
    }

    // lpadmin, cupsreject, cupsdisable ... against this server.
    bool Run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), m_socket);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool Admin(const QStringList& args) { return Run(QStringLiteral("lpadmin"), args); }
    // Another queue whose device writes its jobs beside the raw queue's (RawJobs), with the
    // driver file ppd unless it is empty.
    bool AddCaptureQueue(const QString& name, const QString& ppd = {})
    {
        QStringList args{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("capture:") + QDir(m_dir.path()).filePath(QStringLiteral("out"))};
        if (!ppd.isEmpty()) args << QStringLiteral("-P") << ppd;
        return Admin(args);
    }

    bool HasPdfQueue() const { return m_noPdfQueue.isEmpty(); }
    // Why there is no "pdf" queue.
    QString NoPdfQueue() const { return m_noPdfQueue; }
    QString Socket() const { return m_socket; }
    QString Log() const
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The jobs the raw queue's device has written so far, oldest first.
    QStringList RawJobs() const
    {
        QDir out(QDir(m_dir.path()).filePath(QStringLiteral("out")));
        QStringList jobs;
        for (const QFileInfo& f : out.entryInfoList({QStringLiteral("job-*.out")}, QDir::Files)) jobs << f.filePath();
        std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) { return JobOf(a) < JobOf(b); });
        return jobs;
    }
    // Waits until the raw queue has written count jobs.
    bool WaitForRawJobs(int count, int ms = 15000) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (RawJobs().size() < count) {
            if (std::chrono::steady_clock::now() > end) return false;
            QThread::msleep(50);
        }
        return true;
    }
    // The options the raw queue's device got with a job (the file beside it).
    static QString OptionsOf(const QString& job)
    {
        QFile f(QString(job).replace(QStringLiteral(".out"), QStringLiteral(".options")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }
    // Where the "pdf" queue writes its files.
    QString PdfFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("pdf")); }
private:
    static int JobOf(const QString& path)
    {
        return QFileInfo(path).baseName().mid(4).toInt();
    }
    static bool Fail(QString& why, const char* reason)
    {
        why = QString::fromLatin1(reason);
        return false;
    }
    static bool Write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }

    static constexpr const char* kCaptureBackend =
        "#!/bin/sh\n"
        "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Job capture\"'; exit 0; fi\n"
        "dir=${DEVICE_URI#capture:}\n"
        "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/job-$1.tmp\"; else cat > \"$dir/job-$1.tmp\"; fi\n"
        "printf 'copies=%s %s\\n' \"$4\" \"$5\" > \"$dir/job-$1.options\"\n"
        "mv \"$dir/job-$1.tmp\" \"$dir/job-$1.out\"\n";
    inline static const QString kCupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_socket;
    bool m_paused = false;
    QString m_noPdfQueue = QStringLiteral("the server did not start");
};
