// The hand-over of a prepared mail to the desktop's mail program (xdg-email): the program shows
// its compose window; nothing is sent from here. The recipient and the texts travel only inside
// one percent-encoded mailto URI and the attachment as the plain absolute path of a copy, each a
// separate argument of a program started without a shell, so no text can become an option or a
// command.
#pragma once

#include "platform/base/CString.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct MailRequest
{
    CString address;     // may be empty: the user fills it in the mail program
    CString subject;
    CString body;
    CString attachment;  // a file path, or empty
};

// TRUE for exactly one address of the plain form local-part@domain: the local part of letters
// (those beyond ASCII too: "j\xFCrgen@stra\xDFe.de"), digits and ".!#$%&*+/=?^_`{|}~-" (no
// leading, trailing or double dot, no "%" with two hex digits), the domain of labels of letters,
// digits and inner hyphens joined by dots. Quotes, commas, apostrophes, angle brackets, blanks,
// control characters and encoded characters are refused: mail programs read them as further
// recipients or as fields of their own.
bool IsPlainMailAddress(const CString& address);
// The mailto URI of address, subject and body (cp1252 texts, written as UTF-8 and percent-encoded);
// an empty text when the address is not empty and not plain (blanks and tabs around it are
// dropped first).
CString BuildMailtoUri(const CString& address, const CString& subject, const CString& body);
// The program's arguments: "xdg-email", "--utf8", then "--attach" and the absolute path when
// there is an attachment, then the URI. Empty when the URI cannot be built.
std::vector<std::string> BuildMailArguments(const MailRequest& request);
// TRUE when the mail program was started (and did not fail at once); FALSE when it is missing,
// refused the hand-over, or the request cannot be handed over. An attachment is handed over as a
// copy in a new private folder kMailCopyPrefix + 6 characters under $TMPDIR (/tmp when that path
// is not plain) with a plain name, so that no path needs quoting in the mail program; each
// hand-over first removes this user's copies older than kMailCopyLifetime, so the mail program
// can read one while a compose window is kept open, also after the program has ended.
BOOL LaunchMailClient(const MailRequest& request);
inline constexpr const char* kMailCopyPrefix = "quendal-mail-";
inline constexpr std::chrono::hours kMailCopyLifetime{24};

// Tests: replaces the start of the program (argv as built above); null puts the real one back.
using MailLauncher = std::function<BOOL(const std::vector<std::string>& argv)>;
MailLauncher SetMailLauncher(MailLauncher launcher);
