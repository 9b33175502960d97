#include "platform/base/File.h"

#include "FileTestUtil.h"
#include "TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(StdioFile, TextModeWritesCrLfBinaryModeDoesNot)
{
    TempFolder tmp;
    {
        CStdioFile text(tmp.Path("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        text.WriteString("a\nb\n\nc");
        CStdioFile typed(tmp.Path("tt.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        typed.WriteString("x\n");
        CStdioFile binary(tmp.Path("b.txt").c_str(),
                          CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        binary.WriteString("a\nb\n");
    }
    EXPECT_EQ("a\r\nb\r\n\r\nc", tmp.ReadFile("t.txt"));
    EXPECT_EQ("x\r\n", tmp.ReadFile("tt.txt"));
    EXPECT_EQ("a\nb\n", tmp.ReadFile("b.txt"));
}

TEST(StdioFile, ReadStringTakesLfAndCrLfLines)
{
    TempFolder tmp;
    // A CR LF that straddles the read buffer, a long line, a lone CR and an unended last line.
    const std::string longLine(5000, 'L');
    const std::string straddle(4095, 's');
    tmp.WriteFile("in.txt", straddle + "\r\n" + "one\r\ntwo\n\n" + longLine + "\nmid\rcr\r\nlast");
    for (UINT type : {UINT(CFile::typeText), UINT(CFile::typeBinary)}) {
        SCOPED_TRACE(type);
        CStdioFile f(tmp.Path("in.txt").c_str(), CFile::modeRead | type);
        std::vector<std::string> lines;
        CString line;
        while (f.ReadString(line)) lines.emplace_back(line.GetString(), line.GetLength());
        const std::vector<std::string> expected = {straddle, "one", "two", "", longLine, "mid\rcr", "last"};
        EXPECT_EQ(expected, lines);
        EXPECT_FALSE(f.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
    }
}

TEST(StdioFile, ReadStringIntoBufferKeepsTheNewline)
{
    TempFolder tmp;
    tmp.WriteFile("in.txt", "ab\r\ncdefgh\n");
    CStdioFile f(tmp.Path("in.txt").c_str(), CFile::modeRead);
    char buf[5];
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("ab\n", buf);
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("cdef", buf);  // cut at the buffer's size
    ASSERT_NE(nullptr, f.ReadString(buf, sizeof buf));
    EXPECT_STREQ("gh\n", buf);
    EXPECT_EQ(nullptr, f.ReadString(buf, sizeof buf));
}

TEST(StdioFile, PositionAndWritesAfterReadingAhead)
{
    TempFolder tmp;
    tmp.WriteFile("f.txt", "first\r\nsecond\r\nthird\r\n");
    CStdioFile f(tmp.Path("f.txt").c_str(), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(7u, f.GetPosition());  // the file was read ahead, but the position is the line's end
    f.WriteString("SECOND\n");       // overwrites the second line where the caller stands
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ("third", line);
    f.Seek(-7, CFile::current);
    char buf[7];
    EXPECT_EQ(6u, f.Read(buf, 7));  // text mode reads CR LF as one "\n"
    EXPECT_EQ("third\n", std::string(buf, 6));
    f.Close();
    EXPECT_EQ("first\r\nSECOND\r\nthird\r\n", tmp.ReadFile("f.txt"));
}

TEST(MemFile, GrowsReadsSeeksAndSetsLength)
{
    CMemFile mem(16);
    CFile& f = mem;  // used through the file interface, as the stores do
    std::string data(40, 'x');
    f.Write(data.data(), 40);
    EXPECT_EQ(40u, f.GetLength());
    EXPECT_EQ(40u, f.GetPosition());
    f.SeekToBegin();
    char buf[64];
    EXPECT_EQ(40u, f.Read(buf, sizeof buf));
    EXPECT_EQ(0u, f.Read(buf, sizeof buf));

    // A write after a seek past the end leaves zeros in the gap.
    f.Seek(50, CFile::begin);
    f.Write("E", 1);
    EXPECT_EQ(51u, f.GetLength());
    f.Seek(-11, CFile::end);
    ASSERT_EQ(11u, f.Read(buf, sizeof buf));
    EXPECT_EQ(std::string(10, '\0') + "E", std::string(buf, 11));

    EXPECT_EQ(CFileException::badSeek, ThrownFileError([&] { f.Seek(-52, CFile::end); }).first);
    EXPECT_EQ(51u, f.GetPosition());

    f.SetLength(10);  // the position moves back to the new end
    EXPECT_EQ(10u, f.GetLength());
    EXPECT_EQ(10u, f.GetPosition());
    f.SetLength(20);  // new bytes are zeros
    f.Seek(10, CFile::begin);
    ASSERT_EQ(10u, f.Read(buf, sizeof buf));
    EXPECT_EQ(std::string(10, '\0'), std::string(buf, 10));
    f.LockRange(0, 10);  // nothing to lock in memory
    f.UnlockRange(0, 10);
}

TEST(MemFile, AttachedFixedBufferAndDetach)
{
    BYTE fixed[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    CMemFile mem(fixed, sizeof fixed);
    EXPECT_EQ(8u, mem.GetLength());
    mem.Seek(6, CFile::begin);
    mem.Write("GH", 2);
    EXPECT_EQ('G', fixed[6]);
    bool threw = false;
    try {
        mem.Write("!", 1);  // a fixed buffer cannot grow
    } catch (CMemoryException* e) {
        threw = true;
        e->Delete();
    }
    EXPECT_TRUE(threw);

    CMemFile grown(4);
    grown.Write("12345", 5);
    BYTE* p = grown.Detach();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ('5', p[4]);
    EXPECT_EQ(0u, grown.GetLength());
    std::free(p);
}
