/*
 * Checks the Windows-style calls for computer name, current directory, program path and version.
 * Where a result depends on the machine, the expected value is worked out at run time from
 * gethostname, std::filesystem or /proc/self/exe. The calls that fill a buffer are also tried with
 * one that is too small, because the length they report then has another meaning.
 */
#include "platform/base/System.h"
#include "platform/base/WinError.h"

#include "TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ComputerName, ShapedFromTheHostName)
{
    // The name is the part before the first dot, in capitals, cut to 15 characters. ".hidden" has
    // nothing before its dot and so gives an empty name.
    const struct
    {
        const char* host;
        const char* name;
    } cases[] = {
        {"my-host.example.org", "MY-HOST"},
        {"station3", "STATION3"},
        {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO"},  // 20 characters cut to 15
        {"abcdefghijklmnopqrst.lan", "ABCDEFGHIJKLMNO"},
        {"Kasse-1.local", "KASSE-1"},
        {"", ""},
        {".hidden", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, platform::ComputerNameFromHostName(c.host)) << c.host;
}

TEST(ComputerName, WindowsStyleBufferRules)
{
    char host[256] = {};
    // The last byte is held back, so host stays zero-terminated even if a long name is cut.
    ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
    const std::string expected = platform::ComputerNameFromHostName(host);
    if (expected.empty()) GTEST_SKIP() << "this machine has no usable host name";

    // 15 characters and the zero.
    char buf[16];
    DWORD size = sizeof buf;
    ASSERT_TRUE(GetComputerNameA(buf, &size));
    EXPECT_EQ(expected, buf);
    EXPECT_EQ(expected.size(), size);
    EXPECT_EQ(CString(expected.c_str()), GetComputerNameString());

    // On success size leaves out the zero, on failure it counts it: "STATION3" reports 8 above,
    // but given 8 here the call fails and asks for 9.
    size = static_cast<DWORD>(expected.size());  // no room for the zero
    EXPECT_FALSE(GetComputerName(buf, &size));
    EXPECT_EQ(ERROR_BUFFER_OVERFLOW, GetLastError());
    EXPECT_EQ(expected.size() + 1, size);
}

TEST(CurrentDirectory, SetAndGet)
{
    TempFolder tmp;
    char before[4096];
    // The working directory belongs to the whole process, so the old one is kept and restored at
    // the end.
    ASSERT_GT(GetCurrentDirectory(sizeof before, before), 0u);
    ASSERT_TRUE(SetCurrentDirectory(tmp.Path().c_str()));
    char now[4096];
    const DWORD n = GetCurrentDirectory(sizeof now, now);
    // Asked of the system rather than taken from tmp, whose path may lead through a symbolic link.
    const std::string expected = std::filesystem::current_path().string();
    EXPECT_EQ(expected, now);
    EXPECT_EQ(expected.size(), n);
    EXPECT_EQ(n + 1, GetCurrentDirectory(3, now));  // too small: the size needed
    // The parent folder decides the code: here it exists and just the last part is missing, below
    // the parent is missing too.
    EXPECT_FALSE(SetCurrentDirectory(tmp.Path("missing").c_str()));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_FALSE(SetCurrentDirectory(tmp.Path("missing/deeper").c_str()));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    ASSERT_TRUE(SetCurrentDirectory(before));
}

TEST(ModuleFileName, TheProgramsOwnFile)
{
    char path[4096];
    const DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    const std::string full(path, n);
    EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").string(), full);
    EXPECT_EQ(full.substr(0, full.rfind('/')), platform::GetProgramFolder());

    char small[5];
    // A cut path returns the full buffer size, 5, yet holds four characters and the zero.
    EXPECT_EQ(5u, GetModuleFileName(nullptr, small, sizeof small));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(full.substr(0, 4), small);
}

TEST(Version, AnswersAsACurrentWindows)
{
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_GT(info.dwMajorVersion, 5u);  // Vista and later
    EXPECT_TRUE(IsWindowsVistaOrGreater());
}
