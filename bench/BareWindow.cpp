// The start-up benchmark's reference: a bare Qt window, shown maximised like the program's main
// window, measured by the same rule (after its first paint, the CLOCK_MONOTONIC moment on
// stdout, then the end).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* window) : m_window(window) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || m_fired || o != m_window) return false;
        m_fired = true;
        QTimer::singleShot(0, this, [] {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-paint-monotonic-ns %lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return false;
    }

private:
    QWidget* m_window;
    bool m_fired = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    FirstPaint watcher(&window);
    app.installEventFilter(&watcher);
    window.setWindowTitle(QStringLiteral("bare"));
    window.showMaximized();
    return app.exec();
}
