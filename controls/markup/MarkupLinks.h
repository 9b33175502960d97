// Links in mark-up text: which words are links, and the one address each may hand to the shell.
// Only http and https addresses (a "www." word becomes "http://www....") and one plain mail
// address (IsPlainMailAddress, as every mail of the program) ever leave the program, so typed
// text can never open or run a local file, nor add recipients, fields or attachments to a mail.
#pragma once

#include "platform/base/CString.h"

enum MarkupLinkKind { kLinkNone = 0, kLinkWeb = 1, kLinkMail = 2 };

// The kind of a word (counted with its trailing blanks): "http://" (7 characters or more),
// "https://" (8 or more), "www." (5 or more) are web links, "mailto:" (8 or more) a mail link.
int GetMarkupLinkKind(const CString& word);
// The address to open for a link target (a web word, or a mail address without "mailto:", which
// gives its mailto URI); empty when the target is no address that may be opened.
CString MakeMarkupLinkUrl(int kind, const CString& target);
// Hands a web address to the shell's "open", a mail address to the mail program as a new mail
// (LaunchMailClient); FALSE when there is none.
BOOL OpenMarkupLink(int kind, const CString& target);
