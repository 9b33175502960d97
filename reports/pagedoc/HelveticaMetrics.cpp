// The advance widths of the PDF core fonts Helvetica and Helvetica-Bold (their AFM metrics) for
// the codes 32 to 122 of the standard encoding, where 39 is the right and 96 the left single
// quotation mark.
#include "reports/pagedoc/PageDocument.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 122;
constexpr int kOtherWidth = 500;

// clang-format off
constexpr int kHelvetica[kLastCode - kFirstCode + 1] = {
    278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333, 278, 278,  //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0-9 :;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P-Z [\]^_
    222, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                          // p-z
};
constexpr int kHelveticaBold[kLastCode - kFirstCode + 1] = {
    278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278,
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611,
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556,
    278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611,
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500,
};
// clang-format on

}  // namespace

int GetHelveticaCharWidth(int code, BOOL bold)
{
    if (code < kFirstCode || code > kLastCode) return kOtherWidth;
    return (bold ? kHelveticaBold : kHelvetica)[code - kFirstCode];
}
