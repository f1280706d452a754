#pragma once
// The process-wide settings of the design environment and the translator,
// together in one place. The design environment and the translator set them
// before a build or a load; Reset() gives every value its start value.
// The working lists of a build are not owned here: the compiler provides
// them while the build runs. MultipleVars is the one list kept here.

#include "shared/domain_enums.h"
#include "shared/enum_set.h"
#include "shared/io_const.h"
#include "shared/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// A set of OB numbers 0..110 (the cyclic-interrupt OBs of a processor).
using TOBNumbers = EnumSet<std::int32_t, 111>;

// The state the S7 writers share during one build. One build runs at a time;
// the compiler resets it at the end of a build.
struct TS7Globals {
    // S7-200: running bit address of generated variables, counted down from
    // the top of V memory; 0 = not yet initialised.
    std::int32_t VarAddress7_200 = 0;
    // Symbols already used in the symbol table, each entry preceded by " ,".
    std::string fSymbolList;
    // Name of the member being translated (for messages).
    std::string fMemberName;
    std::string S7ResourceName;
    // The last output line holding "CALL" and "TIM_S5TI".
    std::string fTime2S5Time;
    std::string fConnID;
    std::string fLADDR;
    // Working list of the writers (freed and recreated by them).
    std::unique_ptr<TStringList> Klammerfolge;
    std::int32_t FirstMB = 0;
    bool fOB = false;
    // OB number of the online presentation (-1 = none).
    std::int32_t fOnlOB = 0;
    // Interval of the online presentation task in milliseconds.
    std::int32_t fOnlTask = 0;
    // Software configuration code: 0 not decided, 10 MPI, 20 PROFINET/UDP,
    // 21/23 S7-300/S7-400 with DP or CP, 22/24 S7-300/S7-400 with PN.
    std::int32_t SoftwareConfig = 0;
    // Highest DB number, FB/FC number and memory byte of the processor.
    std::int32_t fDBmax = 0;
    std::int32_t fFmax = 0;
    std::int32_t fMmax = 0;
    // Cyclic-interrupt OBs the processor offers.
    TOBNumbers fOBs;

    void Reset() { *this = TS7Globals(); }
};

// The texts the PLCopen XML project of ST Phoenix names its maker, product
// and schema with.
struct TXmlProjectSettings {
    // companyName, companyURL, productName and contentDescription of the
    // file header.
    std::string CompanyName = "ZELK";
    std::string CompanyURL;
    std::string ProductName = "ZELK design environment";
    std::string ContentDescription = "Structured Text project of a ZELK resource";
    // The default namespace of the project element: the schema the
    // controller vendor's tool reads.
    std::string Namespace = "http://www.plcopen.org/xml/tc6_0201";
};

struct TGlobalSettings {
    // The language of the resource being built, loaded or edited.
    TLanguage ProjectLanguage = spr_none_Language;
    // Its processor, without blanks.
    std::string ProcessorType;
    // A variable with an address usage may be left without an address.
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
    // Working lists of the writers and the database-side compiler. During a
    // build the compiler provides DDT_List, DDT_Inst, FB_FC_DB_Test (the
    // latter emptied when the main pass starts) and the three C_Cpp lists
    // and, for the main pass, the three value lists above; outside a build
    // those are null.
    TStringList* DDT_List = nullptr;
    // Pairs of lines: a structure type's name and its instance count.
    TStringList* DDT_Inst = nullptr;
    // The variables bound more than once in a type's formal parameters, one
    // a line: made anew by the member dialog, shown and dropped by the
    // project tree afterwards; none in between.
    std::unique_ptr<TStringList> MultipleVars;
    TStringList* FB_FC_DB_Test = nullptr;
    TStringList* C_Cpp_InputVariable_ResAss = nullptr;
    TStringList* C_Cpp_OutputVariable_ResAss = nullptr;
    // The file names of the C and C++ members translated in the build, one
    // "<file name>=<member>" line each, so that two members whose names cut
    // to the same file name are found before one overwrites the other.
    TStringList* C_Cpp_FileNames = nullptr;
    // The C and C++ program and block types of the build that show
    // themselves live, one "<type>=<record>" line each: what the resource's
    // online presentation needs of them (their values and block instances).
    TStringList* C_Cpp_OnlineTypes = nullptr;
    std::string VersionDate;
    // Decimal numbers kept between the writers of one build (empty = not set).
    std::string ProgramNo;
    std::string LastByteOfLastProgram;
    // Byte counts of the online presentation stream.
    std::int32_t NumberOfBytesInStream = 0;
    std::int32_t LengthOfStreamAfterTranslation = 0;
    std::int32_t ByteCount = 0;
    std::int32_t ByteCountRes = 0;
    // How the Structured Text writers assign the outputs of block calls:
    // 0 not decided yet, 1 inside the parameter list ("=>"), 2 outside.
    // Asked once per build; the compiler resets it at the end of a build.
    std::int32_t AusgangInParamList = 0;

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
    // The page being printed (printing is modal: one run at a time).
    TPageArray CurrentPage;

    // State of the S7 writers during one build.
    TS7Globals S7;

    // Header texts and namespace of the PLCopen XML project.
    TXmlProjectSettings XmlProject;

    void Reset() { *this = TGlobalSettings(); }
};

// The one instance of this process.
TGlobalSettings& Globals();

// Conversions between printer dots and layout units, with the current page
// layout of Globals(). 32-bit arithmetic in the order written (wrapping on
// overflow), division truncating toward zero; a zero resolution or divider
// gives 0.
// d * 7200 div XResolution
std::int32_t XDotsInMetric(std::int32_t d);
// d * 7200 div YResolution
std::int32_t YDotsInMetric(std::int32_t d);
// (m * Inch div Divider) * XResolution div Divider
std::int32_t XMetricInDots(std::int32_t m);
// (m * Inch div Divider) * YResolution div Divider
std::int32_t YMetricInDots(std::int32_t m);

}  // namespace zelk
