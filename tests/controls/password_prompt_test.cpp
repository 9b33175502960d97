// The password prompt built from the program's template 210 and run modally as a user runs it.
#include "tests/platform_ui/TestApp.h"
#include "tests/platform_ui/TestWindows.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kEdit = 1099;

class CPromptDlg : public CDialog
{
public:
    CPromptDlg() : CDialog(210) {}
    CString m_strKennwort;
    CString textAtOk;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kEdit, m_strKennwort); }
    void OnOK() override
    {
        // The base call reads the edit into m_strKennwort through DoDataExchange, so the copy must
        // come after it. A dialog left by another way than OnOK never fills textAtOk.
        CDialog::OnOK();
        textAtOk = m_strKennwort;
    }
};

QWidget* FocusWidget()
{
    return WidgetOf(::GetFocus());
}

// Runs after the dialog's loop has started.
void Later(std::function<void()> step)
{
    // DoModal does not return until the dialog ends, so the step has to be queued before it; the
    // timer fires once events are processed.
    QTimer::singleShot(0, std::move(step));
}

TEST(PasswordPrompt, FromItsTemplateTypingAndEnterEndWithTheTextExchanged)
{
    CPromptDlg dlg;
    std::vector<int> tabOrder;
    // Capturing by reference is sound because DoModal returns after the step has run. The third
    // Tab wraps round to the edit, so the typed text lands there and Return presses the default
    // button.
    Later([&] {
        tabOrder.push_back(::GetDlgCtrlID(::GetFocus()));
        QTest::keyClick(FocusWidget(), Qt::Key_Tab);
        tabOrder.push_back(::GetDlgCtrlID(::GetFocus()));
        QTest::keyClick(FocusWidget(), Qt::Key_Tab);
        tabOrder.push_back(::GetDlgCtrlID(::GetFocus()));
        QTest::keyClick(FocusWidget(), Qt::Key_Tab);
        tabOrder.push_back(::GetDlgCtrlID(::GetFocus()));
        QTest::keyClicks(FocusWidget(), QStringLiteral("Geheim"));
        QTest::keyClick(FocusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ((std::vector<int>{kEdit, IDOK, IDCANCEL, kEdit}), tabOrder);
    EXPECT_STREQ("Geheim", dlg.textAtOk);
}

TEST(PasswordPrompt, FromItsTemplateEscapeCancels)
{
    CPromptDlg dlg;
    Later([&] { QTest::keyClick(FocusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Escape does not pass through OnOK, so nothing was copied.
    EXPECT_STREQ("", dlg.textAtOk);
}

}  // namespace
