#pragma once
// The report templates of this system's report engine, and what a report
// shows once a template is filled from its data sets and variables.
//
// A template is an XML file:
//   <report title="...">                      the report, its document title
//     <pageheader>text</pageheader>           on top of every page
//     <pagefooter>text</pagefooter>           at the foot of every page
//     <title>text</title>                     a heading
//     <line>text</line>                       a line of text
//     <table dataset="Name" caption="..." empty="...">
//       <column title="..." width="n">text</column>     n: share of the width
//       <detail dataset="Name">                the detail's rows under each row
//         <first>text</first>                  before its first row
//         <each>text</each>                    for each of its rows
//       </detail>
//     </table>
//   </report>
// In a text, [Variable] stands for a report variable, [DataSet."FIELD"] for
// a field of the data set's current row, [PAGE#] and [TOTALPAGES] (headers
// and footers) for the page number and the number of pages. A table shows
// one row per row of its data set; its details must follow that data set.

#include "projectdb/report_engine.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zelk {

// A text of a template: literal pieces and what stands in brackets.
struct TTextPart {
    enum TKind { Literal, Variable, Field, PageNumber, PageCount } Kind = Literal;
    // The literal text, the variable's or the data set's name.
    QString Text;
    QString FieldName;
};
using TTemplateText = std::vector<TTextPart>;

struct TTemplateColumn {
    QString Title;
    double Width = 1;
    TTemplateText Text;
};

struct TTemplateDetail {
    QString DataSet;
    TTemplateText First;
    TTemplateText Each;
};

struct TTemplateBand {
    enum TKind { Title, Line, Table } Kind = Line;
    // The text of a title or a line; the caption of a table.
    TTemplateText Text;
    QString DataSet;
    QString Empty;
    std::vector<TTemplateColumn> Columns;
    std::vector<TTemplateDetail> Details;
};

struct TReportTemplate {
    QString Name;
    QString Title;
    TTemplateText PageHeader;
    TTemplateText PageFooter;
    std::vector<TTemplateBand> Bands;
};

// Reads a template; EReportError naming the template and the line of a
// fault.
TReportTemplate ParseReportTemplate(const QByteArray& xml, const QString& name);

// A report filled in: its texts in the order of the template. Line breaks
// in the data are "\n".
struct TReportRow {
    std::vector<QString> Cells;
    std::vector<QString> Details;
};

struct TReportBlock {
    TTemplateBand::TKind Kind = TTemplateBand::Line;
    QString Text;
    QString Empty;
    std::vector<QString> Headers;
    std::vector<double> Widths;
    std::vector<TReportRow> Rows;
};

struct TReportContent {
    QString Title;
    // With the page placeholders PageNumberMark and PageCountMark.
    QString PageHeader;
    QString PageFooter;
    std::vector<TReportBlock> Blocks;
};

// What [PAGE#] and [TOTALPAGES] become until the pages are counted.
inline constexpr QChar PageNumberMark{0xE000};
inline constexpr QChar PageCountMark{0xE001};

// Fills the template from the engine's data sets and variables: every data
// set a table shows opens once for the report, every detail once per row of
// its master. EReportError for a name the engine does not know; the data
// sets' own errors reach the caller.
TReportContent FillReport(const TReportTemplate& report, const TReportEngine& engine);

}  // namespace zelk
