// What a mark-up renderer laid out, piece by piece, for callers that need the places (the tests,
// a caller that wants to know where a word went). A renderer fills it when one is attached.
#pragma once

#include "platform/base/CString.h"
#include "platform/ui/defs/Geometry.h"

#include <vector>

enum class MarkupPieceKind { Word, Rule, Image, Band };

struct CMarkupPiece
{
    MarkupPieceKind kind = MarkupPieceKind::Word;
    CString text;  // a word as drawn (with its blanks)
    CRect rect;    // the rectangle it was laid into (a rule: the line's own extent)
    int weight = 400;
    BOOL underline = FALSE;
    int pointSize = 8;
    COLORREF color = 0;
};

using CMarkupLayout = std::vector<CMarkupPiece>;
