/*
 * Holds lines of text with optional sorting and converts them to and from line-ended text, comma
 * text and files. A sorted list depends on its order: Find searches it by halves and Add inserts
 * at the place Find gives, while IndexOf and the name lookups walk the lines and work in either
 * state. The comparisons go through CompareStrings, so case sensitivity is decided in one place.
 * Parsing clears the list first and then feeds AddOwned, so a sorted list is put in order as it is
 * read.
 */
#include "shared/string_list.h"

#include "shared/whole_file.h"

#include "shared/comma_item.h"
#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zelk {

TStringList::TStringList(std::initializer_list<std::string> lines) : FLines(lines) {}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return FLines[static_cast<size_t>(index)];
}

void TStringList::SetStrings(int index, const std::string& s) {
    CheckIndex(index);
    FLines[static_cast<size_t>(index)] = s;
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
    if (FCaseSensitive) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return CompareText(a, b);
}

// Needs lines sorted by CompareStrings. Without a match, index is the place where s would have to
// be inserted, up to Count().
bool TStringList::Find(const std::string& s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(FLines[static_cast<size_t>(mid)], s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Where duplicates are accepted the search goes on to the left, to the first equal
                // line: in a, b, b, c a search for b ends at index 1. Otherwise one match is
                // enough, and setting lo to mid, now above hi, ends the loop.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TStringList::Add(const std::string& s) {
    if (!FSorted) {
        FLines.push_back(s);
        return Count() - 1;
    }
    int index = 0;
    // An equal line matters only in a sorted list. With dupIgnore the caller gets the index of the
    // line already there; with dupAccept the new line goes in front of its equals.
    if (Find(s, index)) {
        if (FDuplicates == dupIgnore) return index;
        if (FDuplicates == dupError) throw EListError("String list does not allow duplicates");
    }
    FLines.insert(FLines.begin() + index, s);
    return index;
}

void TStringList::AddStrings(const TStringList& other) {
    if (!FSorted) {
        FLines.insert(FLines.end(), other.FLines.begin(), other.FLines.end());
        return;
    }
    // Each line needs its own place and its own duplicate check, so a block insert will not do
    // here.
    for (const auto& s : other.FLines) Add(s);
}

// Adds a line made for the list: an unsorted list takes it without a copy.
void TStringList::AddOwned(std::string&& s) {
    if (FSorted)
        Add(s);
    else
        FLines.push_back(std::move(s));
}

void TStringList::Insert(int index, const std::string& s) {
    if (FSorted) throw EListError("Operation not allowed on sorted string list");
    // Unlike CheckIndex this allows index == Count(), which appends.
    if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
    FLines.insert(FLines.begin() + index, s);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    FLines.erase(FLines.begin() + index);
}

void TStringList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    std::swap(FLines[static_cast<size_t>(a)], FLines[static_cast<size_t>(b)]);
}

int TStringList::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FLines[static_cast<size_t>(i)], s) == 0) return i;
    return -1;
}

std::string TStringList::Names(int index) const {
    const std::string& line = Strings(index);
    // The first "=" divides the line: "Path=a=b" has the name "Path" and the value "a=b". A line
    // without one gives an empty name and an empty value.
    const auto p = line.find('=');
    return p == std::string::npos ? std::string() : line.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& line = Strings(index);
    const auto p = line.find('=');
    return p == std::string::npos ? std::string() : line.substr(p + 1);
}

int TStringList::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = FLines[static_cast<size_t>(i)];
        const auto p = line.find('=');
        if (p != std::string::npos && CompareStrings(line.substr(0, p), name) == 0) return i;
    }
    return -1;
}

std::string TStringList::Values(const std::string& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
    const int i = IndexOfName(name);
    // An empty value removes the line instead of leaving "name=", so Values answers the same for a
    // removed name as for an unknown one.
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    if (i < 0)
        Add(name + "=" + value);
    else
        FLines[static_cast<size_t>(i)] = name + "=" + value;
}

std::string TStringList::Text() const {
    size_t size = 0;
    // Two bytes more per line for its CR LF, so the text is built with one allocation.
    for (const auto& s : FLines) size += s.size() + 2;
    std::string r;
    r.reserve(size);
    for (const auto& s : FLines) {
        r += s;
        r += "\r\n";
    }
    return r;
}

void TStringList::SetText(const std::string& text) {
    Clear();
    size_t start = 0;
    const size_t n = text.size();
    while (start < n) {
        size_t p = start;
        while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
        AddOwned(std::string(text, start, p - start));
        // CR LF, a lone CR and a lone LF each end one line: "a\r\n\nb" gives "a", "" and "b". An
        // end after the last line adds no empty line, so the result of Text reads back as the same
        // lines.
        if (p < n && text[p] == '\r') ++p;
        if (p < n && text[p] == '\n') ++p;
        start = p;
    }
}

std::string TStringList::CommaText() const {
    // One empty line would otherwise come out as an empty text, which reads back as no lines at
    // all. Two empty lines give "," and need no quotes.
    if (Count() == 1 && FLines[0].empty()) return "\"\"";
    std::string r;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) r += ',';
        AppendCommaItem(r, FLines[static_cast<size_t>(i)]);
    }
    return r;
}

void AppendCommaItem(std::string& text, std::string_view item) {
    // Blanks, control characters, quotes and commas would split or alter the item when read back.
    // The cast keeps bytes from 128 up from counting as negative and so as blanks.
    const bool quote = std::any_of(item.begin(), item.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
    });
    if (!quote) {
        text += item;
        return;
    }
    text += '"';
    for (std::size_t p = 0; p < item.size();) {
        // find gives npos when no quote is left; min turns that into the end of the item. Runs
        // between quotes are copied whole and each quote is doubled: a"b becomes "a""b".
        const std::size_t q = std::min(item.find('"', p), item.size());
        text.append(item, p, q - p);
        if (q == item.size()) break;
        text += "\"\"";
        p = q + 1;
    }
    text += '"';
}

namespace {

// The items of a comma text in order, each handed to item as a view that
// lasts until the next call (SetCommaText).
template <typename TItem>
void ForEachCommaItem(std::string_view text, TItem item) {
    const size_t n = text.size();
    size_t p = 0;
    // NUL is no blank here because it ends the text: outside quotes, reading stops at it and the
    // rest is ignored.
    auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    std::string quoted;
    while (p < n && isBlank(text[p])) ++p;
    while (p < n && text[p] != '\0') {
        if (text[p] == '"') {
            quoted.clear();
            ++p;
            while (p < n) {
                const size_t quote = std::min(text.find('"', p), n);
                quoted.append(text, p, quote - p);
                p = quote;
                if (p == n) break;
                // Two quotes in a row stand for one and the item goes on; a single quote closes
                // it. If the closing quote is missing, the item runs to the end of the text.
                if (p + 1 < n && text[p + 1] == '"') {
                    quoted += '"';
                    p += 2;
                    continue;
                }
                ++p;
                break;
            }
            item(std::string_view(quoted));
        } else {
            // An unquoted item ends at a blank as well as at a comma, so "a b,c" gives the three
            // items a, b and c.
            const size_t start = p;
            while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',') ++p;
            item(text.substr(start, p - start));
        }
        while (p < n && isBlank(text[p])) ++p;
        if (p < n && text[p] == ',') {
            // A comma as the last character has an empty item after it: "a," gives "a" and "". The
            // loop would end before reaching that item, so it is handed over here.
            if (p + 1 >= n) item(std::string_view());
            do {
                ++p;
            } while (p < n && isBlank(text[p]));
        }
    }
}

}  // namespace

void TStringList::SetCommaText(const std::string& text) {
    Clear();
    ForEachCommaItem(text, [this](std::string_view item) { AddOwned(std::string(item)); });
}

// Gives what SetText followed by Text would give for an unsorted list, without building the lines:
// "a\nb" becomes "a\r\nb\r\n". The line rules here and in SetText must stay the same.
std::string LinesText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + 2);
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
        size_t p = start;
        while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
        lines.append(text, start, p - start);
        lines += "\r\n";
        if (p < n && text[p] == '\r') ++p;
        if (p < n && text[p] == '\n') ++p;
        start = p;
    }
    return lines;
}

std::string CommaLinesText(std::string_view commaText) {
    std::string lines;
    // Room for the usual case, where each comma gives way to a line end; the string grows if more
    // is needed.
    lines.reserve(commaText.size() + 2);
    ForEachCommaItem(commaText, [&lines](std::string_view item) {
        lines += item;
        lines += "\r\n";
    });
    return lines;
}

void TStringList::Sort() {
    // Stable, so lines that compare equal, such as "b" and "B" when case is ignored, keep their
    // order.
    std::stable_sort(FLines.begin(), FLines.end(),
                     [this](const std::string& a, const std::string& b) { return CompareStrings(a, b) < 0; });
}

void TStringList::SetSorted(bool sorted) {
    // The lines must be in order before the flag is set, because Find relies on it from then on.
    // Duplicates already in the list stay.
    if (sorted && !FSorted) Sort();
    FSorted = sorted;
}

void TStringList::LoadFromFile(const std::string& fileName) {
    // Binary mode hands the line ends to SetText unchanged. The list is cleared there, so a file
    // that cannot be opened leaves it as it was.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw Exception("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    SetText(buffer.str());
}

void TStringList::SaveToFile(const std::string& fileName) const {
    // Text ends each line with CR LF, so a file loaded with bare LF ends is saved with CR LF, its
    // last line included.
    const std::string text = Text();
    if (const TWholeFileFault fault = WriteFileWhole(fileName, text))
        throw Exception(std::string(fault.Step == TWholeFileFault::wfCreate ? "Cannot create file \""
                                                                             : "Cannot write file \"") +
                        fileName + "\". " + std::strerror(fault.Error));
}

}  // namespace zelk
