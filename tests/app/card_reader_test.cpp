#include "app/cardreader/CardReader.h"

#include "core/ui/UiServices.h"
#include "tests/platform_base/PtyPair.h"
#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"
#include "tests/platform_ui/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Card = std::pair<WPARAM, ULONGLONG>;

// Stands for the main window: keeps every card message it gets.
class CardSink : public CWnd
{
public:
    std::vector<Card> cards;

protected:
    afx_msg LRESULT OnCardNumber(WPARAM wParam, LPARAM lParam)
    {
        cards.emplace_back(wParam, static_cast<ULONGLONG>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CardSink, CWnd)
ON_MESSAGE(WM_CARDNUMBER, &CardSink::OnCardNumber)
END_MESSAGE_MAP()

// A reader fed by the test as the reader thread feeds it, in reads of at most 256 bytes.
class FedReader : public CMagnetLeser
{
public:
    explicit FedReader(HWND target) { m_hTarget = target; }
    void Feed(const std::string& bytes)
    {
        for (size_t at = 0; at < bytes.size(); at += kReadSize) {
            const size_t n = std::min<size_t>(kReadSize, bytes.size() - at);
            Receive(reinterpret_cast<const BYTE*>(bytes.data() + at), static_cast<int>(n));
        }
    }
};

struct CardReaderTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(sink.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        theTestApp().m_pMainWnd = &sink;
        for (int n = 1; n <= platform::kSerialPortCount; ++n) env.Set("QUENDAL_COM" + std::to_string(n), nullptr);
        GetRecordingUiServices().ClearCalls();
    }
    void TearDown() override
    {
        theTestApp().Reset();
        PumpPending();
    }
    // The cards that arrive until count are there (or a safety time passed).
    std::vector<Card> Await(size_t count)
    {
        PumpUntil([&] { return sink.cards.size() >= count; });
        return sink.cards;
    }
    std::vector<CString> ShownTexts()
    {
        std::vector<CString> texts;
        for (const UiCall& call : GetRecordingUiServices().TakeCalls())
            if (call.kind == UiCallKind::ShowMessageBox) texts.push_back(call.text);
        return texts;
    }

    CardSink sink;
    ScopedEnv env;
};

TEST_F(CardReaderTest, LineParserPostsOneNumberPerCompleteLine)
{
    const std::string longLine(1100, '7');
    constexpr ULONGLONG kMax = std::numeric_limits<ULONGLONG>::max();
    const struct
    {
        const char* name;
        // Each read and the numbers posted right after it.
        std::vector<std::pair<std::string, std::vector<ULONGLONG>>> reads;
    } cases[] = {
        {"plain", {{"12345\r", {12345}}}},
        {"sentinels", {{";0012345=991?\r", {12345}}}},
        {"leading = and the character after it", {{"=912345\r", {12345}}}},
        {"= alone", {{"=\r", {0}}}},
        {"no digits", {{"abc\r", {0}}}},
        {"blanks and letters", {{" 12 a34 \r", {1234}}}},
        {"split over two reads", {{"123", {}}, {"45\r", {12345}}}},
        {"two lines in one read", {{"111\r222\r", {111, 222}}}},
        {"line feed after CR", {{"1\r\n2\r\n", {1, 2}}}},
        {"above 2^32", {{"4294967297\r", {4294967297LL}}}},
        {"2^63, above the signed numbers", {{"9223372036854775808\r", {9223372036854775808ULL}}}},
        {"the largest 64-bit number", {{"18446744073709551615\r", {kMax}}}},
        {"beyond 64 bits", {{"123456789012345678901234\r", {kMax}}}},
        {"overrun drops the whole long line", {{longLine + "\r42\r", {42}}}},
        {"overrun keeps complete lines before it", {{"5\r" + longLine, {5}}, {"\r6\r", {6}}}},
        {"overrun line ended in a later read", {{longLine, {}}, {"99\r8\r", {8}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FedReader reader(sink.GetSafeHwnd());
        for (const auto& [bytes, posted] : c.reads) {
            sink.cards.clear();
            reader.Feed(bytes);
            PumpPending();
            std::vector<Card> want;
            for (ULONGLONG n : posted) want.emplace_back(1, n);
            EXPECT_EQ(sink.cards, want) << bytes.substr(0, 20);
        }
    }
}

TEST_F(CardReaderTest, SwipesOnTheLineReachTheMainWindowInOrder)
{
    PtyPair pty;
    env.Set("QUENDAL_COM3", pty.Device().c_str());
    CMagnetLeser reader;
    ASSERT_TRUE(reader.Open(3, FALSE));
    EXPECT_TRUE(reader.IsRunning());

    ASSERT_TRUE(pty.Write(";1099511627776?\r"));  // 2^40
    EXPECT_EQ(Await(1), (std::vector<Card>{{3, 1099511627776ULL}}));
    ASSERT_TRUE(pty.Write("777\r888\r"));
    EXPECT_EQ(Await(3), (std::vector<Card>{{3, 1099511627776ULL}, {3, 777}, {3, 888}}));

    // Reopening empties the ring: the start of an unfinished line is lost.
    ASSERT_TRUE(pty.Write("123"));
    ASSERT_TRUE(reader.Open(3, FALSE));
    ASSERT_TRUE(pty.Write("45\r"));
    EXPECT_EQ(Await(4).back(), Card(3, 45));
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(CardReaderTest, CloseEndsABlockedReaderAtOnceAndUnplugEndsItCleanly)
{
    PtyPair pty;
    env.Set("QUENDAL_COM1", pty.Device().c_str());
    CMagnetLeser reader;

    // Open and close at once, again and again (the options view does this).
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(reader.Open(1, TRUE)) << i;
        reader.Close();
        EXPECT_FALSE(reader.IsRunning());
    }

    ASSERT_TRUE(reader.Open(1, TRUE));
    ::usleep(50 * 1000);  // let the thread block in its wait
    const auto start = std::chrono::steady_clock::now();
    reader.Close();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(3000));  // the limit the program allows itself
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.IsRunning());
    reader.Close();  // closing a closed reader does nothing

    // Unplugged while open: the thread ends by itself; the next Open works on the new device.
    ASSERT_TRUE(reader.Open(1, TRUE));
    pty.CloseMaster();
    EXPECT_TRUE(PumpUntil([&] { return !reader.IsRunning(); }));
    EXPECT_TRUE(reader.IsOpen());
    PtyPair replugged;
    env.Set("QUENDAL_COM1", replugged.Device().c_str());
    ASSERT_TRUE(reader.Open(1, TRUE));
    ASSERT_TRUE(replugged.Write("31\r"));
    EXPECT_EQ(Await(1), (std::vector<Card>{{1, 31}}));
    reader.Close();
    EXPECT_TRUE(ShownTexts().empty());
}

// A USB reader pulled and put back under the same device name: while it is away the station's
// reader is lost and each check tries again, silently; once it is back, cards arrive again.
TEST_F(CardReaderTest, APulledReaderIsOpenedAgainOnceItIsBack)
{
    TempFolder tmp;
    const std::string device = tmp.Path("ttyUSB0");
    auto plugIn = [&](const PtyPair& pty) {
        ::unlink(device.c_str());
        ASSERT_EQ(::symlink(pty.Device().c_str(), device.c_str()), 0);
    };
    env.Set("QUENDAL_COM5", device.c_str());
    CMagnetLeser& reader = GetCardReader();
    auto first = std::make_unique<PtyPair>();
    plugIn(*first);
    ASSERT_TRUE(reader.Open(5, FALSE));
    EXPECT_FALSE(reader.IsLost());
    EXPECT_FALSE(CheckCardReader());

    first.reset();  // pulled: the line ends, the device is gone
    ::unlink(device.c_str());
    ASSERT_TRUE(PumpUntil([&] { return !reader.IsRunning(); }));
    EXPECT_TRUE(reader.IsLost());
    EXPECT_EQ(reader.GetWantedPort(), 5);
    EXPECT_TRUE(CheckCardReader()) << "still away";
    EXPECT_TRUE(CheckCardReader());

    PtyPair second;  // put back: the same name, another line
    plugIn(second);
    EXPECT_FALSE(CheckCardReader());
    EXPECT_FALSE(reader.IsLost());
    ASSERT_TRUE(second.Write("31\r"));
    EXPECT_EQ(Await(1), (std::vector<Card>{{5, 31}}));
    EXPECT_TRUE(ShownTexts().empty()) << "the tries are silent";

    // A reader closed on purpose (the options view does) is not lost, and nothing reopens it.
    reader.Close();
    EXPECT_FALSE(reader.IsLost());
    EXPECT_FALSE(CheckCardReader());
    EXPECT_FALSE(reader.IsOpen());
}

TEST_F(CardReaderTest, OpenErrorsShowTheirTextUnlessSilent)
{
    TempFolder tmp;
    PtyPair pty;
    env.Set("QUENDAL_COM1", pty.Device().c_str());
    env.Set("QUENDAL_COM2", tmp.Path("fehlt").c_str());
    ::symlink("schleife", tmp.Path("schleife").c_str());
    env.Set("QUENDAL_COM3", tmp.Path("schleife").c_str());

    CMagnetLeser& station = GetCardReader();
    ASSERT_TRUE(station.Open(1, TRUE));
    CMagnetLeser other;

    const struct
    {
        int port;
        DWORD error;
        const char* head;  // the start and the end of the text shown
        const char* tail;
    } cases[] = {
        {1, ERROR_ACCESS_DENIED, "<strong>Magnetleser Zugriff gesperrt</strong><br>", "anderes Programm geöffnet."},
        {2, ERROR_FILE_NOT_FOUND, "<strong>COM Port nicht gefunden</strong><br>", "korrekt installiert ist."},
        {3, ERROR_CANT_RESOLVE_FILENAME, "<strong>COM-Port Fehler</strong><br>", "<br>Fehlercode: 1921"},
        {11, ERROR_FILE_NOT_FOUND, "<strong>COM Port nicht gefunden</strong><br>", "korrekt installiert ist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_FALSE(other.Open(c.port, TRUE));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_TRUE(ShownTexts().empty());
        EXPECT_FALSE(other.Open(c.port, FALSE));
        const std::vector<CString> shown = ShownTexts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Find(c.head), 0) << shown[0].GetString();
        EXPECT_EQ(shown[0].Right(static_cast<int>(std::strlen(c.tail))), c.tail) << shown[0].GetString();
        EXPECT_FALSE(other.IsOpen());
    }

    // The station's reader still reads.
    ASSERT_TRUE(pty.Write("5\r"));
    EXPECT_EQ(Await(1), (std::vector<Card>{{1, 5}}));
    station.Close();
}

}  // namespace
