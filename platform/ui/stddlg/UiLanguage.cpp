/*
 * Keeps one language code for the process and the Qt translator loaded for it. The code is stored
 * before anything can fail, and the earlier translator is removed before the new one is loaded.
 */
#include "platform/ui/stddlg/UiLanguage.h"

#include "platform/base/CString.h"
#include "platform/ui/text/internal/QtText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

CString& Code()
{
    static CString code("de");
    return code;
}

QPointer<QTranslator>& Installed()
{
    // The translator is a child of the application, which deletes it; the QPointer then turns null
    // instead of dangling.
    static QPointer<QTranslator> translator;
    return translator;
}

}  // namespace

BOOL AfxSetUiLanguage(LPCTSTR lpszCode)
{
    Code() = CString(lpszCode ? lpszCode : "");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return FALSE;
    if (QTranslator* old = Installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto* translator = new QTranslator(app);
    // "de" gives the name "qtbase_de".
    const QString name = QStringLiteral("qtbase_") + platform::ui::ToQString(Code());
    if (Code().IsEmpty() || !translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return FALSE;
    }
    QCoreApplication::installTranslator(translator);
    Installed() = translator;
    return TRUE;
}

LPCTSTR AfxGetUiLanguage()
{
    return Code().GetString();
}
