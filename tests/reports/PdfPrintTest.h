// A fixture for printing to a PDF file: the file in a folder of the test's own, the external
// print-dialog module looked for in an empty folder; afterwards the dialog hook, the module folder
// and the PDF target are reset.
#pragma once

#include "platform/ui/afxwin.h"
#include "tests/platform_ui/TestApp.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// Temporary paths are ASCII, so their bytes are the same in cp1252.
inline CString FromQString(const QString& path)
{
    return CString(QFile::encodeName(path).constData());
}

class PdfPrintTest : public ::testing::Test
{
protected:
    explicit PdfPrintTest(const char* fileName) : m_fileName(fileName) {}

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(empty.isValid());
        platform::ui::SetModuleFolderForTests(FromQString(empty.path()));
        file = dir.filePath(QString::fromLatin1(m_fileName));
        ::setenv("QUENDAL_PRINT_TO_PDF", QFile::encodeName(file).constData(), 1);
    }
    void TearDown() override
    {
        platform::ui::SetPrintDialogHook(nullptr);
        platform::ui::SetModuleFolderForTests(CString());
        ::unsetenv("QUENDAL_PRINT_TO_PDF");
        theTestApp().Reset();
    }

    QTemporaryDir dir;
    QTemporaryDir empty;
    QString file;

private:
    const char* m_fileName;
};
