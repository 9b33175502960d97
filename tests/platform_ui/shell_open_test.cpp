/*
 * Checks how a target string is sorted into local file, web address, mail address, missing or
 * refused, and what ShellExecute then does with it. The fixture fills a temporary directory with
 * files of different kinds. The first test calls the check directly and compares kind and
 * resulting URL; the second goes through ShellExecute with a hook in place of the desktop, so
 * nothing is really opened. The hook is global state and is removed after each test.
 */
#include "TestApp.h"
#include "platform/ui/stddlg/StdDlgHooks.h"
#include "platform/ui/text/internal/QtText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::ui::ShellTarget;

class ShellOpen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The same path as a CString, the type that the tested functions and FileUrl() work with.
        folder = platform::ui::FromQString(dir.path());
        Touch("Liste.pdf", false);
        Touch("run", true);
        Touch("tool.desktop", false);
        Touch("Anhang mit Blank.txt", false);
        QDir(dir.path()).mkdir(QStringLiteral("Ordner"));
    }
    void TearDown() override { platform::ui::SetShellOpenHook(nullptr); }
    // Makes a one-byte file in the temporary directory. The owner's execute bit is what sets "run"
    // apart from the documents.
    void Touch(const char* name, bool executable)
    {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // Joins the parts without percent-encoding, so a name with a blank has to be passed already
    // encoded, as "Anhang%20mit%20Blank.txt".
    CString FileUrl(const char* name) const { return "file://" + folder + "/" + name; }
    QTemporaryDir dir;
    CString folder;
};

}  // namespace

TEST_F(ShellOpen, OnlyLocalFilesAndCheckedWebAndMailAddressesPass)
{
    // A target with the expected outcome. The URL is compared for every kind, so refused and
    // missing targets must leave it empty.
    struct Case
    {
        CString target;
        ShellTarget::Kind kind;
        CString url;  // for the kinds that pass
    };
    const Case cases[] = {
        {folder + "/Liste.pdf", ShellTarget::LocalFile, FileUrl("Liste.pdf")},
        {"Liste.pdf", ShellTarget::LocalFile, FileUrl("Liste.pdf")},  // from the directory given
        {folder + "/Anhang mit Blank.txt", ShellTarget::LocalFile, FileUrl("Anhang%20mit%20Blank.txt")},
        {folder + "/Ordner", ShellTarget::LocalFile, FileUrl("Ordner")},
        {FileUrl("Liste.pdf"), ShellTarget::LocalFile, FileUrl("Liste.pdf")},
        {folder + "/fehlt.pdf", ShellTarget::Missing, ""},
        {folder + "/run", ShellTarget::Refused, ""},           // a program
        {folder + "/tool.desktop", ShellTarget::Refused, ""},  // a launcher
        {"https://example.org/handbuch?s=1#teil", ShellTarget::Web, "https://example.org/handbuch?s=1#teil"},
        {"HTTP://Example.org", ShellTarget::Web, "http://example.org"},
        {"https://müller.de/", ShellTarget::Web, "https://xn--mller-kva.de/"},
        {"www.firma.de/kontakt", ShellTarget::Web, "http://www.firma.de/kontakt"},
        {"mailto:info@firma.de?subject=Hallo", ShellTarget::Mail, "mailto:info@firma.de?subject=Hallo"},
        {"https://example.org/a b", ShellTarget::Refused, ""},
        {"https://example.org/\r\nx", ShellTarget::Refused, ""},
        {"http://", ShellTarget::Refused, ""},
        {"https:///pfad", ShellTarget::Refused, ""},
        {"mailto:", ShellTarget::Refused, ""},
        {"mailto:niemand", ShellTarget::Refused, ""},
        {"ftp://example.org/datei", ShellTarget::Refused, ""},
        {"javascript:alert(1)", ShellTarget::Refused, ""},
        {"smb://server/freigabe", ShellTarget::Refused, ""},
        {"sh -c 'rm -rf ~'", ShellTarget::Missing, ""},  // only ever a file name
        {"file:///etc/hosts?x=1", ShellTarget::Refused, ""},
        {"", ShellTarget::Refused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.GetString());
        // The folder is the base for relative names: "Liste.pdf" is found through it, while full
        // paths and addresses stand on their own.
        const ShellTarget t = platform::ui::CheckShellTarget(c.target, folder);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.url, c.url);
    }
}

TEST_F(ShellOpen, ShellExecuteHandsOnlyCheckedTargetsToTheDesktop)
{
    std::vector<CString> opened;
    BOOL desktopTakes = TRUE;
    // Records each URL that reaches the desktop and answers as `desktopTakes` says. It refers to
    // locals of this test, so it must not be called after the test body; TearDown() removes it.
    platform::ui::SetShellOpenHook([&](const CString& url) {
        opened.push_back(url);
        return desktopTakes;
    });
    // ShellExecute returns a number dressed as a handle: above 32 means success, lower values are
    // error codes.
    auto code = [](HINSTANCE h) { return reinterpret_cast<std::intptr_t>(h); };
    EXPECT_GT(code(ShellExecute(nullptr, "open", "Liste.pdf", nullptr, folder, SW_SHOWMAXIMIZED)), 32);
    EXPECT_GT(code(ShellExecute(nullptr, nullptr, "https://example.org", nullptr, nullptr, SW_SHOW)), 32);
    // The file exists, but the verb is not "open"; the call fails before the hook is reached.
    EXPECT_EQ(code(ShellExecute(nullptr, "print", "Liste.pdf", nullptr, folder, SW_SHOW)), SE_ERR_NOASSOC);
    // Arguments for the opened file are refused, even where the file alone would pass.
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "Liste.pdf", "-x", folder, SW_SHOW)), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "run", nullptr, folder, SW_SHOW)), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "fehlt.txt", nullptr, folder, SW_SHOW)), SE_ERR_FNF);
    desktopTakes = FALSE;
    // A checked target that the desktop declines: the hook is called and records it, yet the
    // caller gets an error.
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "mailto:a@b.de", nullptr, nullptr, SW_SHOW)),
              SE_ERR_NOASSOC);
    // Three entries: the two successes and the declined mail address. The print, argument, program
    // and missing-file calls left no trace, so they ended before the hook.
    EXPECT_EQ(opened, (std::vector<CString>{FileUrl("Liste.pdf"), "https://example.org", "mailto:a@b.de"}));
}
