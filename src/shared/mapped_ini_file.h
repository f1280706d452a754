#pragma once
// Ini texts held in memory. The system keeps several ini texts inside the
// project database and other files (per-resource options, per-member language
// definitions, net graph files, hardware settings); TMappedIniFile wraps such
// a text, built from the lines of a string list and written back into one,
// and never touches a disk file.
//
// TCustomIniFile is the abstract ini file: the raw text operations are left
// to the subclass; the typed values go through ReadString and WriteString in
// these text forms (C locale):
//   integer    decimal; a value that is no integer reads as the default
//   Boolean    "1" or "0"; any nonzero integer reads as true
//   float      shortest text that reads back to the same double ("0.1", "1e+20")
//   date       "YYYY-MM-DD"
//   time       "hh:mm:ss" (time of day, whole seconds)
//   date-time  "YYYY-MM-DD hh:mm:ss"
// A value that does not have its form gives the default; nothing raises.

#include "shared/string_list.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelk {

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string fileName) : FFileName(std::move(fileName)) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }

    virtual std::string ReadString(const std::string& section, const std::string& ident,
                                   const std::string& def) const = 0;
    virtual void WriteString(const std::string& section, const std::string& ident,
                             const std::string& value) = 0;

    virtual std::int32_t ReadInteger(const std::string& section, const std::string& ident,
                                     std::int32_t def) const;
    virtual void WriteInteger(const std::string& section, const std::string& ident,
                              std::int32_t value);
    virtual bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    virtual void WriteBool(const std::string& section, const std::string& ident, bool value);
    virtual std::chrono::sys_days ReadDate(const std::string& section, const std::string& ident,
                                           std::chrono::sys_days def) const;
    virtual std::chrono::sys_seconds ReadDateTime(const std::string& section,
                                                  const std::string& ident,
                                                  std::chrono::sys_seconds def) const;
    virtual double ReadFloat(const std::string& section, const std::string& ident,
                             double def) const;
    // Time of day as seconds since midnight.
    virtual std::chrono::seconds ReadTime(const std::string& section, const std::string& ident,
                                          std::chrono::seconds def) const;
    virtual void WriteDate(const std::string& section, const std::string& ident,
                           std::chrono::sys_days value);
    virtual void WriteDateTime(const std::string& section, const std::string& ident,
                               std::chrono::sys_seconds value);
    virtual void WriteFloat(const std::string& section, const std::string& ident, double value);
    // Written modulo one day.
    virtual void WriteTime(const std::string& section, const std::string& ident,
                           std::chrono::seconds value);

    virtual void ReadSection(const std::string& section, TStringList& strings) const = 0;
    virtual void ReadSections(TStringList& strings) const = 0;
    virtual void ReadSectionValues(const std::string& section, TStringList& strings) const = 0;
    virtual void EraseSection(const std::string& section) = 0;
    virtual void DeleteKey(const std::string& section, const std::string& ident) = 0;
    virtual void UpdateFile() = 0;

private:
    std::string FFileName;
};

// An ini file over the lines of a string list. Sections keep the order of
// their first appearance (or creation by a write); a section name met twice
// gives two sections, and look-ups find the first. Section names and keys
// compare without regard to case. Lines are kept as read or written.
class TMappedIniFile : public TCustomIniFile {
public:
    explicit TMappedIniFile(const TStringList& lines);

    // Discards all sections, then reads the lines: empty lines and lines
    // beginning with ";" are skipped, "[name]" opens a new section, any other
    // line belongs to the current section (dropped before the first one).
    void SetStrings(const TStringList& lines);
    // APPENDS the text: per section "[name]", its lines and one empty line.
    void GetStrings(TStringList& lines) const;

    // The text after "<ident>=" of the first line whose name (the part before
    // its first "=") equals ident; def when section or key is missing.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const override;
    // Sets the line ident=value: replaces the first line named ident, or
    // appends it; creates the section at the end when missing. A CR or LF in
    // section, ident or value becomes a blank, so that the value stays one line.
    void WriteString(const std::string& section, const std::string& ident,
                     const std::string& value) override;

    // The names of the section's lines (empty for a line without "=").
    void ReadSection(const std::string& section, TStringList& strings) const override;
    void ReadSections(TStringList& strings) const override;
    // The section's lines as they are.
    void ReadSectionValues(const std::string& section, TStringList& strings) const override;
    void EraseSection(const std::string& section) override;
    void DeleteKey(const std::string& section, const std::string& ident) override;
    // Nothing to write: the text lives in memory.
    void UpdateFile() override {}

    void Clear();
    // Appends a new, empty section even when one of that name exists.
    TStringList& AddSection(const std::string& name);

private:
    struct TSection {
        std::string Name;
        std::unique_ptr<TStringList> Lines;
    };
    TStringList* FindSection(const std::string& name) const;
    void IndexSections();

    std::vector<TSection> FSections;
    // The upper-case name of each section and the index of the first
    // section of that name, so that a look-up is no walk.
    std::unordered_map<std::string, std::size_t> FIndex;
};

}  // namespace zelk
