// CMapiMail: a prepared mail handed to the desktop's mail program, which shows its compose window;
// the program itself never talks to a mail server. Each call is one hand-over; nothing is kept.
#pragma once

#include "platform/base/CString.h"

class CMapiMail
{
public:
    // One recipient (also an empty one), the subject cut to 255 characters, the body, an optional
    // attachment. TRUE when the mail program took the mail over; FALSE when there is none, it
    // failed, or the address cannot be handed over (a line break or blank in it).
    BOOL SendMail(LPCTSTR address, LPCTSTR subject, LPCTSTR body, LPCTSTR attachment, BOOL bShowDialog);
    // As SendMail; an empty address leaves the recipient to the user.
    BOOL SendFile(LPCTSTR address, LPCTSTR subject, LPCTSTR body, LPCTSTR attachment, BOOL bShowDialog);
    // A new mail to the address, without subject or body.
    BOOL MailTo(LPCTSTR address);
};

inline constexpr int kMailSubjectLimit = 255;
