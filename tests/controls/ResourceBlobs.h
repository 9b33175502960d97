// Resource blobs in the layouts of docs/resources.md, built in code for tests that register them.
#pragma once

#include "platform/ui/afxwin.h"

#include <cstring>
#include <initializer_list>
#include <vector>

class Blob
{
public:
    void Word(WORD v)
    {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }
    void Dword(DWORD v)
    {
        Word(static_cast<WORD>(v & 0xFFFF));
        Word(static_cast<WORD>(v >> 16));
    }
    void Text(const char* s) { bytes.insert(bytes.end(), s, s + std::strlen(s) + 1); }
    std::vector<char> bytes;
};

struct MenuLine
{
    WORD flags;  // MF_POPUP opens the next lines up to one with MF_END
    WORD id;
    const char* text;
};

inline std::vector<char> MenuBlob(std::initializer_list<MenuLine> lines)
{
    Blob b;
    b.Word(0);
    b.Word(0);
    for (const MenuLine& l : lines) {
        b.Word(l.flags);
        if (!(l.flags & MF_POPUP)) b.Word(l.id);
        b.Text(l.text);
    }
    return b.bytes;
}
