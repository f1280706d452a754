#include "projectdb/sqlscript/sql_script_parser.h"

#include "shared/format.h"

#include <array>
#include <cstddef>
#include <utility>

namespace zelk {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsQuote(char c) { return c == '\'' || c == '"'; }

bool IsIdentifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '$';
}

// The closing delimiter of an alternatively quoted literal (q'<open>...
// <close>'): a bracket closes with its partner, any other character with
// itself. None when the character cannot open one.
char AlternativeClose(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    case ' ': case '\t': case '\r': case '\n': case '\'': case '\0': return 0;
    default: return open;
    }
}

bool At(const std::string& text, std::size_t at, std::string_view part) {
    return text.compare(at, part.size(), part) == 0;
}

// The text from position at, or nothing when the text is shorter.
std::string From(const std::string& text, std::size_t at) {
    return at < text.size() ? text.substr(at) : std::string();
}

// Splits a script line by line. Between statements it drops blanks and
// comments; inside a statement it keeps everything up to the terminator,
// which counts only outside literals and comments; after the terminator a
// /* */ comment on the same line (and its following lines) still belongs to
// the statement just ended, its "trail". Literals are quoted with ' or ", or
// alternatively as q'<open>...<close>' (q'{it's; here}', q'!a!'), as the
// engine and its isql read them.
class TStatementSplitter {
public:
    TStatementSplitter(TStringList& dest, std::string term)
        : FDest(dest), FTerm(std::move(term)) {}

    void Line(const std::string& line) {
        const bool blank = Trim(line).empty();
        switch (FState) {
        case sIdle:
            if (!FComment) {
                if (blank)
                    return;
                // A lone comment end belongs to the statement before.
                if (Trim(line) == "*/") {
                    if (!FDest.Empty())
                        FDest.SetStrings(FDest.Count() - 1, FDest[FDest.Count() - 1] + "*/");
                    return;
                }
            }
            break;
        case sStatement:
            // Blank lines between the lines of a statement are dropped.
            if (blank && !FComment && FQuote == 0 && FAlternativeClose == 0)
                return;
            FText += "\r\n";
            break;
        case sTrail:
            FTrail += "\r\n";
            break;
        }
        Scan(line);
        if (FState == sTrail && !FComment)
            EndTrail();
    }

    // False when the script ends inside a comment.
    bool End() {
        if (FComment)
            return false;
        if (FState == sStatement)
            Emit();
        if (FState == sTrail)
            EndTrail();
        return true;
    }

private:
    enum TState : std::uint8_t { sIdle, sStatement, sTrail };

    void Scan(const std::string& line) {
        const std::size_t n = line.size();
        std::size_t i = 0;
        while (i < n) {
            if (FComment) {
                const std::size_t close = line.find("*/", i);
                const std::size_t stop = close == std::string::npos ? n : close + 2;
                Keep(line, i, stop);
                FComment = close == std::string::npos;
                i = stop;
            } else if (FAlternativeClose != 0) {
                // Up to the closing delimiter followed by the quote.
                const char end[] = {FAlternativeClose, '\'', 0};
                const std::size_t close = line.find(end, i);
                const std::size_t stop = close == std::string::npos ? n : close + 2;
                Keep(line, i, stop);
                if (close != std::string::npos)
                    FAlternativeClose = 0;
                i = stop;
            } else if (FQuote != 0) {
                // A doubled quote closes the literal and opens it again.
                const std::size_t close = line.find(FQuote, i);
                const std::size_t stop = close == std::string::npos ? n : close + 1;
                Keep(line, i, stop);
                if (close != std::string::npos)
                    FQuote = 0;
                i = stop;
            } else if (At(line, i, "/*")) {
                FComment = true;
                Keep(line, i, i + 2);
                i += 2;
            } else if (At(line, i, "--")) {
                // A line comment: kept inside a statement, dropped elsewhere.
                if (FState == sStatement)
                    Keep(line, i, n);
                i = n;
            } else if (FState != sStatement) {
                if (IsBlank(line[i])) {
                    Keep(line, i, i + 1);
                    ++i;
                    continue;
                }
                // A statement (or a SET TERM command) begins here.
                if (FState == sTrail)
                    EndTrail();
                const std::string rest = Trim(line.substr(i));
                if (UpperCase(rest).starts_with("SET TERM")) {
                    SetTerm(rest);
                    return;
                }
                FState = sStatement;
                FText.clear();
            } else if (!FTerm.empty() && At(line, i, FTerm)) {
                Emit();
                i += FTerm.size();
            } else if ((line[i] == 'q' || line[i] == 'Q') && i + 2 < n && line[i + 1] == '\'' &&
                       AlternativeClose(line[i + 2]) != 0 &&
                       (i == 0 || !IsIdentifierChar(line[i - 1]))) {
                FAlternativeClose = AlternativeClose(line[i + 2]);
                Keep(line, i, i + 3);
                i += 3;
            } else {
                if (IsQuote(line[i]))
                    FQuote = line[i];
                Keep(line, i, i + 1);
                ++i;
            }
        }
    }

    // Keeps the part of the line in the statement or its trail; between
    // statements it is dropped.
    void Keep(const std::string& line, std::size_t from, std::size_t to) {
        if (FState == sStatement)
            FText.append(line, from, to - from);
        else if (FState == sTrail)
            FTrail.append(line, from, to - from);
    }

    // The new terminator is the rest of the line with the current one taken
    // out; a rest that leaves nothing keeps the current terminator.
    void SetTerm(const std::string& line) {
        std::string term = Trim(From(line, 8));
        if (!FTerm.empty()) {
            const std::size_t at = term.find(FTerm);
            if (at != std::string::npos)
                term.erase(at, FTerm.size());
        }
        term = Trim(term);
        if (!term.empty())
            FTerm = term;
    }

    void Emit() {
        const std::string statement = Trim(FText);
        FText.clear();
        FHasTrailOwner = !statement.empty();
        if (FHasTrailOwner)
            FDest.Add(statement);
        FState = sTrail;
        FTrail.clear();
    }

    void EndTrail() {
        if (FHasTrailOwner && !Trim(FTrail).empty()) {
            const int last = FDest.Count() - 1;
            FDest.SetStrings(last, Trim(FDest[last] + FTrail));
        }
        FTrail.clear();
        FState = sIdle;
    }

    TStringList& FDest;
    std::string FTerm;
    TState FState = sIdle;
    bool FComment = false;
    char FQuote = 0;
    char FAlternativeClose = 0;
    std::string FText;
    std::string FTrail;
    bool FHasTrailOwner = false;
};

// Reads a name enclosed in the quote character that begins the text. A
// doubled quote inside stands for one quote; a quote followed by anything
// but the end, a blank or a line break is dropped. Gives the position after
// the closing quote; npos when the name is not closed.
std::size_t ReadQuotedName(const std::string& text, std::string& name) {
    name.clear();
    const char quote = text.front();
    std::size_t at = 1;
    for (;;) {
        const std::size_t close = text.find(quote, at);
        if (close == std::string::npos)
            return std::string::npos;
        name.append(text, at, close - at);
        const std::size_t next = close + 1;
        if (next == text.size() || text[next] == ' ' || text[next] == '\r' || text[next] == '\n')
            return next;
        if (text[next] == quote) {
            name += quote;
            at = next + 1;
        } else {
            at = next;
        }
    }
}

std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

bool ParseSQL(const TStringList& Source, TStringList& Dest, std::string Term) {
    TStatementSplitter splitter(Dest, std::move(Term));
    for (const std::string& line : Source)
        splitter.Line(line);
    return splitter.End();
}

bool ParseOnOff(const std::string& Statement, const std::string& Command) {
    const std::string value = From(UpperCase(Statement), Command.size() + 1);
    if (value.starts_with("ON"))
        return true;
    return !value.starts_with("OFF");
}

int ParseClientDialect(const std::string& Text) {
    const std::string number = Trim(Text);
    try {
        return StrToInt(number);
    } catch (const EConvertError& e) {
        throw EISQLException(ISQLErrorStatement, number, eeInvDialect, e.what());
    }
}

TISQLAction IsISQLCommand(const std::string& Statement, TISQLValue& Value) {
    const std::string statement = Trim(Statement);
    const std::string upper = UpperCase(statement);
    auto begins = [&](std::initializer_list<std::string_view> heads) {
        for (std::string_view head : heads)
            if (upper.starts_with(head))
                return true;
        return false;
    };
    Value = std::monostate{};
    if (begins({"BLOBDUMP", "EDIT", "EXIT", "HELP", "QUIT", "SHOW "}))
        return actUnSup;
    if (begins({"IN ", "INPUT", "OUT ", "OUTPUT"})) {
        // The file name as written, without the quotes around it.
        const std::size_t blank = statement.find_first_of(" \t\r\n");
        Value = blank == std::string::npos ? std::string()
                                           : Unquoted(Trim(statement.substr(blank)));
        return upper.front() == 'I' ? actInput : actOutput;
    }
    static constexpr std::array<std::pair<std::string_view, TISQLAction>, 7> switches{{
        {"SET COUNT", actCount},
        {"SET ECHO", actEcho},
        {"SET LIST", actList},
        {"SET NAMES", actNames},
        {"SET PLAN", actPlan},
        {"SET STATS", actStats},
        {"SET TIME", actTime},
    }};
    for (const auto& [command, action] : switches) {
        if (!upper.starts_with(command))
            continue;
        if (action == actNames)
            Value = Trim(From(upper, 9));
        else
            Value = ParseOnOff(upper, std::string(command));
        return action;
    }
    if (begins({"SET SQL DIALECT"})) {
        Value = ParseClientDialect(From(upper, 16));
        return actDialect;
    }
    if (begins({"SET AUTODDL", "SET AUTO"})) {
        Value = ParseOnOff(upper, Contains(upper, "DDL") ? "SET AUTODDL" : "SET AUTO");
        return actAutoDDL;
    }
    return actUnk;
}

bool ParseDBCreate(const std::string& Statement, std::string& DBName, std::string& Params) {
    const std::string statement = Trim(Statement);
    const std::size_t keyword = UpperCase(statement).starts_with("CREATE DATABASE") ? 16 : 14;
    const std::string text = TrimLeft(From(statement, keyword));
    if (text.empty())
        return false;
    const std::size_t end = ReadQuotedName(text, DBName);
    if (end == std::string::npos)
        return false;
    Params = " " + text.substr(end);
    for (char& c : Params)
        if (c == '"')
            c = '\'';
    return true;
}

bool ParseDBConnect(const std::string& Statement, std::string& DBName, TStringList& Params) {
    Params.Clear();
    const std::string text = TrimLeft(From(Trim(Statement), 8));
    if (text.empty())
        return false;
    std::string rest;
    if (IsQuote(text.front())) {
        const std::size_t end = ReadQuotedName(text, DBName);
        if (end == std::string::npos)
            return false;
        rest = text.substr(end);
    } else {
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        DBName = text.substr(0, end);
        rest = From(text, end);
    }

    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> keywords{{
        {"USER", "USER_NAME="},
        {"USERNAME", "USER_NAME="},
        {"PASS", "PASSWORD="},
        {"PASSWORD", "PASSWORD="},
        {"ROLE", "SQL_ROLE_NAME="},
        {"CACHE", "NUM_BUFFERS="},
    }};
    // A clause the engine does not know keeps its own name, so that the
    // connection refuses it rather than take its value for another.
    const std::vector<std::string> words = Words(rest);
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string keyword = UpperCase(words[i]);
        if (i + 1 == words.size()) {
            Params.Add(keyword);
            break;
        }
        std::string param = keyword + "=";
        for (const auto& [name, dpbName] : keywords)
            if (keyword == name)
                param = dpbName;
        // A role keeps its quotes: a role name in double quotes is case
        // sensitive.
        const bool role = keyword == "ROLE";
        Params.Add(param + (role ? words[i + 1] : Unquoted(words[i + 1])));
    }
    return true;
}

void GetEvent(const std::string& Statement, TSQLEvent& Event, TSQLSubEvent& SubEvent) {
    std::string line = UpperCase(Statement.substr(0, Statement.find_first_of("\r\n")));
    static constexpr std::array<std::pair<std::string_view, TSQLEvent>, 3> verbs{{
        {"CREATE", evntCreate}, {"DROP", evntDrop}, {"ALTER", evntAlter}}};
    Event = evntUnk;
    SubEvent = seUnk;
    for (const auto& [verb, event] : verbs) {
        if (line.starts_with(verb)) {
            Event = event;
            line = From(line, verb.size() + 1);
            break;
        }
    }
    if (Event == evntUnk)
        return;
    static constexpr std::array<std::pair<std::string_view, TSQLSubEvent>, 10> objects{{
        {"VIEW", seView},
        {"TABLE", seTable},
        {"PROCEDURE", seProcedure},
        {"DOMAIN", seDomain},
        {"EXTERNAL", seFunction},
        {"FILTER", seFilter},
        {"EXCEPTION", seException},
        {"ROLE", seRole},
        {"GENERATOR", seGenerator},
        {"TRIGGER", seTrigger},
    }};
    for (const auto& [object, subEvent] : objects)
        if (line.starts_with(object))
            SubEvent = subEvent;
}

}  // namespace zelk
