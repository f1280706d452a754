#pragma once
// Reading an SQL script: its split into statements, the interactive-SQL
// commands among them, and the database statements the executor carries
// out itself (CREATE DATABASE, CONNECT). Plain text work, no database.

#include "projectdb/sqlscript/sql_script_types.h"
#include "shared/string_list.h"

#include <string>
#include <variant>

namespace zelk {

// Splits the script's lines into its statements (Dest gets them without
// their terminator), starting with the terminator Term and following the
// SET TERM lines. Comments before a statement are dropped; a /* */ comment
// after a statement's terminator stays with that statement. A terminator or
// comment mark inside '...' or "..." or a comment is text. False when the
// script ends inside an open /* comment.
bool ParseSQL(const TStringList& Source, TStringList& Dest, std::string Term);

// The value of an interactive-SQL command: on/off, a text (a file name, a
// character set) or a dialect.
using TISQLValue = std::variant<std::monostate, bool, std::string, int>;

// The interactive-SQL command the statement is, with its value (for INPUT
// and OUTPUT the file name as written, quotes around it removed); actUnk
// for a statement for the database. A dialect that is no integer raises
// EISQLException (eeInvDialect).
TISQLAction IsISQLCommand(const std::string& Statement, TISQLValue& Value);
// The switch after the command: "ON..." is true, "OFF..." false, anything
// else true.
bool ParseOnOff(const std::string& Statement, const std::string& Command);
// The dialect number of a SET SQL DIALECT command; EISQLException
// (eeInvDialect, the text as data) when it is no integer.
int ParseClientDialect(const std::string& Text);

// CREATE DATABASE or CREATE SCHEMA: the quoted file name and the clauses
// after it (a blank first, double quotes made single). False when the name
// is not closed by its quote.
bool ParseDBCreate(const std::string& Statement, std::string& DBName, std::string& Params);
// CONNECT: the file name (quoted, or up to the first blank) and one
// connect parameter line per clause ("USER_NAME=", "PASSWORD=",
// "SQL_ROLE_NAME=", "NUM_BUFFERS="; an unknown clause under its own name,
// a last word without value alone). Values lose their quotes, a role's
// keeps them. False when there is no name or a quoted one is not closed.
bool ParseDBConnect(const std::string& Statement, std::string& DBName, TStringList& Params);

// The event a data-definition statement reports, from its first line.
void GetEvent(const std::string& Statement, TSQLEvent& Event, TSQLSubEvent& SubEvent);

}  // namespace zelk
