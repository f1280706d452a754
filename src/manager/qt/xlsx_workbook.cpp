// The .xlsx back end. The container is a zip file (libzip); its parts are
// XML (QXmlStreamReader): the package relations name the workbook part, the
// workbook lists its sheets in order, the workbook's relations name each
// sheet's part, the shared strings and the styles. A worksheet is read when
// one of its cells is asked for, and only its cells in rows 1 .. 1000 and
// columns A .. M are kept; the shared strings are then read for those cells
// alone. A number cell whose style's number format shows a date or a time
// gives the text the .xls reader gives such a cell (workbook_reader.h).

#include "manager/qt/workbook_files.h"

#include "shared/format.h"
#include "shared/qt/latin1_text.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <charconv>
#include <map>
#include <optional>
#include <vector>

namespace zelk {

namespace {

struct TZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// One relation of a relations part.
struct TRelation {
    QString Type;
    std::string Target;
};

// The kind of a relation is the last segment of its type.
bool IsOfKind(const TRelation& relation, const char* kind) {
    return relation.Type.endsWith(QLatin1Char('/') + QLatin1String(kind));
}

// The folder of a part, with its "/" ("xl/" of "xl/workbook.xml").
std::string FolderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The part a relation's target names, seen from the folder of the part
// that holds the relation: "/" begins at the package's root, "." and ".."
// are resolved.
std::string ResolvePart(const std::string& folder, const std::string& target) {
    const std::string path = !target.empty() && target[0] == '/' ? target.substr(1)
                                                                 : folder + target;
    std::vector<std::string> segments;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(at, end - at);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string part;
    for (const std::string& segment : segments)
        part += (part.empty() ? "" : "/") + segment;
    return part;
}

// A decimal number of at most nine digits; none for anything else.
std::optional<int> SmallNumber(QStringView text) {
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Row and column of a cell reference ("B12"); none when it is no reference
// or lies beyond any sheet's last column (XFD) or a nine-digit row.
std::optional<std::pair<int, int>> CellReference(QStringView reference) {
    qsizetype letters = 0;
    int column = 0;
    while (letters < reference.size() && letters < 4) {
        const QChar c = reference[letters].toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    const std::optional<int> row = SmallNumber(reference.mid(letters));
    if (letters == 0 || letters > 3 || !row)
        return std::nullopt;
    return std::make_pair(*row, column);
}

// The text of a number cell: its shortest form when it is a number, or its
// date or time when its format shows one.
std::string NumberText(const QString& value, TDateCellKind kind, bool date1904) {
    const std::string text = ToLatin1(value.trimmed());
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return ToLatin1(value);
    if (const auto date = DateCellText(number, kind, date1904))
        return *date;
    return NumberCellText(number);
}

// A workbook's flag of the date system that begins in 1904.
bool IsTrue(QStringView flag) { return flag == u"1" || flag == u"true"; }

class TXlsxWorkbook final : public TWorkbookReader {
public:
    TXlsxWorkbook(const std::string& fileName, std::uint64_t partLimit)
        : FFileName(fileName), FPartLimit(partLimit), FCells(CellCount) {
        int error = 0;
        FZip.reset(zip_open(fileName.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!FZip) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            const std::string text = zip_error_strerror(&reason);
            zip_error_fini(&reason);
            Damaged("zip container: " + text);
        }
        std::string workbook = "xl/workbook.xml";
        if (const auto package = ReadPartIfAny("_rels/.rels"))
            for (const auto& [id, relation] : Relations(*package, "_rels/.rels", ""))
                if (IsOfKind(relation, "officeDocument"))
                    workbook = relation.Target;
        const auto workbookXml = ReadPartIfAny(workbook);
        if (!workbookXml)
            throw EWorkbookError(Format(NoWorkbookText, FFileName));
        const std::string folder = FolderOf(workbook);
        const std::string relationsPart =
            folder + "_rels/" + workbook.substr(folder.size()) + ".rels";
        const auto relationsXml = ReadPartIfAny(relationsPart);
        if (!relationsXml)
            Damaged(relationsPart + " is missing");
        const auto relations = Relations(*relationsXml, relationsPart, folder);
        for (const auto& [id, relation] : relations) {
            if (IsOfKind(relation, "sharedStrings"))
                FSharedStrings = relation.Target;
            else if (IsOfKind(relation, "styles"))
                ReadStyles(relation.Target);
        }
        ReadXml(*workbookXml, workbook, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"workbookPr")
                FDate1904 = IsTrue(xml.attributes().value(QLatin1String("date1904")));
            return xml.name() != u"sheets";
        });
        for (const QString& id : SheetRelations(*workbookXml, workbook)) {
            const auto relation = relations.find(id);
            if (relation != relations.end() && IsOfKind(relation->second, "worksheet"))
                FSheets.push_back(relation->second.Target);
        }
    }

    int SheetCount() const override { return static_cast<int>(FSheets.size()); }

    std::string CellText(int sheet, int row, int column) override {
        if (!FZip || sheet < 1 || sheet > SheetCount() || !InWorkbookRange(row, column))
            return {};
        if (sheet != FLoadedSheet)
            LoadSheet(sheet);
        return FCells[Place(row, column)];
    }

    void Close() override {
        FZip.reset();
        FLoadedSheet = 0;
    }

private:
    static constexpr std::size_t CellCount =
        static_cast<std::size_t>(WorkbookMaxRow) * WorkbookMaxColumn;
    static std::size_t Place(int row, int column) {
        return static_cast<std::size_t>(row - 1) * WorkbookMaxColumn +
               static_cast<std::size_t>(column - 1);
    }

    [[noreturn]] void Damaged(const std::string& what) const {
        throw EWorkbookError(Format(DamagedWorkbookText, FFileName, what));
    }

    // The part unpacked; none when the container has no such part. A part
    // larger than the limit is refused, whatever its header says.
    std::optional<QByteArray> ReadPartIfAny(const std::string& part) const {
        const zip_int64_t index = zip_name_locate(FZip.get(), part.c_str(), ZIP_FL_NOCASE);
        if (index < 0)
            return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            Damaged(part);
        if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > FPartLimit)
            throw EWorkbookError(Format(WorkbookTooLargeText, FFileName, part));
        const std::unique_ptr<zip_file_t, TZipFileClose> file(
            zip_fopen_index(FZip.get(), static_cast<zip_uint64_t>(index), 0));
        if (!file)
            Damaged(part + ": " + zip_strerror(FZip.get()));
        QByteArray bytes;
        constexpr qsizetype Chunk = 64 * 1024;
        for (;;) {
            const qsizetype size = bytes.size();
            bytes.resize(size + Chunk);
            const zip_int64_t read = zip_fread(file.get(), bytes.data() + size, Chunk);
            if (read < 0)
                Damaged(part + ": " + zip_file_strerror(file.get()));
            bytes.resize(size + static_cast<qsizetype>(read));
            if (static_cast<std::uint64_t>(bytes.size()) > FPartLimit)
                throw EWorkbookError(Format(WorkbookTooLargeText, FFileName, part));
            if (read == 0)
                return bytes;
        }
    }
    QByteArray ReadPart(const std::string& part) const {
        auto bytes = ReadPartIfAny(part);
        if (!bytes)
            Damaged(part + " is missing");
        return std::move(*bytes);
    }

    // Reads the XML of a part, handing each element's start to the
    // visitor; a malformed part, or one with a document type declaration,
    // is damaged. The visitor gives false to stop reading.
    template <typename TVisitor>
    void ReadXml(const QByteArray& bytes, const std::string& part, TVisitor&& visit) const {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                Damaged(part + ": a document type declaration");
            if (token == QXmlStreamReader::StartElement && !visit(xml))
                return;
        }
        if (xml.hasError())
            Damaged(Format("%s, line %d: %s", part, static_cast<int>(xml.lineNumber()),
                           ToLatin1(xml.errorString())));
    }
    // The same for an element the visitor reads to its end: a failure of
    // its reading is damage too.
    void CheckXml(const QXmlStreamReader& xml, const std::string& part) const {
        if (xml.hasError())
            Damaged(Format("%s, line %d: %s", part, static_cast<int>(xml.lineNumber()),
                           ToLatin1(xml.errorString())));
    }

    // The relations of a relations part by their identifiers, targets
    // resolved from the folder of the part they belong to.
    std::map<QString, TRelation> Relations(const QByteArray& bytes, const std::string& part,
                                           const std::string& folder) const {
        std::map<QString, TRelation> relations;
        ReadXml(bytes, part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"Relationship") {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (attributes.value(QLatin1String("TargetMode")) != u"External")
                    relations[attributes.value(QLatin1String("Id")).toString()] = {
                        attributes.value(QLatin1String("Type")).toString(),
                        ResolvePart(folder, FileNameOf(attributes.value(QLatin1String("Target"))))};
            }
            return true;
        });
        return relations;
    }
    static std::string FileNameOf(QStringView target) {
        const QByteArray bytes = target.toUtf8();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // The relation identifiers of the workbook's sheets, in their order.
    std::vector<QString> SheetRelations(const QByteArray& bytes, const std::string& part) const {
        std::vector<QString> ids;
        ReadXml(bytes, part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"sheet")
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                        ids.push_back(attribute.value().toString());
            return true;
        });
        return ids;
    }

    // The text of the element the reader stands on: its "t" elements
    // joined, phonetic runs left out. Leaves the reader on its end.
    static QString ElementText(QXmlStreamReader& xml) {
        QString text;
        int phonetic = 0;
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"t" && phonetic == 0) {
                    text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    continue;  // read to its end
                }
                ++depth;
                if (xml.name() == u"rPh")
                    ++phonetic;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
                if (xml.name() == u"rPh")
                    --phonetic;
            }
        }
        return text;
    }

    // The kind of date each cell style's number format shows, by the
    // style's index. A part that is missing shows none.
    void ReadStyles(const std::string& part) {
        const auto bytes = ReadPartIfAny(part);
        if (!bytes)
            return;
        std::map<int, std::string> codes;
        ReadXml(*bytes, part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"numFmt") {
                const QXmlStreamAttributes attributes = xml.attributes();
                if (const auto id = SmallNumber(attributes.value(QLatin1String("numFmtId"))))
                    codes[*id] = ToLatin1(attributes.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"xf") {
                        const auto id = SmallNumber(xml.attributes().value(QLatin1String("numFmtId")));
                        const auto code = id ? codes.find(*id) : codes.end();
                        FStyleKinds.push_back(
                            id ? DateKindOfFormat(*id, code == codes.end() ? "" : code->second)
                               : TDateCellKind::None);
                    }
                    xml.skipCurrentElement();
                }
                CheckXml(xml, part);
            }
            return true;
        });
    }
    TDateCellKind StyleKind(QStringView style) const {
        const auto index = SmallNumber(style);
        return index && static_cast<std::size_t>(*index) < FStyleKinds.size()
                   ? FStyleKinds[static_cast<std::size_t>(*index)]
                   : TDateCellKind::None;
    }

    void LoadSheet(int sheet) {
        FLoadedSheet = 0;
        std::fill(FCells.begin(), FCells.end(), std::string());
        const std::string& part = FSheets[static_cast<std::size_t>(sheet - 1)];
        // The shared strings the kept cells name: index to places.
        std::map<int, std::vector<std::size_t>> shared;
        int row = 0;
        int column = 0;
        ReadXml(ReadPart(part), part, [&](QXmlStreamReader& xml) {
            if (xml.name() == u"row") {
                const auto number = SmallNumber(xml.attributes().value(QLatin1String("r")));
                row = number ? *number : row + 1;
                column = 0;
                // Rows come in ascending order: the rest lies beyond.
                return row <= WorkbookMaxRow;
            }
            if (xml.name() != u"c")
                return true;
            const QXmlStreamAttributes attributes = xml.attributes();
            const QStringView reference = attributes.value(QLatin1String("r"));
            if (reference.isEmpty()) {
                ++column;
            } else if (const auto place = CellReference(reference)) {
                row = place->first;
                column = place->second;
            } else {
                column = 0;  // no place of its own: the cell is not kept
            }
            const QString type = attributes.value(QLatin1String("t")).toString();
            const QString style = attributes.value(QLatin1String("s")).toString();
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v")
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                else if (xml.name() == u"is")
                    inlineText = ElementText(xml);
                else
                    xml.skipCurrentElement();
            }
            CheckXml(xml, part);
            if (!InWorkbookRange(row, column))
                return true;
            std::string& cell = FCells[Place(row, column)];
            if (type == u"s") {
                if (const auto index = SmallNumber(value))
                    shared[*index].push_back(Place(row, column));
            } else if (type == u"inlineStr") {
                cell = ToLatin1(inlineText);
            } else if (type == u"b") {
                cell = value == u"1" ? "TRUE" : value == u"0" ? "FALSE" : ToLatin1(value);
            } else if (type.isEmpty() || type == u"n") {
                cell = NumberText(value, StyleKind(style), FDate1904);
            } else {
                cell = ToLatin1(value);  // str, e, d: the text as stored
            }
            return true;
        });
        if (!shared.empty())
            ReadSharedStrings(shared);
        FLoadedSheet = sheet;
    }

    // Fills the places from the shared strings of their indexes.
    void ReadSharedStrings(const std::map<int, std::vector<std::size_t>>& shared) {
        if (FSharedStrings.empty())
            Damaged("the shared strings are missing");
        int index = -1;
        const int last = shared.rbegin()->first;
        ReadXml(ReadPart(FSharedStrings), FSharedStrings, [&](QXmlStreamReader& xml) {
            if (xml.name() != u"si")
                return true;
            ++index;
            const auto places = shared.find(index);
            if (places == shared.end()) {
                xml.skipCurrentElement();
            } else {
                const std::string text = ToLatin1(ElementText(xml));
                for (const std::size_t place : places->second)
                    FCells[place] = text;
            }
            CheckXml(xml, FSharedStrings);
            return index < last;
        });
    }

    std::string FFileName;
    std::uint64_t FPartLimit;
    std::unique_ptr<zip_t, TZipClose> FZip;
    std::vector<std::string> FSheets;
    std::string FSharedStrings;
    std::vector<TDateCellKind> FStyleKinds;
    bool FDate1904 = false;
    int FLoadedSheet = 0;
    std::vector<std::string> FCells;
};

}  // namespace

std::unique_ptr<TWorkbookReader> OpenXlsxWorkbook(const std::string& fileName,
                                                  std::uint64_t partLimit) {
    return std::make_unique<TXlsxWorkbook>(fileName, partLimit);
}

}  // namespace zelk
