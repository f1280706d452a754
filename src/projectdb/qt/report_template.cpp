/*
 * Turns an XML template into bands of parsed texts, and those into the finished texts of a report.
 * TTemplateReader walks the XML and has ParseText split each text into literal pieces and
 * placeholders. TFiller then opens the data sets, moves through their rows and replaces the
 * placeholders by values. The data sets' current rows are shared state: a text takes its fields
 * from wherever the rows stand, so opening and moving must come before filling.
 */
#include "projectdb/qt/report_template.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <set>

namespace zelk {

namespace {

// --- Reading ------------------------------------------------------------------------------

TTemplateText ParseText(const QString& text) {
    // Orders."NAME" gives the data set Orders and the field NAME; a plain word such as Period is a
    // variable. Both patterns are anchored, so they must fit the whole bracket.
    static const QRegularExpression field(QStringLiteral(R"re(^(\w+)\."([^"\]]+)"$)re"));
    static const QRegularExpression variable(QStringLiteral(R"(^\w+$)"));
    TTemplateText parts;
    // Joins neighbouring literals: "a[?]b" arrives in three pieces but becomes one part. Empty
    // pieces add nothing, so an empty text gives no parts, which FillTable relies on to leave out
    // detail lines.
    const auto literal = [&parts](const QString& piece) {
        if (piece.isEmpty())
            return;
        if (!parts.empty() && parts.back().Kind == TTextPart::Literal)
            parts.back().Text += piece;
        else
            parts.push_back({TTextPart::Literal, piece, {}});
    };
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
        // Without a complete pair of brackets the rest is literal, so "a [b" stays as it is.
        if (close < 0) {
            literal(text.mid(at));
            break;
        }
        literal(text.mid(at, open - at));
        const QString inner = text.mid(open + 1, close - open - 1);
        // The page placeholders are tested first, since TOTALPAGES would also match as a variable
        // name.
        if (inner == QLatin1String("PAGE#")) {
            parts.push_back({TTextPart::PageNumber, {}, {}});
        } else if (inner == QLatin1String("TOTALPAGES")) {
            parts.push_back({TTextPart::PageCount, {}, {}});
        } else if (const auto match = field.match(inner); match.hasMatch()) {
            parts.push_back({TTextPart::Field, match.captured(1), match.captured(2)});
        } else if (variable.match(inner).hasMatch()) {
            parts.push_back({TTextPart::Variable, inner, {}});
        } else {
            // Brackets holding something else are ordinary text and keep their brackets, as in
            // "[see note]".
            literal(text.mid(open, close - open + 1));
        }
        at = close + 1;
    }
    return parts;
}

// Reads the template in one forward pass. Text and Table are called with the reader on a start tag
// and leave it on the matching end tag, which lets the caller's loop go on with the next sibling.
// Attributes must be read before the reader moves into the element's content, as they belong to
// the current tag. Every fault ends in Fail, so no partly read template is returned.
class TTemplateReader {
public:
    TTemplateReader(const QByteArray& xml, const QString& name) : FXml(xml), FName(name) {}

    TReportTemplate Read() {
        TReportTemplate report;
        report.Name = FName;
        if (!FXml.readNextStartElement() || FXml.name() != QLatin1String("report"))
            Fail(QStringLiteral("the template is no <report>"));
        report.Title = FXml.attributes().value(QStringLiteral("title")).toString();
        while (FXml.readNextStartElement()) {
            const auto element = FXml.name();
            if (element == QLatin1String("pageheader"))
                report.PageHeader = Text();
            else if (element == QLatin1String("pagefooter"))
                report.PageFooter = Text();
            else if (element == QLatin1String("title"))
                report.Bands.push_back({TTemplateBand::Title, Text(), {}, {}, {}, {}});
            else if (element == QLatin1String("line"))
                report.Bands.push_back({TTemplateBand::Line, Text(), {}, {}, {}, {}});
            else if (element == QLatin1String("table"))
                report.Bands.push_back(Table());
            else
                Unknown();
        }
        // readNextStartElement returns false at the end tag and on broken XML alike, so without
        // this check a truncated file would pass as a shorter report.
        if (FXml.hasError())
            Fail(FXml.errorString());
        return report;
    }

private:
    TTemplateBand Table() {
        TTemplateBand table;
        table.Kind = TTemplateBand::Table;
        table.DataSet = Required(QStringLiteral("dataset"));
        table.Text = ParseText(FXml.attributes().value(QStringLiteral("caption")).toString());
        table.Empty = FXml.attributes().value(QStringLiteral("empty")).toString();
        while (FXml.readNextStartElement()) {
            if (FXml.name() == QLatin1String("column")) {
                TTemplateColumn column;
                column.Title = FXml.attributes().value(QStringLiteral("title")).toString();
                const QString width = FXml.attributes().value(QStringLiteral("width")).toString();
                // A missing width is valid and keeps the default of 1. "2.5" is taken as given,
                // while "abc", "0", "-1" and "1001" are refused.
                bool ok = width.isEmpty();
                if (!ok)
                    column.Width = width.toDouble(&ok);
                if (!ok || column.Width <= 0 || column.Width > 1000)
                    Fail(QStringLiteral("a column width must be a number above 0"));
                column.Text = Text();
                table.Columns.push_back(std::move(column));
            } else if (FXml.name() == QLatin1String("detail")) {
                TTemplateDetail detail;
                detail.DataSet = Required(QStringLiteral("dataset"));
                while (FXml.readNextStartElement()) {
                    if (FXml.name() == QLatin1String("first"))
                        detail.First = Text();
                    else if (FXml.name() == QLatin1String("each"))
                        detail.Each = Text();
                    else
                        Unknown();
                }
                table.Details.push_back(std::move(detail));
            } else {
                Unknown();
            }
        }
        if (table.Columns.empty())
            Fail(QStringLiteral("a table needs a column"));
        return table;
    }

    TTemplateText Text() {
        // An element nested in a text is an error instead of being dropped or merged. The call
        // also consumes the end tag.
        const QString text = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (FXml.hasError())
            Fail(FXml.errorString());
        return ParseText(text);
    }

    QString Required(const QString& attribute) {
        const QString value = FXml.attributes().value(attribute).toString();
        // An attribute that is present but empty counts as missing.
        if (value.isEmpty())
            Fail(QStringLiteral("<%1> needs its %2").arg(FXml.name().toString(), attribute));
        return value;
    }

    [[noreturn]] void Unknown() {
        Fail(QStringLiteral("unknown element <%1>").arg(FXml.name().toString()));
    }

    [[noreturn]] void Fail(const QString& message) {
        // The line is where the reader stands when the fault is noticed: a table without columns
        // is reported at its end tag, not where it begins.
        throw EReportError(Format("Report template %s, line %d: %s", FName.toStdString(),
                                  static_cast<int>(FXml.lineNumber()), message.toStdString()));
    }

    QXmlStreamReader FXml;
    QString FName;
};

// --- Filling ------------------------------------------------------------------------------

// Line breaks of the data (CR LF, LF CR, CR) as "\n".
QString DataText(const std::string& value) {
    // Two different line break characters in a row count as one break, two equal ones as two.
    // "a\r\n\r\nb" becomes "a\n\nb", and "a\n\nb" stays unchanged.
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\r' && c != '\n') {
            text += c;
            continue;
        }
        text += '\n';
        if (i + 1 < value.size() && (value[i + 1] == '\r' || value[i + 1] == '\n') &&
            value[i + 1] != c)
            ++i;
    }
    return FromLatin1(text);
}

// Fills one template from the engine's data sets. The engine is held by reference and must outlive
// the filler; its data sets are opened and moved on the way.
class TFiller {
public:
    explicit TFiller(const TReportEngine& engine) : FEngine(engine) {}

    TReportContent Fill(const TReportTemplate& report) {
        // Must come first: the header, footer, headings and captions may show fields, which need
        // an open data set on a row.
        OpenMainDataSets(report);
        TReportContent content;
        content.Title = report.Title;
        // Header and footer are filled once, before any table moves its rows, so their fields show
        // the same values on every page. Only the page marks are left for the layout to replace.
        content.PageHeader = Text(report.PageHeader);
        content.PageFooter = Text(report.PageFooter);
        for (const TTemplateBand& band : report.Bands) {
            TReportBlock block;
            block.Kind = band.Kind;
            block.Text = Text(band.Text);
            if (band.Kind == TTemplateBand::Table)
                FillTable(band, block);
            content.Blocks.push_back(std::move(block));
        }
        return content;
    }

private:
    TReportDataSet& DataSet(const QString& name) const {
        TReportDataSet* dataSet = FEngine.FindDataSet(ToLatin1(name));
        if (dataSet == nullptr)
            throw EReportError(Format("Unknown report data set %s", ToLatin1(name)));
        return *dataSet;
    }

    // Every main data set the template names, once, on its first row.
    void OpenMainDataSets(const TReportTemplate& report) {
        // A data set named in several places is in the set once and so opens once. The set is
        // ordered by address, so the order of opening does not follow the template.
        std::set<TReportDataSet*> named;
        const auto fields = [&](const TTemplateText& text) {
            for (const TTextPart& part : text)
                if (part.Kind == TTextPart::Field)
                    named.insert(&DataSet(part.Text));
        };
        fields(report.PageHeader);
        fields(report.PageFooter);
        for (const TTemplateBand& band : report.Bands) {
            fields(band.Text);
            if (band.Kind != TTemplateBand::Table)
                continue;
            named.insert(&DataSet(band.DataSet));
            for (const TTemplateColumn& column : band.Columns)
                fields(column.Text);
        }
        // Data sets with a master are left out here; FillTable opens them when their master stands
        // on the row wanted.
        for (TReportDataSet* dataSet : named)
            if (dataSet->Master == nullptr)
                dataSet->Open();
    }

    QString Text(const TTemplateText& text) const {
        QString result;
        for (const TTextPart& part : text) {
            switch (part.Kind) {
            case TTextPart::Literal: result += part.Text; break;
            case TTextPart::Variable: {
                const auto value = FEngine.VariableValue(ToLatin1(part.Text));
                if (!value)
                    throw EReportError(Format("Unknown report variable %s", ToLatin1(part.Text)));
                result += DataText(*value);
                break;
            }
            case TTextPart::Field:
                result += DataText(DataSet(part.Text).FieldByName(ToLatin1(part.FieldName)));
                break;
            // The number of pages is not known before the layout, so single marker characters hold
            // the place.
            case TTextPart::PageNumber: result += PageNumberMark; break;
            case TTextPart::PageCount: result += PageCountMark; break;
            }
        }
        return result;
    }

    void FillTable(const TTemplateBand& band, TReportBlock& block) {
        TReportDataSet& rows = DataSet(band.DataSet);
        block.Empty = band.Empty;
        // Headers, Widths and the Cells of each row share the same column index.
        for (const TTemplateColumn& column : band.Columns) {
            block.Headers.push_back(column.Title);
            block.Widths.push_back(column.Width);
        }
        std::vector<TReportDataSet*> details;
        // Checks every detail before the first row is read. The pointers keep the order of
        // band.Details, so index d below means the same detail in both.
        for (const TTemplateDetail& detail : band.Details) {
            TReportDataSet& dataSet = DataSet(detail.DataSet);
            if (dataSet.Master != &rows)
                throw EReportError(Format("Report data set %s is no detail of %s",
                                          dataSet.Name(), rows.Name()));
            details.push_back(&dataSet);
        }
        // A table may itself show a detail data set. OpenMainDataSets passed it over, so it opens
        // here for its master's current row.
        if (rows.Master != nullptr)
            rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TReportRow row;
            for (const TTemplateColumn& column : band.Columns)
                row.Cells.push_back(Text(column.Text));
            for (std::size_t d = 0; d < details.size(); ++d) {
                TReportDataSet& detail = *details[d];
                // Opened again for each row of the table, since its rows depend on the master's
                // current row.
                detail.Open();
                for (detail.First(); !detail.Eof(); detail.Next()) {
                    // First is filled on the detail's first row and may show its fields. Two
                    // detail rows give First, Each, Each; a detail without rows gives no lines at
                    // all, not even First.
                    if (detail.RecNo() == 0 && !band.Details[d].First.empty())
                        row.Details.push_back(Text(band.Details[d].First));
                    if (!band.Details[d].Each.empty())
                        row.Details.push_back(Text(band.Details[d].Each));
                }
            }
            block.Rows.push_back(std::move(row));
        }
        // Back to the first row, so that later bands and captions naming this data set do not read
        // past its end.
        rows.First();
    }

    const TReportEngine& FEngine;
};

}  // namespace

// Checks the form of the template only; names of data sets, fields and variables are first looked
// up in FillReport.
TReportTemplate ParseReportTemplate(const QByteArray& xml, const QString& name) {
    return TTemplateReader(xml, name).Read();
}

// The content holds its own texts and does not refer to the data sets, which stay open after the
// call.
TReportContent FillReport(const TReportTemplate& report, const TReportEngine& engine) {
    return TFiller(engine).Fill(report);
}

}  // namespace zelk
