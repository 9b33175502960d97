#include "reports/exchange/MapiMail.h"

#include "platform/base/MailLaunch.h"

// The compose window is always shown: a mail program reached this way cannot send unseen.
BOOL CMapiMail::SendMail(LPCTSTR address, LPCTSTR subject, LPCTSTR body, LPCTSTR attachment, BOOL /*bShowDialog*/)
{
    MailRequest request;
    request.address = address;
    request.subject = CString(subject).Left(kMailSubjectLimit);
    request.body = body;
    request.attachment = attachment ? attachment : "";
    return LaunchMailClient(request);
}

BOOL CMapiMail::SendFile(LPCTSTR address, LPCTSTR subject, LPCTSTR body, LPCTSTR attachment, BOOL bShowDialog)
{
    return SendMail(address, subject, body, attachment, bShowDialog);
}

BOOL CMapiMail::MailTo(LPCTSTR address)
{
    return SendMail(address, "", "", nullptr, TRUE);
}
