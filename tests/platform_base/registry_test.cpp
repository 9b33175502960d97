/*
 * Exercises a profile store kept in an ini text file, and the Reg* calls that present the same
 * data as a registry tree. Tests write through one side and look from another: profile calls read
 * back by profile calls, by RegQueryValueEx, or as raw bytes from disk. The fixture's base
 * supplies a temporary folder and an environment override, and the store's path resolves inside
 * that folder.
 */
#include "platform/base/Registry.h"
#include "platform/base/WinError.h"

#include "tests/platform_base/ProgramStoreTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class RegistryTest : public ProgramStoreTest
{
protected:
    // Bypasses the store's own parsing, so a writer and reader that share one mistake still get
    // caught. The path holds only while XDG_CONFIG_HOME and the registry key are as the fixture
    // left them.
    std::string StoreText() const { return m_tmp.ReadFile("config/Tessavolmark/Velmorant.ini"); }
};

TEST_F(RegistryTest, TheStoreLivesUnderTheUsersConfigFolder)
{
    CRegistryStore& store = AfxGetProfileStore();
    EXPECT_EQ(m_tmp.Path("config/Tessavolmark/Velmorant.ini"), store.GetFileName());
    // The same store object must answer with a new path after each change, so the name cannot be
    // cached when the store is first fetched.
    m_env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(m_tmp.Path(".config/Tessavolmark/Velmorant.ini"), store.GetFileName());
    m_env.Set("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(m_tmp.Path(".config/Tessavolmark/Velmorant.ini"), store.GetFileName());
    EXPECT_STREQ("Velmorant", AfxGetAppName());
}

TEST_F(RegistryTest, ProfileValuesRoundTrip)
{
    CRegistryStore& store = AfxGetProfileStore();
    EXPECT_EQ("none", store.GetProfileString("Velmorant", "Daten", "none"));
    EXPECT_EQ(7u, store.GetProfileInt("Velmorant", "Language", 7));

    // Each text is one a naive ini line would spoil: outer blanks get trimmed, quotes stripped,
    // "dword:" taken for a number, an empty value taken for a missing one, or the text split at a
    // second "=".
    struct Case
    {
        const char* value;
    } texts[] = {{"/home/firma/zeiten/"},
                 {"  blanks at both ends  "},
                 {"\"quoted\""},
                 {"'single'"},
                 {"dword:00000001"},
                 {""},
                 {"a=b;c"}};
    for (const Case& c : texts) {
        ASSERT_TRUE(store.WriteProfileString("Velmorant", "Text", c.value));
        EXPECT_EQ(c.value, store.GetProfileString("Velmorant", "Text", "x")) << c.value;
        // The default 9 matters for "dword:00000001": if the stored text were mistaken for a
        // number, this would give 1.
        EXPECT_EQ(9u, store.GetProfileInt("Velmorant", "Text", 9)) << "a text is not a number";
    }
    ASSERT_TRUE(store.WriteProfileInt("Velmorant", "Language", 2));
    // A negative int comes back as UINT, so -1 reads as 4294967295 and the expectation needs the
    // cast. Value names match without regard to case, as LANGUAGE shows.
    ASSERT_TRUE(store.WriteProfileInt("Velmorant", "DateFormat", -1));
    EXPECT_EQ(2u, store.GetProfileInt("Velmorant", "LANGUAGE", 0));
    EXPECT_EQ(static_cast<UINT>(-1), store.GetProfileInt("Velmorant", "DateFormat", 0));
    EXPECT_EQ("dflt", store.GetProfileString("Velmorant", "Language", "dflt")) << "a number is not a text";

    // A line break would end the ini line and turn the rest into a value of its own. CR and LF are
    // dropped on writing, so "Injected=1" stays part of Text.
    ASSERT_TRUE(store.WriteProfileString("Velmorant", "Text", "line\r\nInjected=1"));
    EXPECT_EQ("lineInjected=1", store.GetProfileString("Velmorant", "Text"));
    EXPECT_EQ("", store.GetProfileString("Velmorant", "Injected"));

    // Null deletes the value, so the default comes back; the empty text in the table above is
    // stored and reads back as empty.
    ASSERT_TRUE(store.WriteProfileString("Velmorant", "Text", nullptr));
    EXPECT_EQ("gone", store.GetProfileString("Velmorant", "Text", "gone"));
    // The last Velmorant is the section passed by the caller; the one before it belongs to the
    // program's own prefix.
    EXPECT_NE(std::string::npos, StoreText().find("[Software\\Tessavolmark\\Velmorant\\Velmorant]\r\n"));
    EXPECT_NE(std::string::npos, StoreText().find("Language=dword:00000002\r\n"));

    // A number written by hand as text still reads as a number.
    m_tmp.WriteFile("config/Tessavolmark/Velmorant.ini",
                    "[Software\\Tessavolmark\\Velmorant\\Velmorant]\nLanguage=3\nDaten=/srv/zeit\n");
    // Language was 2 before the file was replaced behind the store's back, so 3 proves the store
    // picks up outside changes. Lines ending in a bare LF are accepted too.
    EXPECT_EQ(3u, store.GetProfileInt("Velmorant", "Language", 0));
    EXPECT_EQ("/srv/zeit", store.GetProfileString("Velmorant", "Daten"));
}

TEST_F(RegistryTest, WithoutARegistryKeyTheSectionsAreNamedAsGiven)
{
    CRegistryStore& store = AfxGetProfileStore();
    // An empty key drops the vendor folder from the path as well as the prefix from the section,
    // which is why StoreText() cannot be used here.
    store.SetRegistryKey("");
    ASSERT_TRUE(store.WriteProfileString("Settings", "k", "v"));
    EXPECT_EQ("[Settings]\r\nk=v\r\n", m_tmp.ReadFile("config/Velmorant.ini"));
}

TEST_F(RegistryTest, RegCallsSeeTheProfileValues)
{
    AfxGetProfileStore().WriteProfileString("Velmorant", "Daten", "/srv/zeit/");
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "software\\TESSAVOLMARK\\Velmorant\\velmorant",
                                          0, KEY_READ, &key));
    char buf[64];
    DWORD size = sizeof buf, type = 0;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "daten", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(REG_SZ, type);
    // Ten characters plus the terminating zero.
    EXPECT_EQ(11u, size) << "the zero counts";
    EXPECT_STREQ("/srv/zeit/", buf);
    // size is capacity going in and byte count coming out, so it must be set again before each
    // read. With 4 offered for 11 bytes, the call fails but reports the size needed.
    size = 4;
    EXPECT_EQ(ERROR_MORE_DATA,
              RegQueryValueEx(key, "Daten", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(11u, size);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));

    // Parents of a stored key exist; other keys do not.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tessavolmark", 0, KEY_READ, &key));
    HKEY inner = nullptr;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyEx(key, "Velmorant", 0, KEY_READ, &inner));
    RegCloseKey(inner);
    RegCloseKey(key);
    // "Software\\Tessa" is a mere string prefix of a stored key; a parent matches only at a whole
    // path component.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Tessa", 0, KEY_READ, &key));
}

TEST_F(RegistryTest, CreateSetDeleteUnderTheCurrentUser)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Other\\Tool", 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition));
    EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
    DWORD n = 0x1234;
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), sizeof n));
    const char text[] = "Wert";
    // A null name addresses the key's default value, read back below with an empty name. sizeof
    // counts the zero, so buf ends up terminated.
    EXPECT_EQ(ERROR_SUCCESS,
              RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text));
    // A zero, a byte above 127 and a line feed: none would survive being stored as plain text.
    const BYTE bytes[] = {0, 0xAB, 10};
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Bin", 0, REG_BINARY, bytes, sizeof bytes));

    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(REG_DWORD, type);
    EXPECT_EQ(0x1234u, value);
    char buf[16];
    size = sizeof buf;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_STREQ("Wert", buf);
    size = sizeof buf;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryValueEx(key, "Bin", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
    EXPECT_EQ(REG_BINARY, type);
    // The explicit length is needed because the data starts with a zero, where a C string would
    // end.
    EXPECT_EQ(std::string("\0\xAB\n", 3), std::string(buf, size));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "Bin"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(key, "Bin"));
    RegCloseKey(key);

    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Other\\Tool", 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, &key, &disposition));
    EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);
    HKEY other = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &other));
    // Other was never created by itself; it exists as the parent of Tool.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(other, "Other")) << "it has a sub-key";
    // Remaining values do not block deletion: Count and the default value are still in Tool.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(other, "Other\\Tool"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(other, "Other\\Tool"));
    RegCloseKey(other);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Other\\Tool", 0, KEY_READ, &key));
}

TEST_F(RegistryTest, LocalMachineReadsEmptyAndRefusesWrites)
{
    // Stores the same path under the current user, so the miss below shows the two roots are kept
    // apart.
    AfxGetProfileStore().WriteProfileString("Velmorant", "Daten", "/x");
    HKEY key = nullptr;
    EXPECT_EQ(
        ERROR_FILE_NOT_FOUND,
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Tessavolmark\\Velmorant\\Velmorant", 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", 0, nullptr, 0,
                                                  KEY_ALL_ACCESS, nullptr, &key, nullptr));
    DWORD size = 0;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegQueryValueEx(HKEY_LOCAL_MACHINE, "Daten", nullptr, nullptr, nullptr, &size));
    const char text[] = "x";
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueEx(HKEY_LOCAL_MACHINE, "v", 0, REG_SZ,
                                                 reinterpret_cast<const BYTE*>(text), sizeof text));
}

}  // namespace
