/*
 * Checks the text helpers that turn Structured Text names, types, initial values, comments and
 * dates into PLCopen XML fragments. Nearly all checks compare a returned string with its exact
 * expected form, so a changed blank or attribute order fails. One test also writes a file and has
 * xmllint parse it, which shows that a real reader recovers the original value. The tests share no
 * state and can run in any order.
 */
#include "translator/targets/st/plcopen_xml_text.h"

#include "projectdb/temp_folder.h"
#include "translator/targets/st/xml_check.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zelk {
namespace {

TEST(PlcopenXmlText, EscapesEveryMarkupCharacter) {
    EXPECT_EQ(XmlEscape("IF a < b AND c > d & \"x\" 'y'"),
              "IF a &lt; b AND c &gt; d &amp; &quot;x&quot; &apos;y&apos;");
    // The literal is split because a hex escape takes every hex digit after it, so the e would
    // join \xdf.
    EXPECT_EQ(XmlEscape("Gr\xfc\xdf" "e"), "Gr\xfc\xdf" "e");  // ISO-8859-1 bytes stay
    // The length is given because the text holds a NUL, which would otherwise end it after c. Each
    // control character other than tab, CR and LF becomes one blank, so 11 bytes stay 11.
    EXPECT_EQ(XmlEscape(std::string("a\x01\x0c\x1f\tb\r\nc\0d", 11)), "a   \tb\r\nc d");
}

// A reader turns a tab or a line break that stands in an attribute value as
// it is into a blank: written as references they read back as they were.
TEST(PlcopenXmlText, AttributeValuesReadBackWholeWithTabsAndLineBreaks) {
    EXPECT_EQ(XmlAttribute("a\tb\r\nc \"&\""), "a&#9;b&#13;&#10;c &quot;&amp;&quot;");
    // Skipping only here keeps the exact comparison above active on machines without xmllint.
    if (!test::XmllintInstalled()) GTEST_SKIP() << "xmllint is not installed";
    const std::string value = "Pump\tON\r\nline 2\n<3> & 'four' \"five\" \xfc";
    test::TTempFolder folder;
    const std::string file = folder.File("attribute.xml");
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // xmllint opens it. Binary mode keeps the bytes as written.
    std::ofstream(file, std::ios::binary)
        << kXmlDeclaration << "\n<a v=\"" << XmlAttribute(value) << "\"/>\n";
    // xmllint answers in UTF-8.
    EXPECT_EQ(test::XPath(file, "string(/a/@v)"),
              "Pump\tON\r\nline 2\n<3> & 'four' \"five\" \xc3\xbc");
}

TEST(PlcopenXmlText, TypesBecomeTypeElements) {
    const struct {
        const char* Type;
        // True forces a derived element even when the name is elementary, as in the second INT
        // row.
        bool Derived;
        const char* Element;
    } cases[] = {
        {"INT", false, "<INT/>"},
        {" bool ", false, "<BOOL/>"},
        {"DATE_AND_TIME", false, "<DT/>"},
        {"TIME_OF_DAY", false, "<TOD/>"},
        {"STRING", false, "<string/>"},
        {"STRING[20]", false, "<string length=\"20\"/>"},
        {"STRING(80)", false, "<string length=\"80\"/>"},
        {"WSTRING[4]", false, "<wstring length=\"4\"/>"},
        {"ARRAY[0..9] OF INT", false,
         "<array><dimension lower=\"0\" upper=\"9\"/><baseType><INT/></baseType></array>"},
        {"ARRAY [1..2, -3..3] OF STRING[8]", false,
         "<array><dimension lower=\"1\" upper=\"2\"/><dimension lower=\"-3\" upper=\"3\"/>"
         "<baseType><string length=\"8\"/></baseType></array>"},
        {"ARRAY[0..1] OF ARRAY[0..2] OF Motor", false,
         "<array><dimension lower=\"0\" upper=\"1\"/><baseType><array><dimension lower=\"0\" "
         "upper=\"2\"/><baseType><derived name=\"Motor\"/></baseType></array></baseType></array>"},
        {"TONLPRES_ARRAY", false, "<derived name=\"TONLPRES_ARRAY\"/>"},
        {"INT", true, "<derived name=\"INT\"/>"},
        {"ARRAY[0..x] OF INT", false, "<derived name=\"ARRAY[0..x] OF INT\"/>"},
        {"STRING[2<3]", false, "<derived name=\"STRING[2&lt;3]\"/>"},
        {"", false, "<derived name=\"\"/>"},
    };
    // Text that does not parse as a type, such as a bound of x, falls back to a derived element
    // with the whole text escaped as its name.
    for (const auto& c : cases)
        EXPECT_EQ(XmlTypeElement(c.Type, c.Derived), c.Element) << c.Type;
    EXPECT_TRUE(XmlIsElementaryType("STRING[20]"));
    EXPECT_FALSE(XmlIsElementaryType("TON"));
}

TEST(PlcopenXmlText, InitialValuesKeepTheCaseOfStrings) {
    EXPECT_EQ(XmlInitialValue("true", "BOOL"), "TRUE");
    EXPECT_EQ(XmlInitialValue("t#5s", "TIME"), "T#5S");
    EXPECT_EQ(XmlInitialValue("'Pump <A>'", "STRING[20]"), "&apos;Pump &lt;A&gt;&apos;");
    EXPECT_EQ(XmlInitialValue("Mixed", "string"), "Mixed");
    EXPECT_EQ(XmlInitialValue("5", "INT"), "5");
    EXPECT_EQ(XmlInitialValue("INT#5", "INT"), "5");
    EXPECT_EQ(XmlInitialValue("int#-5", "int"), "-5");
    // The prefix is dropped only when it equals the declared type, ignoring case.
    EXPECT_EQ(XmlInitialValue("INT#5", "DINT"), "INT#5");  // another type's literal stays
    EXPECT_EQ(XmlInitialValue("T#5s", "TIME"), "T#5S");
}

TEST(PlcopenXmlText, DocumentationIsEscapedAndEmptyGivesNothing) {
    EXPECT_EQ(XmlDocumentation(""), "");
    EXPECT_EQ(XmlDocumentation("a<b & c"),
              "<documentation><html xmlns=\"http://www.w3.org/1999/xhtml\"><p "
              "xmlns=\"http://www.w3.org/1999/xhtml\" xml:space=\"preserve\">a&lt;b &amp; "
              "c<br/></p></html></documentation>");
    const std::string lines = XmlDocumentation("x", true);
    // 17 is CR LF plus the 15 characters of the opening tag; the closing tag has 16, hence 18
    // below.
    EXPECT_EQ(lines.substr(0, 17), "\r\n<documentation>");
    EXPECT_EQ(lines.substr(lines.size() - 18), "</documentation>\r\n");
}

TEST(PlcopenXmlText, DateIsIso8601) {
    EXPECT_EQ(XmlDateTime(TLocalDateTime{2026, 12, 6, 7, 5, 9}), "2026-12-06T07:05:09");
    // The current time varies, so only the length is checked: 10 for the date, 1 for the T, 8 for
    // the time.
    EXPECT_EQ(XmlDateTime().size(), 19u);
}

TEST(PlcopenXmlText, LineBreaksBecomeBrAfterEscaping) {
    // CR LF, LF and LF CR each count as one break. Escaping comes first, or the brackets of the
    // inserted br would be escaped too.
    EXPECT_EQ(XmlLineBreaks("a < b\r\nc\nd\n\re"), "a &lt; b<br/>c<br/>d<br/>e");
    EXPECT_EQ(XmlLineBreaks("x\n\ny"), "x<br/><br/>y");
}

}  // namespace
}  // namespace zelk
