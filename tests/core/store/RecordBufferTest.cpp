/*
 * Pins down how a record buffer turns fields into bytes, how those bytes are cut into 256-byte
 * blocks and how they come back. A buffer built with TRUE stores and one built with FALSE loads,
 * through the same Transfer calls, so fields must be read in the order they were written. Data to
 * load enters through JoinBlocks, which drops the 8 header bytes of each block and keeps its 248
 * payload bytes. The later tests fix what happens at the limits: short records, too many blocks,
 * and transfers past the 60,000-byte capacity.
 */
#include "core/store/RecordBuffer.h"
#include "core/values/Date.h"
#include "core/values/TimeOfDay.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RecordBuffer, BlockCountBoundaries)
{
    struct Case { UINT bytes; UINT blocks; };
    // Each block carries 248 bytes, so the count is the length divided by 248, rounded up: 249
    // bytes need 2 blocks. 60,000 bytes fill the buffer exactly, giving 242 blocks without an
    // overflow.
    const Case cases[] = {{0, 0}, {1, 1}, {248, 1}, {249, 2}, {496, 2}, {497, 3}, {60000, 242}};
    for (const Case& c : cases) {
        CRecordBuffer buffer(TRUE);
        std::vector<BYTE> data(c.bytes, 0x5A);
        if (c.bytes) buffer.TransferBytes(data.data(), c.bytes);
        EXPECT_EQ(c.blocks, buffer.GetBlockCount()) << c.bytes;
        EXPECT_FALSE(buffer.IsOverflowed());
    }
}

TEST(RecordBuffer, EncodingsOfTheTransfers)
{
    CRecordBuffer buffer(TRUE);
    int i = 0x01020304;
    WORD w = 0xA1B2;
    CString empty, text("Müller");
    CDate emptyDate, date(25, 12, 2012);
    CTimeOfDay emptyTime, time(7, 30);
    BOOL bits[100] = {};
    bits[0] = bits[9] = bits[99] = 7;  // any non-zero value counts as set
    BOOL a = TRUE, b = FALSE, c = TRUE;
    buffer.TransferInt(&i);
    buffer.TransferWord(&w);
    buffer.TransferString(empty);
    buffer.TransferString(text);
    buffer.TransferDate(emptyDate);
    buffer.TransferDate(date);
    buffer.TransferTime(emptyTime);
    buffer.TransferTime(time);
    buffer.TransferBits(bits, 100);
    buffer.TransferFlags(&a, &b, &c);

    // Integers are stored low byte first and texts end with a zero byte, so an empty text is a
    // single 0x00. Bit n goes to byte n / 8 at position n % 8: bit 9 gives 0x02 in the second
    // byte, and bit 99 gives 0x08 in the thirteenth.
    const std::vector<BYTE> expected = {
        0x04, 0x03, 0x02, 0x01, 0xB2, 0xA1, 0x00, 'M', 0xFC, 'l', 'l', 'e', 'r', 0x00,
        0, 0, 0, 0,                 // empty date
        25, 12, 0xDC, 0x07,         // 25.12.2012
        0xFF, 0x00, 0x07, 0x1E,     // empty time, 07:30
        0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08,  // 13 bytes of 100 bits
        0x05,                       // flags 0 and 2
    };
    ASSERT_EQ(expected.size(), buffer.GetLength());
    EXPECT_EQ(expected, std::vector<BYTE>(buffer.GetData(), buffer.GetData() + buffer.GetLength()));

    // The same sequence reads everything back.
    CRecordBuffer in(FALSE);
    std::vector<BYTE> images(buffer.GetBlockCount() * 256);
    buffer.SplitIntoBlocks(images.data());
    in.JoinBlocks(images.data(), buffer.GetBlockCount());
    int i2 = 0;
    WORD w2 = 0;
    // The targets start with values that differ from the stored ones, so a transfer that leaves
    // its target alone fails the checks below.
    CString empty2("x"), text2;
    CDate emptyDate2(1, 1, 2000), date2;
    CTimeOfDay emptyTime2(1, 1), time2;
    BOOL bits2[100];
    BOOL a2 = 5, b2 = 5, c2 = 5;
    in.TransferInt(&i2);
    in.TransferWord(&w2);
    in.TransferString(empty2);
    in.TransferString(text2);
    in.TransferDate(emptyDate2);
    in.TransferDate(date2);
    in.TransferTime(emptyTime2);
    in.TransferTime(time2);
    in.TransferBits(bits2, 100);
    in.TransferFlags(&a2, &b2, &c2);
    EXPECT_EQ(i, i2);
    EXPECT_EQ(w, w2);
    EXPECT_TRUE(empty2.IsEmpty());
    EXPECT_EQ(text, text2);
    EXPECT_TRUE(emptyDate2.IsEmpty());
    EXPECT_EQ(date.Pack(), date2.Pack());
    EXPECT_TRUE(emptyTime2.IsEmpty());
    EXPECT_EQ(time.Pack(), time2.Pack());
    // The 7 stored above comes back as 1, because only set or not set is kept.
    EXPECT_EQ(1, bits2[0]);
    EXPECT_EQ(0, bits2[1]);
    EXPECT_EQ(1, bits2[99]);
    EXPECT_EQ(1, a2);
    EXPECT_EQ(0, b2);
    EXPECT_EQ(1, c2);
}

TEST(RecordBuffer, FlagsWithNullPointersStoreZeroAndReceiveNothing)
{
    CRecordBuffer out(TRUE);
    BOOL f[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    out.TransferFlags(&f[0], &f[1], &f[2]);
    // Only three flags are passed, so bits 3 to 7 stay 0 although all of f is set.
    EXPECT_EQ(0x07, out.GetData()[0]);

    CRecordBuffer in(FALSE);
    BYTE image[256] = {};
    // The payload starts after the 8 header bytes, so this is the first byte the buffer reads.
    image[8] = 0xFF;
    in.JoinBlocks(image, 1);
    BOOL g[3] = {0, 0, 0};
    in.TransferFlags(&g[0], nullptr, &g[2]);
    EXPECT_EQ(1, g[0]);
    EXPECT_EQ(1, g[2]);
}

TEST(RecordBuffer, FieldsBeyondAShorterRecordReadAsZero)
{
    CRecordBuffer in(FALSE);
    BYTE image[256] = {};
    image[8] = 0x2A;
    in.JoinBlocks(image, 1);
    // The length follows from the number of blocks joined, not from how much of the payload is in
    // use.
    EXPECT_EQ(248u, in.GetLength());
    int first = -1;
    in.TransferInt(&first);
    std::vector<BYTE> skip(244);
    // 4 bytes of the int and these 244 use up all 248, so the next transfer starts just behind the
    // loaded data.
    in.TransferBytes(skip.data(), 244);
    int beyond = -1;
    CString text("old");
    CDate date(1, 1, 2001);
    CTimeOfDay time(5, 5);
    in.TransferInt(&beyond);
    in.TransferString(text);
    in.TransferDate(date);
    in.TransferTime(time);
    EXPECT_EQ(0x2A, first);
    EXPECT_EQ(0, beyond);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(date.IsEmpty());
    // Zero bytes read as the time 00:00, not as an empty time, which is stored as 0xFF 0x00.
    EXPECT_EQ(0, time.GetHour());
    EXPECT_EQ(0, time.GetMinute());
}

TEST(RecordBuffer, JoinTakesAtMost241Payloads)
{
    std::vector<BYTE> images(250 * 256, 0x11);
    CRecordBuffer in(FALSE);
    in.JoinBlocks(images.data(), 250);
    // 241 payloads make 59,768 bytes; a whole 242nd would make 60,016 and exceed the 60,000-byte
    // capacity.
    EXPECT_EQ(241u * 248u, in.GetLength());
}

TEST(RecordBuffer, TransfersThatDoNotFitMarkTheBufferOverflowed)
{
    // A text that does not fit is dropped whole, like every other transfer.
    CRecordBuffer buffer(TRUE);
    std::vector<BYTE> fill(59990, 1);
    buffer.TransferBytes(fill.data(), 59990);
    CString text(CString('a', 20));
    // 20 characters and the terminator need 21 bytes, but only 10 are left.
    buffer.TransferString(text);
    EXPECT_TRUE(buffer.IsOverflowed());
    EXPECT_EQ(59990u, buffer.GetLength());
    int later = 9;
    buffer.TransferInt(&later);
    // The overflow mark does not stop later transfers: an int still fits and is stored at the old
    // position.
    EXPECT_EQ(59994u, buffer.GetLength());

    CRecordBuffer bits(TRUE);
    bits.TransferBytes(fill.data(), 59990);
    BOOL many[100] = {};
    // 100 bits take 13 bytes, again more than the 10 left.
    bits.TransferBits(many, 100);
    EXPECT_TRUE(bits.IsOverflowed());

    // Numbers and raw bytes: a transfer that does not fit is dropped whole and marks the buffer.
    struct Case
    {
        UINT before;
        UINT bytes;  // 4 an int, 2 a word, else raw bytes
    } cases[] = {{59997, 4}, {59999, 2}, {59990, 11}, {0, 60001}};
    for (const Case& c : cases) {
        CRecordBuffer numbers(TRUE);
        std::vector<BYTE> head(c.before, 2), tail(c.bytes, 3);
        if (c.before) numbers.TransferBytes(head.data(), c.before);
        ASSERT_FALSE(numbers.IsOverflowed());
        int i = 1;
        WORD w = 1;
        if (c.bytes == 4)
            numbers.TransferInt(&i);
        else if (c.bytes == 2)
            numbers.TransferWord(&w);
        else
            numbers.TransferBytes(tail.data(), c.bytes);
        EXPECT_TRUE(numbers.IsOverflowed()) << c.before << "+" << c.bytes;
        EXPECT_EQ(c.before, numbers.GetLength());
    }
}

TEST(RecordBuffer, LoadingATextWithoutTerminatorNeverReadsPastTheBuffer)
{
    std::vector<BYTE> images(242 * 256, 'z');
    CRecordBuffer in(FALSE);
    in.JoinBlocks(images.data(), 242);
    std::vector<BYTE> skip(59000);
    in.TransferBytes(skip.data(), 59000);
    CString text;
    // 59,768 bytes were loaded and 59,000 skipped, which leaves the 768.
    in.TransferString(text);  // 768 'z' and then the zero tail of the buffer
    EXPECT_EQ(768, text.GetLength());
    CString next("unchanged");
    in.TransferString(next);
    // The first text also consumed its zero byte, and the next byte is zero as well, so this text
    // is empty.
    EXPECT_TRUE(next.IsEmpty());
    // Past the end nothing can be read: the buffer is marked and the text stays.
    CRecordBuffer end(FALSE);
    end.JoinBlocks(images.data(), 242);
    std::vector<BYTE> all(60000);
    // Reading beyond the loaded length is allowed up to the capacity; afterwards not even a
    // terminator is left to read.
    end.TransferBytes(all.data(), 60000);
    CString tail("kept");
    end.TransferString(tail);
    EXPECT_TRUE(end.IsOverflowed());
    EXPECT_EQ(CString("kept"), tail);
}
