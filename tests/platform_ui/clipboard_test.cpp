/*
 * Checks the Win32 clipboard calls against Qt's clipboard. Text stored with SetClipboardData has
 * to be readable through QClipboard, and text set through Qt has to come back as CF_TEXT. The
 * fixture supplies a real window as the clipboard's owner, and its TearDown closes whatever a
 * failed assertion left open. The tests follow the order the calls need, open, then empty, set or
 * get, then close, and pin at which step a memory block changes hands.
 */
#include "TestApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The terminating NUL is part of the block, so "x" makes a block of 2 bytes. The caller owns it
// until SetClipboardData accepts it.
HGLOBAL TextBlock(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    return h;
}

// The clipboard's CF_TEXT as the Parts read it: open, copy, close.
CString ReadClipboardText(HWND owner)
{
    CString text;
    if (!OpenClipboard(owner)) return "<not open>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

class Clipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    }
    void TearDown() override
    {
        // An ASSERT can leave a test between open and close, and a clipboard still held would make
        // the next test's open fail. The loop ends when CloseClipboard finds nothing open.
        while (CloseClipboard()) {
        }
        wnd.DestroyWindow();
    }
    CWnd wnd;
};

}  // namespace

TEST_F(Clipboard, Cp1252TextGoesToQtAndComesBackWithCrLf)
{
    const char* address = "Herrn\r\nHans Müller\r\nHauptstraße 5\r\n€ 12";
    ASSERT_TRUE(OpenClipboard(wnd.m_hWnd));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL h = TextBlock(address);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    EXPECT_EQ(GlobalSize(h), 0u);  // the clipboard's, and freed
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), wnd.m_hWnd);

    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Herrn\nHans M\u00FCller\nHauptstra\u00DFe 5\n\u20AC 12"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ReadClipboardText(wnd.m_hWnd), address);

    // Text of another program: line feeds become CR LF, what cp1252 lacks '?'.
    QGuiApplication::clipboard()->setText(QStringLiteral("Zo\u00EB\n\u0100pfel\r\nEnde"));
    EXPECT_EQ(ReadClipboardText(nullptr), "Zoë\r\n?pfel\r\nEnde");
}

TEST_F(Clipboard, CallsOutsideAnOpenClipboardAndASecondOpenerFail)
{
    HGLOBAL h = TextBlock("x");
    // With the error cleared, the code read below must come from EmptyClipboard.
    SetLastError(0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(wnd.m_hWnd));
    EXPECT_EQ(GetOpenClipboardWindow(), wnd.m_hWnd);
    EXPECT_FALSE(OpenClipboard(nullptr));  // held by the window
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), nullptr);  // not a format built here
    EXPECT_EQ(GlobalSize(h), 2u);                             // still the caller's
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    // Both attempts to set the block failed, so ownership never passed on and the test has to free
    // it.
    GlobalFree(h);
}

TEST_F(Clipboard, TheBlockHandedOutLivesUntilTheClipboardCloses)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("eins"));
    ASSERT_TRUE(OpenClipboard(wnd.m_hWnd));
    HANDLE first = GetClipboardData(CF_TEXT);
    ASSERT_NE(first, nullptr);
    // Four letters and the NUL.
    EXPECT_EQ(GlobalSize(first), 5u);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(first)), "eins");
    GlobalUnlock(first);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalLock(first), nullptr);  // gone with the close
}
