// The advance widths of the PDF core fonts Helvetica and Helvetica-Bold (their AFM metrics) for
// every character of Windows-1252 (the PDF writer's WinAnsiEncoding): 39 is the straight quote,
// 96 the grave accent. Control codes and the codes without a character (0x7F, 0x81, 0x8D, 0x8F,
// 0x90, 0x9D) measure 500.
#include "reports/pagedoc/PageDocument.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kOtherWidth = 500;

// clang-format off
constexpr short kHelvetica[kLastCode - kFirstCode + 1] = {
     278,  278,  355,  556,  556,  889,  667,  191,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  278,  278,  584,  584,  584,  556,  // 0x30
    1015,  667,  667,  722,  722,  667,  611,  778,  722,  278,  500,  667,  556,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  278,  278,  278,  469,  556,  // 0x50
     333,  556,  556,  500,  556,  556,  278,  556,  556,  222,  222,  500,  222,  833,  556,  556,  // 0x60
     556,  556,  333,  500,  278,  556,  500,  722,  500,  500,  500,  334,  260,  334,  584,  500,  // 0x70
     556,  500,  222,  556,  333, 1000,  556,  556,  333, 1000,  667,  333, 1000,  500,  611,  500,  // 0x80
     500,  222,  222,  333,  333,  350,  556, 1000,  333, 1000,  500,  333,  944,  500,  500,  667,  // 0x90
     278,  333,  556,  556,  556,  556,  260,  556,  333,  737,  370,  556,  584,  333,  737,  333,  // 0xA0
     400,  584,  333,  333,  333,  556,  537,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     667,  667,  667,  667,  667,  667, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  500,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     556,  556,  556,  556,  556,  556,  556,  584,  611,  556,  556,  556,  556,  500,  556,  500,  // 0xF0
};
constexpr short kHelveticaBold[kLastCode - kFirstCode + 1] = {
     278,  333,  474,  556,  556,  889,  722,  238,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  333,  333,  584,  584,  584,  611,  // 0x30
     975,  722,  722,  722,  722,  667,  611,  778,  722,  278,  556,  722,  611,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  333,  278,  333,  584,  556,  // 0x50
     333,  556,  611,  556,  611,  556,  333,  611,  611,  278,  278,  556,  278,  889,  611,  611,  // 0x60
     611,  611,  389,  556,  333,  611,  556,  778,  556,  556,  500,  389,  280,  389,  584,  500,  // 0x70
     556,  500,  278,  556,  500, 1000,  556,  556,  333, 1000,  667,  333, 1000,  500,  611,  500,  // 0x80
     500,  278,  278,  500,  500,  350,  556, 1000,  333, 1000,  556,  333,  944,  500,  500,  667,  // 0x90
     278,  333,  556,  556,  556,  556,  280,  556,  333,  737,  370,  556,  584,  333,  737,  333,  // 0xA0
     400,  584,  333,  333,  333,  611,  556,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     722,  722,  722,  722,  722,  722, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  556,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     611,  611,  611,  611,  611,  611,  611,  584,  611,  611,  611,  611,  611,  556,  611,  556,  // 0xF0
};
// clang-format on

// Every byte's width in one table, for measuring a text without a branch a character.
struct WidthTable
{
    short width[256];
};

constexpr WidthTable MakeWidthTable(const short (&widths)[kLastCode - kFirstCode + 1])
{
    WidthTable table{};
    for (int code = 0; code < 256; ++code)
        table.width[code] = code < kFirstCode ? kOtherWidth : widths[code - kFirstCode];
    return table;
}

constexpr WidthTable kRegularWidths = MakeWidthTable(kHelvetica);
constexpr WidthTable kBoldWidths = MakeWidthTable(kHelveticaBold);

}  // namespace

int GetHelveticaCharWidth(int code, BOOL bold)
{
    if (code < 0) code += 256;  // a signed char
    if (code < kFirstCode || code > kLastCode) return kOtherWidth;
    return (bold ? kHelveticaBold : kHelvetica)[code - kFirstCode];
}

int CPageDocument::GetTextWidthUnits(const char* text, BOOL bold)
{
    if (!text) return 0;
    const short* widths = (bold ? kBoldWidths : kRegularWidths).width;
    int units = 0;
    for (auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) units += widths[*p];
    return units;
}
