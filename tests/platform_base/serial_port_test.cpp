#include "platform/base/SerialPort.h"

#include "platform/base/Registry.h"
#include "platform/base/WinError.h"

#include "tests/platform_base/PtyPair.h"
#include "tests/platform_base/ProgramStoreTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>

namespace {

class SerialPortTest : public ProgramStoreTest
{
protected:
    void SetUp() override
    {
        ProgramStoreTest::SetUp();
        for (int n = 1; n <= platform::kSerialPortCount; ++n) m_env.Set("QUENDAL_COM" + std::to_string(n), nullptr);
    }

    // Reads what arrives within a few seconds (a safety net, not a timing).
    static std::string ReadSome(CSerialPort& port, size_t want)
    {
        std::string got;
        char buf[64];
        while (got.size() < want) {
            const int n = port.Read(buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }
};

TEST_F(SerialPortTest, PortNumbersMapToDevicesByEnvironmentThenRegistryThenDefaults)
{
    CRegistryStore& store = AfxGetProfileStore();
    store.WriteProfileString("Velmorant", "ComDevice2", "/dev/serial/by-id/leser");
    store.WriteProfileString("Velmorant", "ComDevice3", "/dev/ttyUSB7");
    m_env.Set("QUENDAL_COM3", "/dev/pts/9");
    m_env.Set("QUENDAL_COM4", "");  // empty counts as unset

    const struct
    {
        int port;
        const char* device;
    } cases[] = {
        {1, "/dev/ttyS0"},  {2, "/dev/serial/by-id/leser"}, {3, "/dev/pts/9"}, {4, "/dev/ttyS3"},
        {5, "/dev/ttyUSB0"}, {8, "/dev/ttyUSB3"}, {9, "/dev/ttyACM0"}, {10, "/dev/ttyACM1"},
        {0, ""},            {11, ""},           {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SerialDeviceForPort(c.port), c.device) << c.port;
    EXPECT_EQ(platform::DefaultSerialDevice(2), "/dev/ttyS1");
}

TEST_F(SerialPortTest, OpenFailuresGiveTheCodesThePortDialogsShow)
{
    CSerialPort port;
    m_env.Set("QUENDAL_COM1", m_tmp.Path("kein-geraet").c_str());
    EXPECT_FALSE(port.Open(1));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(port.IsOpen());
    for (int outside : {0, 11}) {
        SetLastError(0);
        EXPECT_FALSE(port.Open(outside));
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << outside;
    }

    // A port held by another opener is refused as access denied, also for root, and free
    // again once it is closed.
    PtyPair pty;
    m_env.Set("QUENDAL_COM2", pty.Device().c_str());
    CSerialPort first;
    ASSERT_TRUE(first.Open(2));
    EXPECT_EQ(first.GetDevice(), pty.Device());
    EXPECT_FALSE(port.Open(2));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    first.Close();
    EXPECT_TRUE(port.Open(2));

    // A file that is no terminal opens but takes no line set-up.
    m_tmp.WriteFile("datei", "x");
    CSerialPort file;
    ASSERT_TRUE(file.OpenDevice(m_tmp.Path("datei").c_str()));
    EXPECT_FALSE(file.SetupLine());
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
}

TEST_F(SerialPortTest, RawLineReadsBytesAsSentWakesAndEndsWhenHungUp)
{
    PtyPair pty;
    CSerialPort port;
    ASSERT_TRUE(port.OpenDevice(pty.Device().c_str()));
    ASSERT_TRUE(port.SetupLine());
    port.Purge();

    // Raw: CR, LF, Ctrl-C and bytes above 127 pass unchanged.
    const std::string bytes = ";0012345=991?\r\n\x03\xe4\r";
    ASSERT_TRUE(pty.Write(bytes));
    EXPECT_EQ(ReadSome(port, bytes.size()), bytes);

    // A read blocked on another thread returns 0 when woken, and so does every later one.
    auto blocked = std::async(std::launch::async, [&] {
        char buf[16];
        return port.Read(buf, sizeof buf);
    });
    EXPECT_EQ(blocked.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    port.Wake();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(blocked.get(), 0);
    char buf[16];
    EXPECT_EQ(port.Read(buf, sizeof buf), 0);
    port.Close();

    // The other end going away (an unplugged adapter) ends a blocked read with -1.
    ASSERT_TRUE(port.OpenDevice(pty.Device().c_str()));
    ASSERT_TRUE(port.SetupLine());
    auto hungUp = std::async(std::launch::async, [&] {
        char b[16];
        const int n = port.Read(b, sizeof b);
        return std::make_pair(n, GetLastError());
    });
    pty.CloseMaster();
    ASSERT_EQ(hungUp.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    EXPECT_EQ(hungUp.get(), std::make_pair(-1, ERROR_IO_DEVICE));
}

}  // namespace
