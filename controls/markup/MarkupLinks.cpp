/*
 * Sorts words into web links, mail links and plain text, and opens a link's target. OpenMarkupLink
 * has MakeMarkupLinkUrl check and complete the target first; an empty result means nothing is
 * opened. Web addresses then go to the shell, mail addresses to the mail client.
 */
#include "controls/markup/MarkupLinks.h"

#include "core/ui/UiServices.h"
#include "platform/base/MailLaunch.h"

#include <cstring>

namespace {

bool BeginsNoCase(const CString& word, const char* prefix, int minLength)
{
    const int n = static_cast<int>(strlen(prefix));
    return word.GetLength() >= minLength && word.Left(n).CompareNoCase(prefix) == 0;
}

// Printable, without blanks or control characters.
bool PlainAddress(const CString& text)
{
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Unsigned, so that bytes above 0x7F do not count as negative and fail the test.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

int GetMarkupLinkKind(const CString& word)
{
    if (BeginsNoCase(word, "http://", 7) || BeginsNoCase(word, "https://", 8) ||
        BeginsNoCase(word, "www.", 5))
        return kLinkWeb;
    // The blank counts: "mailto:" followed by one has 8 characters and is a link, but its target
    // trims to nothing and opens nothing.
    if (BeginsNoCase(word, "mailto:", 8)) return kLinkMail;
    return kLinkNone;
}

CString MakeMarkupLinkUrl(int kind, const CString& target)
{
    CString address = target;
    address.Trim();
    if (!PlainAddress(address)) return CString();
    if (kind == kLinkMail) return BuildMailtoUri(address, "", "");  // one plain address, or nothing
    if (kind != kLinkWeb) return CString();
    if (BeginsNoCase(address, "www.", 5)) address = "http://" + address;
    const int scheme = address.Find("://");
    if (scheme < 0) return CString();
    CString name = address.Left(scheme);
    name.MakeLower();
    if (name != "http" && name != "https") return CString();
    const CString rest = address.Mid(scheme + 3);
    if (rest.IsEmpty() || rest[0] == '/') return CString();  // no host
    return address;
}

BOOL OpenMarkupLink(int kind, const CString& target)
{
    const CString url = MakeMarkupLinkUrl(kind, target);
    if (url.IsEmpty()) return FALSE;
    if (kind != kLinkMail) return GetUiServices().ShellOpen(url);
    // The way every mail of the program goes: a new mail to the one address, nothing else.
    MailRequest request;
    // The mail client gets the bare address; the URI in url served only as the check.
    request.address = target;
    request.address.Trim();
    return LaunchMailClient(request);
}
