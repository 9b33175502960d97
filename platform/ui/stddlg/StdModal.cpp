/*
 * Gives a Qt dialog modality towards the layer's own windows. The owner is found first, a
 * ModalScope then disables it, and RunStandardDialog shows the dialog and waits in a nested loop;
 * that function disables nothing itself, so the scope has to be held around it.
 */
#include "platform/ui/stddlg/internal/StdModal.h"

#include "platform/ui/afxwin.h"
#include "platform/ui/queue/internal/MessagePump.h"
#include "platform/ui/window/internal/WindowRecord.h"

#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

namespace platform::ui {

namespace {
constexpr int kCheckIntervalMs = 100;
}

ModalScope::ModalScope(HWND owner, bool taskModal) : m_active(::GetActiveWindow())
{
    std::vector<HWND> candidates;
    if (owner)
        candidates.push_back(owner);
    else if (taskModal)
        candidates = WindowTable::Instance().TopLevels();
    // Windows that are disabled already are not recorded, so a nested dialog does not enable what
    // an outer one still keeps disabled.
    for (HWND h : candidates)
        if (::IsWindow(h) && ::IsWindowEnabled(h)) {
            ::EnableWindow(h, FALSE);
            m_disabled.push_back(h);
        }
}

ModalScope::~ModalScope()
{
    for (HWND h : m_disabled)
        if (::IsWindow(h)) ::EnableWindow(h, TRUE);
    // Follows the enabling above, because the window active before may be one of those just
    // enabled. One that an outer scope still disables is not activated.
    if (m_active && ::IsWindow(m_active) && ::IsWindowEnabled(m_active) && ::IsWindowVisible(m_active))
        ::SetActiveWindow(m_active);
}

HWND DialogOwner(HWND hWnd)
{
    if (!hWnd || !::IsWindow(hWnd)) return nullptr;
    return GetAncestorTopLevel(hWnd);
}

HWND ApplicationDialogOwner()
{
    if (HWND active = DialogOwner(::GetActiveWindow())) return active;
    CWnd* main = AfxGetMainWnd();
    return main ? DialogOwner(main->GetSafeHwnd()) : nullptr;
}

bool RunStandardDialog(QDialog& dialog, HWND owner)
{
    dialog.setWindowModality(Qt::NonModal);  // the layer disables the owner itself
    dialog.winId();                          // makes its window, for the transient parent
    WindowRecord* rec = owner ? FindWindowRecord(owner) : nullptr;
    QWidget* ownerWidget = rec ? rec->widget.data() : nullptr;
    if (ownerWidget && ownerWidget->windowHandle() && dialog.windowHandle())
        dialog.windowHandle()->setTransientParent(ownerWidget->windowHandle());

    bool unanswered = false;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (IsQuitPending() || (owner && !::IsWindow(owner))) {
            unanswered = true;
            loop.quit();
        }
    };
    // Tests just before the event loop goes to sleep, so a quit posted by the handler that ran
    // last ends the dialog without waiting for the timer.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     check);
    // Wakes a loop that has nothing else to do, so the test is repeated about ten times a second.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(kCheckIntervalMs);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // A quit() before exec() has no effect, so a state that already ends the dialog must be found
    // here and the loop skipped.
    check();
    if (!unanswered) loop.exec();
    if (dialog.isVisible()) dialog.hide();
    return !unanswered;
}

}  // namespace platform::ui
