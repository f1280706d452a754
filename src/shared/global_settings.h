#pragma once
// The process-wide settings of the design environment and the translator,
// together in one place. The design environment and the translator set them
// before a build or a load; Reset() gives every value its start value.
// The string lists are not owned here: their users create and free them.

#include "shared/domain_enums.h"

#include <cstdint>
#include <string>

namespace zelk {

class TStringList;

struct TGlobalSettings {
    TLanguage ProjectLanguage = spr_none_Language;
    std::string ProcessorType;
    bool AddressPlaceHolder = false;
    bool MakeXML_File = false;
    bool InfoAbout_M = false;
    bool ObjectToDelete = false;
    bool TaskDataDone = false;
    // Whether the address check still reports crossings per area.
    bool DisplayInput = false;
    bool DisplayOutput = false;
    bool DisplayMem = false;
    // Bits already assigned in the current build, one decimal bit number a line.
    TStringList* InValueList = nullptr;
    TStringList* OutValueList = nullptr;
    TStringList* MemValueList = nullptr;
    // Working lists of the writers and the database-side compiler.
    TStringList* DDT_List = nullptr;
    TStringList* DDT_Inst = nullptr;
    TStringList* MultipleVars = nullptr;
    TStringList* FB_FC_DB_Test = nullptr;
    TStringList* C_Cpp_InputVariable_ResAss = nullptr;
    TStringList* C_Cpp_OutputVariable_ResAss = nullptr;
    std::string VersionDate;
    // Decimal numbers kept between the writers of one build (empty = not set).
    std::string ProgramNo;
    std::string LastByteOfLastProgram;
    // Byte counts of the online presentation stream.
    std::int32_t NumberOfBytesInStream = 0;
    std::int32_t LengthOfStreamAfterTranslation = 0;
    std::int32_t ByteCount = 0;
    std::int32_t ByteCountRes = 0;

    // Page layout of net printing; printing and its preview change some of them.
    std::int32_t Inch = 1000;
    std::int32_t Divider = 1000;
    std::int32_t XResolution = 300;
    std::int32_t YResolution = 300;
    std::int32_t XPrinterMin = 0;
    std::int32_t YPrinterMin = 0;
    std::int32_t XPrinterMax = 1000;
    std::int32_t YPrinterMax = 1000;
    std::int32_t FieldTextSize = 8;
    std::int32_t CurrentPage = 0;

    void Reset() { *this = TGlobalSettings(); }
};

// The one instance of this process.
TGlobalSettings& Globals();

}  // namespace zelk
