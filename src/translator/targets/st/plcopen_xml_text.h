#pragma once
// Text pieces of the PLCopen XML the ST Phoenix target writes: the interface
// fragments of its program entry and the project file of save to file. The
// project's texts are ISO-8859-1 bytes, so the file declares that encoding;
// every name, comment and value is escaped before it becomes XML, and every
// type becomes a type element of the TC6 schema, never an element named after
// the type's text.

#include "shared/clock.h"

#include <string>

namespace zelk {

// The declaration every written XML file begins with; it names the encoding
// of the bytes that follow.
inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
// The XHTML namespace of documentation and worksheet texts.
inline constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
// The XML Schema instance namespace.
inline constexpr char kXsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

// The text as XML character data or attribute value: "&", "<", ">", the
// double and the single quote as entities, a control character other than
// tab, line feed and carriage return (which XML cannot hold in any form) as a
// blank, every other byte as it is.
std::string XmlEscape(const std::string& text);
// The text as an attribute value: escaped as above, and a tab, line feed or
// carriage return as its character reference, since a reader turns them
// into blanks where they stand in an attribute as they are.
std::string XmlAttribute(const std::string& text);

// The type element of a declared type, as it stands inside <type>...</type>:
// an elementary type as its empty element ("<INT/>", DATE_AND_TIME as
// "<DT/>", TIME_OF_DAY as "<TOD/>"), STRING[n] or STRING(n) as
// <string length="n"/>, WSTRING likewise, ARRAY[l..u, ...] OF t as <array>
// with one <dimension> a range and the <baseType> of t, and every other name
// (or every name when derived is true) as <derived name="..."/>. A text that
// cannot be read as a type becomes a derived type of that text, escaped.
std::string XmlTypeElement(const std::string& type, bool derived = false);

// True for the names of the elementary IEC types (any case), STRING and
// WSTRING with or without their length.
bool XmlIsElementaryType(const std::string& type);

// The value of an initialValue: a string literal (in quotes) or the value of
// a STRING or WSTRING variable keeps its case; every other value (keywords,
// BOOL values, numbers, TIME literals) is upper-cased, and a typed literal of
// the variable's own elementary type loses its type ("INT#5" of an INT is
// "5"). The result is escaped as an attribute value.
std::string XmlInitialValue(const std::string& value, const std::string& type);

// The documentation element of a comment, which the caller has cleaned: an
// html element of the XHTML namespace holding a p element that preserves
// blanks and holds the escaped text followed by "<br/>". With lineBreaks the
// element begins and ends on lines of its own (CR LF). An empty comment gives
// the empty text.
std::string XmlDocumentation(const std::string& comment, bool lineBreaks = false);

// The date text of the project and of lastChange: the local date and time as
// ISO 8601 "yyyy-mm-ddThh:mm:ss", independent of the locale. Without an
// argument the time of the clock of generated files (shared/clock.h), which
// tests fix.
std::string XmlDateTime();
std::string XmlDateTime(const TLocalDateTime& when);

// Every CR LF, LF CR, CR or LF of the text (escaped first) replaced by "<br/>".
std::string XmlLineBreaks(const std::string& text);

}  // namespace zelk
