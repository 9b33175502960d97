// What the lists that draw their own line mark-up share: fonts by point size, text widths measured
// in them, and the cutting of a text into words and tags.
#pragma once

#include "platform/ui/afxwin.h"

// font := tenths of a point of face for pDC (the screen when null), with the given looks.
void CreatePointTextFont(CFont& font, CDC* pDC, int tenths, LPCTSTR face, bool bold, bool underline = false,
                         bool strikeOut = false);
// The width of text in that font (regular or bold) on a context of the window.
int MeasurePointText(CWnd* pWnd, const CString& text, int tenths, LPCTSTR face, bool bold);

// A row's rectangle carried on to the list's right edge.
CRect RowAreaToClientRight(CWnd* pList, const CRect& item);

enum class MarkupPiece { kNone, kWord, kTag, kMissingEnd };
// Cuts the next piece off remaining: a word (up to a "<" or a blank; a blank that ends it is kept
// with it, and a leading blank is a word of its own), or a tag up to and including its ">".
// kMissingEnd (remaining emptied) for a "<" without ">", kNone when nothing is left.
MarkupPiece CutMarkupPiece(CString& remaining, CString& piece);
