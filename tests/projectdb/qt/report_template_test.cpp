// The report templates: the built-in ones read, texts with their fields and
// variables, and faulty templates refused with the engine's error.

#include "projectdb/qt/qt_report.h"
#include "projectdb/qt/report_template.h"
#include "projectdb/report_module.h"

#include "shared/qt/qt_test_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace zelk {
namespace {

// Takes report templates through their stages: loaded by name into the engine, parsed from XML
// into bands and text parts, and filled with the engine's data sets. Good input is checked part by
// part, and faulty input has to end in an EReportError. Errors in the XML are looked for in the
// parser's message, while unknown names are tried on an engine that has two data sets.
TEST(ReportTemplate, TheBuiltInTemplatesAreRead) {
    TQtReport engine;
    for (const char* name : {FBReportTemplate, PTReportTemplate, IReportTemplate})
        EXPECT_NO_THROW(engine.LoadFromFile(name)) << name;
    EXPECT_THROW(engine.LoadFromFile("VariablesManuelReport.frf"), EReportError);
    EXPECT_THROW(engine.PrepareReport(), EReportError);
}

TEST(ReportTemplate, TextsAreLiteralsVariablesFieldsAndPageNumbers) {
    const TReportTemplate report =
        ParseReportTemplate(R"(<report title="T"><line>a [Name] b [Set."FIELD"] )"
                            R"([PAGE#]/[TOTALPAGES] [not a field] [open</line></report>)",
                            "t");
    ASSERT_EQ(report.Bands.size(), 1u);
    const TTemplateText& text = report.Bands[0].Text;
    // The nine parts are "a ", Name, " b ", the field, a blank, the page number, "/", the page
    // count and the rest. Brackets that fit no known form stay in that rest as plain text.
    ASSERT_EQ(text.size(), 9u);
    EXPECT_EQ(text[1].Kind, TTextPart::Variable);
    EXPECT_EQ(text[1].Text, "Name");
    EXPECT_EQ(text[3].Kind, TTextPart::Field);
    EXPECT_EQ(text[3].Text, "Set");
    EXPECT_EQ(text[3].FieldName, "FIELD");
    EXPECT_EQ(text[5].Kind, TTextPart::PageNumber);
    EXPECT_EQ(text[7].Kind, TTextPart::PageCount);
    EXPECT_EQ(text[8].Kind, TTextPart::Literal);
    EXPECT_EQ(text[8].Text, " [not a field] [open");
}

TEST(ReportTemplate, FaultyTemplatesAreRefused) {
    const struct {
        const char* Xml;
        const char* Fault;
    } cases[] = {
        {"<page/>", "no <report>"},
        {"<report><chart/></report>", "unknown element <chart>"},
        {R"(<report><table caption="x"><column>a</column></table></report>)", "needs its dataset"},
        {R"(<report><table dataset="D"></table></report>)", "needs a column"},
        {R"(<report><table dataset="D"><column width="0">a</column></table></report>)",
         "width"},
        {R"(<report><table dataset="D"><column width="x">a</column></table></report>)",
         "width"},
        {"<report><line>open", "line 1"},
    };
    for (const auto& c : cases) {
        try {
            ParseReportTemplate(c.Xml, "broken");
            // Reached only when the parser accepts the faulty text. The try block is used because
            // the message has to be examined as well.
            ADD_FAILURE() << c.Xml;
        } catch (const EReportError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Fault), std::string::npos) << e.what();
            // The name given to the parser has to be in the message, so that the user learns which
            // template is at fault.
            EXPECT_NE(std::string(e.what()).find("broken"), std::string::npos) << e.what();
        }
    }
}

TEST(ReportTemplate, NamesTheEngineDoesNotKnowAreErrors) {
    TQtReport engine;
    TReportDataSet master("Master");
    TReportDataSet other("Other");
    engine.AddDataSet(master);
    engine.AddDataSet(other);
    // The names fail in three ways: a variable that was not set, a data set that was not added,
    // and a detail set that the engine knows but that was not linked to Master.
    const char* faulty[] = {
        "<report><line>[Unknown]</line></report>",
        R"(<report><line>[Missing."F"]</line></report>)",
        R"(<report><table dataset="Master"><column>x</column>)"
        R"(<detail dataset="Other"><each>y</each></detail></table></report>)",
    };
    for (const char* xml : faulty)
        EXPECT_THROW(FillReport(ParseReportTemplate(xml, "t"), engine), EReportError) << xml;
}

}  // namespace
}  // namespace zelk
