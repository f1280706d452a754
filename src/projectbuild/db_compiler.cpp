/*
 * Ties the build driver to the project database in both directions: member rows become source
 * entries, variable lists, instance dictionaries and source texts, and generated code and language
 * definitions go back into the same rows. FRead, a cache of one member's texts with its key, links
 * the steps: ReadMsrList fills it, the source getters reuse it while the key is the same, and
 * WriteLanguageDefinitions keeps its definitions current. The start hook sets the lock mode, and
 * both ending hooks empty the cache before they unlock the database. A member row that is not
 * found raises an exception instead of passing on as empty text.
 */
#include "projectbuild/db_compiler.h"

#include "projectdb/db_zelk_data.h"
#include "projectdb/work_query.h"
#include "projectbuild/db_instances.h"
#include "projectbuild/db_msr_list.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "translator/source_list.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <utility>

namespace zelk {

namespace {

// A timestamp as the database gives it ("16-DEC-2026 12:11:01.4550", or
// "2026-12-16 12:11:01.4550") in days since 30 December 1899, the fraction
// the time of day; 0 for none or for a text of another form. Read without
// the locale's month names and decimal sign.
double DayCount(const std::string& text) {
    using namespace std::chrono;
    // The month number is the position in this table plus one, so the names must stay in calendar
    // order.
    static constexpr const char* Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int y = 0, consumed = 0;
    unsigned m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char monthName[4] = {};
    // The %n fills consumed when all six fields before it have matched; after a date alone it
    // stays 0. For "16-DEC-2026 12:11:01.4550" the scan gives 6 and consumed is 20, the index of
    // the decimal point. The width 3 leaves room for the terminator in monthName.
    int read = std::sscanf(text.c_str(), "%u-%3[A-Za-z]-%d %u:%u:%u%n", &d, monthName, &y, &hh, &mm,
                           &ss, &consumed);
    if (read >= 3) {
        for (unsigned i = 0; i < 12; ++i)
            if (SameText(monthName, Months[i])) m = i + 1;
    } else {
        // For "2026-12-16" the first scan stops where it wants letters and gives 1, with 2026
        // already in d. This scan sets the fields again from the start of the text.
        read = std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u%n", &y, &m, &d, &hh, &mm, &ss,
                           &consumed);
    }
    // A month name that is not in the table leaves m at 0, which makes the date invalid, so the
    // result is 0 just as for 31 February.
    const year_month_day date{year{y}, month{m}, day{d}};
    if (read < 3 || !date.ok()) return 0;
    double seconds = 0;
    // A missing, partial or out-of-range time leaves seconds at 0, and the date still counts as
    // its midnight.
    if (read == 6 && hh < 24 && mm < 60 && ss < 60) {
        seconds = hh * 3600.0 + mm * 60.0 + ss;
        if (static_cast<std::size_t>(consumed) < text.size() && text[consumed] == '.') {
            // Each digit weighs a tenth of the one before: ".4550" adds 0.4 + 0.05 + 0.005 = 0.455
            // seconds.
            double unit = 0.1;
            for (std::size_t i = consumed + 1;
                 i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
                 ++i, unit /= 10)
                seconds += (text[i] - '0') * unit;
        }
    }
    // The start day itself is 0, so 1 January 1900 gives 2.
    const double days =
        static_cast<double>((sys_days{date} - sys_days{year{1899} / December / 30}).count());
    return days + seconds / 86400.0;
}

// The brackets must enclose the whole line; a blank after the closing one makes it an ordinary
// line. The length test protects front() and back() on an empty line and the substr in
// WriteValuesToDataBase.
bool IsSectionLine(const std::string& line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The member's row as the reader gives it; a key that names none raises
// Exception.
TMemberRecord MemberRow(std::optional<TMemberRecord> row, std::int32_t ID) {
    if (!row)
        throw Exception(Format("The member (key %d) is not in the project.", ID));
    // The row was taken by value, so its long texts can be moved out instead of copied.
    return std::move(*row);
}

// The lines of a text joined, each followed by CR LF.
std::string Joined(const TStringList& lines, int from, int to) {
    // The range excludes line "to"; when from equals to, the result is an empty string.
    std::string text;
    for (int i = from; i < to; ++i) text += lines[i] + "\r\n";
    return text;
}

}  // namespace

TDBCompiler::TDBCompiler() = default;

TDBCompiler::~TDBCompiler() = default;

TDBZelkData& TDBCompiler::Database() const {
    if (!FDBZelkData) throw EAccessViolation("DataModule not initialized!");
    return *FDBZelkData;
}

// ---------------------------------------------------------------- start, end, break

void TDBCompiler::DoOnStartCompiling() {
    // The lock comes before the base class's start, so whatever that does already runs in compiler
    // mode. Without a database the exception leaves here, before the base class has started.
    Database().SetLockMode(lmCompiler);
    TCompiler::DoOnStartCompiling();
}

void TDBCompiler::DoOnCompilingDone() {
    // Sources can change between two builds, so the next one must not find this build's texts
    // under the same key.
    FRead = {};
    TCompiler::DoOnCompilingDone();
    // Tests the pointer instead of calling Database(), so that ending a build without a database
    // does not raise.
    if (FDBZelkData) FDBZelkData->SetLockMode(lmUnlocked);
}

void TDBCompiler::DoOnCompilingBreak() {
    FRead = {};
    TCompiler::DoOnCompilingBreak();
    if (FDBZelkData) FDBZelkData->SetLockMode(lmUnlocked);
}

// ---------------------------------------------------------------- reading

void TDBCompiler::SetLanguageByResID(std::int32_t ID) {
    const std::optional<TResourceRow> resource = Database().Members().GetResourceQuery(ID);
    if (!resource)
        throw Exception(Format("The resource (key %d) is not in the project.", ID));
    SetLanguage(Str2Language(resource->Language));
}

void TDBCompiler::FillSourceList(TSourceList& List) {
    const std::optional<std::vector<TMemberRecord>> members =
        Database().Members().GetAllMembersForCompilation(ResID());
    // No value means that the read failed; a resource without members gives an empty vector and
    // simply adds nothing.
    if (!members) throw Exception("The members of the resource could not be read.");
    for (const TMemberRecord& member : *members)
        List.Add(std::make_unique<TSourceEntry>(
            member.Name, member.Key, DayCount(member.DateCompilat),
            DayCount(member.DateStructure), DayCount(member.LastVariableAccess), member.Type(),
            member.ParentKey, member.TypeKey, member.Task, &List, member.VerticalPos));
}

std::unique_ptr<TMsrList> TDBCompiler::ReadMsrList(std::int32_t ID, std::int32_t ParentKey,
                                                   const std::string& ParentName,
                                                   bool CaseSensitive) {
    TDBZelkData& database = Database();
    TMemberRecord member = MemberRow(database.Members().GetMemberSourcesByIndex(ID), ID);
    // Graphic and structure are moved out of the row, but the definitions are copied, because the
    // list built below still needs them.
    FRead = {ID, std::move(member.Graphic), std::move(member.Structure),
             member.LanguageDefinitions};
    return std::make_unique<TDBMsrList>(member.Name, ID, ParentKey, ParentName, database,
                                        member.LanguageDefinitions, member.Type(),
                                        member.Description, true, false, CaseSensitive);
}

std::unique_ptr<TInstancesDict> TDBCompiler::ReadInstances(std::int32_t ID) {
    TDBZelkData& database = Database();
    // An entry in the source list already holds the position and saves a row read; other members
    // are looked up in the database.
    const TSourceEntry* entry = SourceList().FindByID(ID);
    const std::int32_t position =
        entry ? entry->VerticalPos
              : MemberRow(database.Members().GetMemberDefinitionsByIndex(ID), ID).VerticalPos;
    return std::make_unique<TDBInstancesDict>(ID, database, position);
}

void TDBCompiler::ReadSources(std::int32_t ID) {
    // After ReadMsrList for the same member the texts are already here, and no second row read is
    // needed.
    if (FRead.Key == ID) return;
    TMemberRecord member = MemberRow(Database().Members().GetMemberSourcesByIndex(ID), ID);
    FRead = {ID, std::move(member.Graphic), std::move(member.Structure),
             std::move(member.LanguageDefinitions)};
}

void TDBCompiler::GetSrcLists(std::int32_t ID, TStringList& Graphic, TStringList& Structure,
                              TStringList& LanguageDefinitions) {
    ReadSources(ID);
    // Each stored text is split into lines and added behind what the caller's list already holds.
    for (const auto& [text, list] : {std::pair{&FRead.Graphic, &Graphic},
                                     std::pair{&FRead.Structure, &Structure},
                                     std::pair{&FRead.Definitions, &LanguageDefinitions}}) {
        TStringList lines;
        lines.SetText(*text);
        list->AddStrings(lines);
    }
}

void TDBCompiler::GetSrcTexts(std::int32_t ID, std::string& Graphic, std::string& Structure,
                              std::string& LanguageDefinitions) {
    ReadSources(ID);
    Graphic = LinesText(FRead.Graphic);
    Structure = LinesText(FRead.Structure);
    LanguageDefinitions = LinesText(FRead.Definitions);
}

void TDBCompiler::GetCodeLists(std::int32_t ID, TStringList& Implementation,
                               TStringList& Declaration, TStringList* Variables) {
    const TMemberRecord member = MemberRow(Database().Members().GetMembersByIndex(ID), ID);

    TStringList declaration;
    declaration.SetText(member.Declaration);
    if (declaration.Empty()) {
        if (Variables) Variables->Clear();
    } else {
        if (Variables) Variables->SetCommaText(declaration[0]);
        declaration.Delete(0);
    }
    // Adds one item even when the declaration is empty.
    Declaration.Add(declaration.Text());
    AddImplementation(member, Implementation);
}

void TDBCompiler::GetCodeTexts(std::int32_t ID, TStringList& Implementation,
                               TStringList& Declaration, std::string& Variables) {
    const TMemberRecord member = MemberRow(Database().Members().GetMembersByIndex(ID), ID);
    std::string declaration;
    SplitStoredDeclaration(member.Declaration, Variables, declaration);
    Declaration.Add(declaration);
    AddImplementation(member, Implementation);
}

void TDBCompiler::AddImplementation(const TMemberRecord& member,
                                    TStringList& Implementation) const {
    const std::string& implementation = member.Implementation;
    if (member.Type() == etResource) {
        const std::string& name = member.Name;
        if (LanguageFacts(Language()).ResourceTextFirst()) {
            // Inserting at 0 puts the resource's text ahead of the member texts collected so far.
            Implementation.Insert(0, implementation);
            return;
        }
        // The text must begin exactly like this, with two blanks before the quotation mark;
        // otherwise it is appended whole at the end.
        if (LanguageFacts(Language()).StepSeven() &&
            implementation.starts_with("DATA_BLOCK  \"" + name)) {
            TStringList lines;
            lines.SetText(implementation);
            int end = 0;
            while (end < lines.Count() && lines[end] != "END_DATA_BLOCK") ++end;
            if (end < lines.Count()) ++end;
            Implementation.Insert(0, Joined(lines, 0, end));
            Implementation.Add(Joined(lines, end, lines.Count()));
            return;
        }
    }
    Implementation.Add(implementation);
}

// ---------------------------------------------------------------- storing

void TDBCompiler::SetCodeLists(std::int32_t ID, TStringList& Implementation,
                               TStringList& Declaration, TStringList& Variables) {
    TDBZelkData& database = Database();
    Declaration.Insert(0, Variables.CommaText());
    // One update of the row: both texts or neither, one new version of it.
    if (!database.MemberTexts().SetCodefiles(ID, Implementation, Declaration))
        throw Exception(Format("The code of the member (key %d) could not be stored.", ID));
}

void TDBCompiler::WriteLanguageDefinitions(std::int32_t ID, const TMsrList& MsrList) {
    if (FRead.Key != ID) {
        TStringList stored;
        Database().MemberTexts().GetLanguagefile(ID, stored);
        FRead = {ID, "", "", stored.Text()};
    }
    // Keeps the cache equal to the row, so a second write for the same member starts from what was
    // stored. If the write raises, the cached definitions stay as they were.
    FRead.Definitions = WriteValuesToDataBase(ID, FRead.Definitions, MsrList);
}

std::string TDBCompiler::WriteValuesToDataBase(std::int32_t ID, const std::string& Definitions,
                                               const TMsrList& MsrList) {
    const std::string section = LanguageShortCut(Globals().ProjectLanguage);
    if (section.empty() || !MsrList.LanguageDefinitions) return Definitions;
    const TMappedIniFile& values = *MsrList.LanguageDefinitions;
    TStringList keys;
    values.ReadSection(section, keys);
    // A list without keys for this language leaves a stored section alone. Keys that all have
    // empty values are another case: they get past this test, and the stored section is then
    // removed.
    if (keys.Empty()) return Definitions;

    // Every line outside the sections of the current language stays.
    TStringList stored, text;
    stored.SetText(Definitions);
    bool inSection = false, anySection = false;
    for (const std::string& line : stored) {
        if (IsSectionLine(line)) {
            // The line that opens a section sets the state for itself too, so the heading is kept
            // or dropped together with its lines. Lines before the first heading count as outside
            // and are kept.
            inSection = SameText(line.substr(1, line.size() - 2), section);
            anySection = anySection || !inSection;
        }
        if (!inSection) text.Add(line);
    }
    // Without another language's section, what was kept can only be lines ahead of the first
    // heading, and these are dropped.
    if (!anySection) text.Clear();

    TStringList lines;
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        const std::string value = values.ReadString(section, key, "");
        if (!value.empty()) lines.Add(key + "=" + value);
    }
    if (!lines.Empty()) {
        text.Add("[" + section + "]");
        text.AddStrings(lines);
        // The blank line belongs to the section just written, so the next run drops it with that
        // section and blank lines do not pile up.
        text.Add("");
    }
    // An unchanged section that already stands at the end gives the same lines again, and the row
    // is not written.
    if (text == stored) return Definitions;
    if (!Database().MemberTexts().SetLanguageFile(ID, text))
        throw Exception(
            Format("The language definitions of the member (key %d) could not be stored.", ID));
    return text.Text();
}

}  // namespace zelk
