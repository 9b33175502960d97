// Links in mark-up text: which words are links, and the one address each may hand to the shell.
// Only http and https addresses (a "www." word becomes "http://www....") and mail addresses (as
// "mailto:" addresses) ever leave the program, so typed text can never open or run a local file.
#pragma once

#include "platform/base/CString.h"

enum MarkupLinkKind { kLinkNone = 0, kLinkWeb = 1, kLinkMail = 2 };

// The kind of a word (counted with its trailing blanks): "http://" (7 characters or more),
// "https://" (8 or more), "www." (5 or more) are web links, "mailto:" (8 or more) a mail link.
int GetMarkupLinkKind(const CString& word);
// The address to open for a link target (a web word, or a mail address without "mailto:");
// empty when the target is no address that may be opened.
CString MakeMarkupLinkUrl(int kind, const CString& target);
// Hands the address to the shell's "open"; FALSE when there is none.
BOOL OpenMarkupLink(int kind, const CString& target);
