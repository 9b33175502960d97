// An employee's address as clipboard text and back, and the reading of foreign address texts.
#include "core/records/AddressText.h"
#include "core/records/Mitarbeiter.h"

#include "tests/core/records/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AddressText : public DataFolderTest
{
};

// The address part of an employee in plain members, so that the cases can be written as brace
// lists. Fill sets only these five and leaves the rest of the record alone.
struct Person
{
    int salutation;
    const char* above;
    const char* name;
    const char* street;
    const char* city;
    void Fill(CMitarbeiter& m) const
    {
        m.m_nSalutation = salutation;
        m.m_strFields[MA_ADDRESS_ABOVE] = above;
        m.m_strFields[MA_NAME] = name;
        m.m_strFields[MA_STREET] = street;
        m.m_strFields[MA_CITY] = city;
    }
};

TEST_F(AddressText, CopiedAddressesReadBackIntoTheSameFields)
{
    // Without a line above the name the salutation takes the first line, as "Herrn". With one, it
    // moves in front of the name, as in "Frau Eva Schmidt".
    struct Case
    {
        const char* what;
        Person person;
        const char* text;
    } cases[] = {
        {"salutation on its own line", {MA_HERR, "", "Müller, Hans", "Hauptstr. 1", "53111 Bonn"},
         "Herrn\r\nHans Müller\r\nHauptstr. 1\r\n53111 Bonn\r\n"},
        {"a line above the name", {MA_FRAU, "Firma Kraus", "Eva Schmidt", "Weg 2", "Köln"},
         "Firma Kraus\r\nFrau Eva Schmidt\r\nWeg 2\r\nKöln\r\n"},
        {"no salutation", {MA_NONE, "", "Kraus GmbH", "Weg 3", "Bonn"}, "Kraus GmbH\r\nWeg 3\r\nBonn\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMitarbeiter employee;
        c.person.Fill(employee);
        const CString text = BuildAddressText(employee);
        EXPECT_EQ(c.text, std::string(text));
        CMitarbeiter back;
        ASSERT_EQ(AddressParse::Read, ParseAddressText(text, back));
        // A text without a salutation says nothing about it, so the record read back has the
        // default MA_HERR. MA_NONE does not survive the round trip.
        EXPECT_EQ(employee.m_nSalutation == MA_NONE ? MA_HERR : employee.m_nSalutation, back.m_nSalutation);
        EXPECT_EQ(employee.GetField(MA_ADDRESS_ABOVE), back.GetField(MA_ADDRESS_ABOVE));
        // The text carries the name as "Hans Müller", so "Müller, Hans" comes back in that order
        // and not as it was stored.
        EXPECT_EQ(employee.GetNameFirstLast(), back.GetField(MA_NAME));
        EXPECT_EQ(employee.GetField(MA_STREET), back.GetField(MA_STREET));
        EXPECT_EQ(employee.GetField(MA_CITY), back.GetField(MA_CITY));
    }
}

TEST_F(AddressText, ContactLinesFillTheirFieldsAndASalutationIsAWholeWord)
{
    CMitarbeiter m;
    // The first three lines give name, street and city by their position, the later ones are told
    // apart by their content. Angle brackets, leading blanks and mixed line ends must not reach
    // the fields.
    ASSERT_EQ(AddressParse::Read,
              ParseAddressText("<Herrmann Maier>\r\n  Lindenweg 5\n12345 Berlin\nTel.: 030 / 12 34\n"
                               "Kontakt: info@maier.de\nHandy. 0171 1\nTelefax: 030 9\nwww.maier.de/start\n"
                               "E-Mail: m@x.de\nX\n",
                               m));
    EXPECT_EQ(MA_HERR, m.m_nSalutation);  // the cleared record's default: "Herrmann" set nothing
    EXPECT_EQ(CString("Herrmann Maier"), m.GetField(MA_NAME));
    EXPECT_EQ(CString("Lindenweg 5"), m.GetField(MA_STREET));
    EXPECT_EQ(CString("12345 Berlin"), m.GetField(MA_CITY));
    // Blanks are taken out of a number, the slash stays: "030 / 12 34" becomes "030/1234".
    EXPECT_EQ(CString("030/1234"), m.GetField(MA_PHONE));
    EXPECT_EQ(CString("01711"), m.GetField(MA_MOBILE));
    EXPECT_EQ(CString("0309"), m.GetField(MA_FAX));
    EXPECT_EQ(CString("www.maier.de/start"), m.GetField(MA_WEB));
    EXPECT_EQ(CString("m@x.de"), m.GetField(MA_EMAIL));  // the later mail line wins

    CMitarbeiter frau;
    // The first line is the salutation. "Frauke" starts with the same four letters but is a longer
    // word, so the name stays whole.
    ASSERT_EQ(AddressParse::Read, ParseAddressText("Frau\nFrauke Berg\n", frau));
    EXPECT_EQ(MA_FRAU, frau.m_nSalutation);
    EXPECT_EQ(CString("Frauke Berg"), frau.GetField(MA_NAME));

    // The line break decides: "Hans" with one is read as an address, while a text without one is
    // reported as OneLine.
    struct Case
    {
        const char* text;
        AddressParse result;
    } cases[] = {{"", AddressParse::Empty}, {"Hans Müller", AddressParse::OneLine}, {"Hans\r\n", AddressParse::Read}};
    for (const Case& c : cases) {
        CMitarbeiter e;
        EXPECT_EQ(c.result, ParseAddressText(c.text, e)) << c.text;
    }
}

TEST(AddressToken, TheWordAroundTheMarker)
{
    EXPECT_EQ(CString("a@b.de"), ExtractAddressToken("Mail: a@b.de bitte", "@"));
    // A colon ends the word just as a blank does.
    EXPECT_EQ(CString("a@b.de"), ExtractAddressToken("Mail:a@b.de", "@"));
    EXPECT_EQ(CString("www.x.de"), ExtractAddressToken("www.x.de", "www."));
    // Without the marker the text comes back as it is.
    EXPECT_EQ(CString("ohne"), ExtractAddressToken("ohne", "@"));
}

}  // namespace
