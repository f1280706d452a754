#pragma once
// The domain enumerations of the whole system. Their texts are stored values
// (project database, online data file): spelled exactly, never translated.

#include "shared/enum_set.h"
#include "shared/language_facts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelk {

enum TDataType : std::uint8_t {
    dtNotSpecified, dtANY, dtBOOL, dtBYTE, dtWORD, dtDWORD, dtLWORD, dtSINT, dtINT, dtDINT,
    dtLINT, dtUSINT, dtUINT, dtUDINT, dtULINT, dtBCD, dtREAL, dtLREAL, dtEnum, dtTIME,
    dtDATE, dtTIME_OF_DAY, dtDATE_AND_TIME, dtCHAR, dtString, dtStruct, dtArray, dtTON, dtCTUD,
    dtR_Trig, dtF_Trig, dtRF_Trig, dtS5Time, dtBlock_FB, dtBlock_FC, dtBlock_DB, dtBlock_SDB,
    dtPointer
};
using TDataTypes = EnumSet<TDataType, 64>;

enum TStorageType : std::uint8_t {
    ioNotSpecified, ioConstant, ioIn, ioOut, ioInAndOut, ioLocalStatic, ioLocalTemp, ioAddrIn,
    ioAddrOut, ioAddrMem, ioExternal
};

// A variable of the process image: an addressed input, output or memory.
constexpr bool IsAddressedStorage(TStorageType storage) {
    return storage == ioAddrIn || storage == ioAddrOut || storage == ioAddrMem;
}

enum TMemberType : std::uint8_t {
    etNotSpecified, etTypeForeignFB, etTypePrapFB, etTypeSystemFB, etTypeProgram, etTask,
    etInstanceFB, etInstanceProgram, etResource, etconfiguration, etProjectRoot, etTypeStructure,
    etInstanceStructure, etFunction, etCallFunction
};
using TMemberTypes = EnumSet<TMemberType, 16>;

enum TListType : std::uint8_t { ltNotSpecified, ltOVar, ltPVar, ltVar };

enum TFormulaType : std::uint8_t {
    fcNotSpecified, fcCreateTimer, fcTimerGoneOff, fcInitCounter, fcCounterUpOff, fcCounterDownOff,
    fcCounterBackEntry, fcCounterFrontEntry, fcCounterReset, fcCompare, fcRaisingEdge,
    fcFallingEdge, fcRaiseFallEdge, fcArithmetic, fcSingleArithmetic
};

enum TAccessKind : std::uint8_t { akNotSpecified, akFormalVariable, akActualVariable };

enum TProjectType : std::uint8_t { ptNotSpecified, ptGlobalEntry, ptEntry };

enum TStructTypes : std::uint8_t {
    stNotSpecified, stStructure, stFunctionBlock, stGenericDataType, stSubrangeDataType, stProgram
};

enum TOperators : std::uint8_t {
    opNoOperator, opLT, opGT, opEQ, opLTEQ, opGTEQ, opNOTEQ, opAssign, opPLUS, opMINUS,
    opMULTIPLY, opDIVIDE, opMODULO, opAND, opOR, opXOR, opPOWER, opNOT, opNeg, opABS, opSQRT,
    opLN, opLOG, opEXP, opSIN, opCOS, opTAN, opASIN, opACOS, opATAN, opSHL, opSHR, opROL, opROR,
    opIF, opTHEN, opELSIF, opELSE, opEND_IF, opFOR, opTO, OpBY, opDO, opEND_FOR, opEXIT, opRETURN
};
using TOperatorSet = EnumSet<TOperators, 64>;

enum TIEC1131StdFct : std::uint8_t {
    fctUnknown, fctABS, fctSQRT, fctLN, fctLOG, fctEXP, fctSIN, fctCOS, fctTAN, fctASIN, fctACOS,
    fctATAN, fctTRUNC, fctSHL, fctSHR, fctROR, fctROL, fctBYTE_TO_SINT, fctDINT_TO_DWORD,
    fctDINT_TO_INT, fctDWORD_TO_BOOL, fctDWORD_TO_BYTE, fctDWORD_TO_DINT, fctDWORD_TO_REAL,
    fctDWORD_TO_WORD, fctINT_TO_WORD, fctREAL_TO_DINT, fctREAL_TO_DWORD, fctREAL_TO_INT,
    fctTIME_TO_REAL, fctWORD_TO_BOOL, fctWORD_TO_BYTE, fctWORD_TO_INT, fctUSINT_TO_UINT,
    fctUINT_TO_UDINT, fctUDINT_TO_ULINT, fctUSINT_TO_INT, fctUINT_TO_DINT, fctUDINT_TO_LINT,
    fctSINT_TO_BYTE, fctSINT_TO_INT, fctINT_TO_DINT, fctDINT_TO_LINT, fctINT_TO_SINT,
    fctLINT_TO_DINT, fctDINT_TO_REAL, fctLINT_TO_LREAL, fctLREAL_TO_LINT, fctSINT_TO_BCD_BYTE,
    fctINT_TO_BCD_WORD, fctDINT_TO_BCD_DWORD, fctBYTE_BCD_TO_SINT, fctWORD_BCD_TO_INT,
    fctDWORD_BCD_TO_DINT
};

enum TProjectMsgFlags : std::uint8_t {
    flInfo, flHint, flWarning, flError, flBuild, flRedraw, flClear, flBuilderInfo, flBuilderStatus,
    flBuilderLines, flBuilderTotalLines, flBuilderCaption, flPrepareBuild, flWriteOutput,
    flProjectSaved, flProjectLoaded, flProjectCreated, flProjectClosed, flProjectMessage,
    flProjectChanged
};
// Subranges: the kinds a build may report (flInfo..flWriteOutput) and the
// kinds the net model and the net graphics report (flInfo..flClear).
using TCompilerFlags = TProjectMsgFlags;
using TGraphFlags = TProjectMsgFlags;

enum TErrorCodes : std::uint8_t {
    ec_ProgramNotInstanciated, ec_FBInstanceWithDifferentTask, ec_TypeNotInstanciated,
    ec_InstanceHasNoType, ec_ParameterlistIsCorrupt, ec_MultipleAddressOutput, ec_DoubleInstances,
    ec_DoubleMembers, ec_DoubleDBnumber, ec_DoubleFBnumber, ec_DoubleFCnumber, ec_DoubleUDTnumber,
    ec_DifferentVarUsage, ec_FormulaFailure, ec_Unspecified
};

enum TVarFilter : std::uint8_t { vfMember, vfKind, vfDatatype, vfFunction, vfCoupledVarKey };
using TVarFilters = EnumSet<TVarFilter, 8>;

enum TDirection : std::uint8_t { dirBackward, dirForward };

enum TStatusFlag : std::uint8_t { flLoading, flFileNotFound, flChange, flValueChange, flFileNotSaved, flDupFile };
using TStatusFlags = EnumSet<TStatusFlag, 8>;

enum TAlignmentAt : std::uint8_t { alg1Bit, alg8Bit, alg16Bit, alg32Bit, alg64Bit };


// ---------------------------------------------------------------------------
// Texts of the values, indexed by the value.

inline constexpr std::array<const char*, dtPointer + 1> strDataType = {
    "not specified", "ANY", "BOOL", "BYTE", "WORD", "DWORD", "LWORD", "SINT", "INT", "DINT",
    "LINT", "USINT", "UINT", "UDINT", "ULINT", "BCD", "REAL", "LREAL", "ENUMERATION", "TIME",
    "DATE", "TIME_OF_DAY", "DATE_AND_TIME", "CHAR", "STRING", "STRUCTURE (TYPE)", "ARRAY", "TON",
    "CTUD", "R_TRIG", "F_TRIG", "RF_TRIG", "S5TIME", "BLOCK_FB", "BLOCK_FC", "BLOCK_DB",
    "BLOCK_SDB", "POINTER"};

inline constexpr std::array<const char*, ioExternal + 1> strStorageType = {
    "NotSpecified", "Constant", "Input", "Output", "Input/Output", "Local Static",
    "Local Temporary", "Address Input", "Address Output", "Address Memory", "External"};

inline constexpr std::array<const char*, etCallFunction + 1> strMemberType = {
    "Type Not Specified", "Strange FB (Type)", "Prap FB (Type)", "System FB (Type)",
    "Program (Type)", "Task", "FB Instance", "Program Instance", "Resource", "Configuration",
    "Project root", "Structure (Type)", "Structured Variable", "Function (FC)", "Function Call"};

inline constexpr std::array<const char*, ltVar + 1> strListType = {
    "not specified", "Operation Variable", "Process Variable", "Variable"};

inline constexpr std::array<const char*, fcSingleArithmetic + 1> strFormulaType = {
    "not specified", "Create Timer", "Timer Output Q", "Create Counter", "Counter Output QU",
    "Counter Output QD", "Count Down", "Count Up", "Counter Reset CV", "Comparison",
    "Raising Edge", "Falling Edge", "Raising_Falling Edge", "Calculate(multiple)",
    "Calculate(single)"};

inline constexpr std::array<const char*, akActualVariable + 1> strAccessKind = {
    "Not Specified", "formal", "actual"};

inline constexpr std::array<const char*, ptEntry + 1> strProjectType = {
    "Not Specified", "global Container", "Container"};

inline constexpr std::array<const char*, stProgram + 1> strStructTypes = {
    "Not Specified", "Structure", "Function Block", "Generic Data Type", "Subrange Data Type",
    "Program"};

// The spelling of each operator or keyword in the formula language.
inline constexpr std::array<const char*, opRETURN + 1> strOperators = {
    "", "<", ">", "=", "<=", ">=", "<>", ":=", "+", "-", "*", "/", "MOD", "AND", "OR", "XOR",
    "**", "NOT", "NEG", "ABS", "SQRT", "LN", "LOG", "EXP", "SIN", "COS", "TAN", "ASIN", "ACOS",
    "ATAN", "SHL", "SHR", "ROL", "ROR", "IF", "THEN", "ELSIF", "ELSE", "END_IF", "FOR", "TO",
    "BY", "DO", "END_FOR", "EXIT", "RETURN"};

inline constexpr std::array<const char*, fctDWORD_BCD_TO_DINT + 1> strTIEC1131StdFct = {
    "", "ABS", "SQRT", "LN", "LOG", "EXP", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "TRUNC",
    "SHL", "SHR", "ROR", "ROL", "BYTE_TO_SINT", "DINT_TO_DWORD", "DINT_TO_INT", "DWORD_TO_BOOL",
    "DWORD_TO_BYTE", "DWORD_TO_DINT", "DWORD_TO_REAL", "DWORD_TO_WORD", "INT_TO_WORD",
    "REAL_TO_DINT", "REAL_TO_DWORD", "REAL_TO_INT", "TIME_TO_REAL", "WORD_TO_BOOL",
    "WORD_TO_BYTE", "WORD_TO_INT", "USINT_TO_UINT", "UINT_TO_UDINT", "UDINT_TO_ULINT",
    "USINT_TO_INT", "UINT_TO_DINT", "UDINT_TO_LINT", "SINT_TO_BYTE", "SINT_TO_INT",
    "INT_TO_DINT", "DINT_TO_LINT", "INT_TO_SINT", "LINT_TO_DINT", "DINT_TO_REAL",
    "LINT_TO_LREAL", "LREAL_TO_LINT", "SINT_TO_BCD_BYTE", "INT_TO_BCD_WORD",
    "DINT_TO_BCD_DWORD", "BYTE_BCD_TO_SINT", "WORD_BCD_TO_INT", "DWORD_BCD_TO_DINT"};

inline constexpr std::array<const char*, flProjectChanged + 1> strProjectMsgFlags = {
    "Info", "Hint", "Warning", "Error", "Build", "Redraw", "Clear", "BuilderInfo",
    "BuilderStatus", "BuilderLines", "BuilderTotalLines", "BuilderCaption", "PrepareBuild",
    "WriteOutput", "ProjectSaved", "ProjectLoaded", "ProjectCreated", "ProjectClosed",
    "ProjectMessage", "ProjectChanged"};

// Width in bits of each alignment.
inline constexpr std::array<std::int32_t, alg64Bit + 1> intAlignAt = {1, 8, 16, 32, 64};

// ---------------------------------------------------------------------------
// Subranges of the data types.

template <class E>
struct TEnumRange {
    E Low;
    E High;
    constexpr bool Contains(E v) const { return v >= Low && v <= High; }
};

inline constexpr TEnumRange<TDataType> T_ANY_BIT{dtBOOL, dtLWORD};
inline constexpr TEnumRange<TDataType> T_ANY_INT{dtSINT, dtBCD};
inline constexpr TEnumRange<TDataType> T_ANY_REAL{dtREAL, dtLREAL};
inline constexpr TEnumRange<TDataType> T_ANY_NUM{dtSINT, dtLREAL};

// ---------------------------------------------------------------------------
// Text constants of the writers, the options and the online display.

inline constexpr char strLineEnd[] = ";";
inline constexpr char Str_Klammer_Auf[] = "(";
inline constexpr char STR_Klammer_Zu[] = ")";
inline constexpr char strVersioning[] = "Versioning";
inline constexpr char strProject[] = "Project";
inline constexpr char strVersion[] = "Version";
inline constexpr char strDate[] = "Date";
inline constexpr char strDescription[] = "Description";
inline constexpr char strDebugger[] = "Debugger";
inline constexpr char strHints[] = "Hints";
inline constexpr char strWarnings[] = "Warnings";
inline constexpr char strCaseSensitive[] = "Case Sensitive";
inline constexpr char strAddressPlaceHolder[] = "Address Place Holder";
inline constexpr char strInAddr[] = "xx";
inline constexpr char strOutAddr[] = "yy";
inline constexpr char strStoreAddr[] = "mm";
inline constexpr char strON[] = "on";
inline constexpr char strOFF[] = "off";
inline constexpr char strFirstrun[] = "FirstRun";
inline constexpr char strNOTFirstRun[] = "NOT FirstRun";
inline constexpr char strOffSet[] = "OffSet";
inline constexpr char strOffSetPgm[] = "OffSetPgm";
inline constexpr char strOffSetResource[] = "OffSetRsce";
inline constexpr char strTRUE[] = "True";
inline constexpr char strFALSE[] = "False";
inline constexpr char strCCTRUE[] = "CCTRUE";
inline constexpr char strCCFALSE[] = "CCFALSE";
inline constexpr char ASCII_Ext[] = ".txt";
inline constexpr char Relative_Dir_Prefix[] = ".\\";
inline constexpr char Net_Dir_Prefix[] = "\\\\";

// ---------------------------------------------------------------------------
// Records handed between the project database and its dialogs.

struct TStorageParams {
    TStorageType StorageType = ioNotSpecified;
    std::string Section;
    std::string Text2;
    std::string Text3;
};

// A new row of the access (declared variable) table, column values as texts.
struct TNewAccessRecord {
    std::string VarName = "xyVariable";
    std::string VarDataType = "BOOL";
    std::string VarAddress;
    std::string Measurement;
    std::string AutoGenerated = "N";
    std::string AccessPath = "N";
    std::string AccessInitial;
    std::string AccessKind = "formal";
    std::int32_t AccessCounter = 0;
};

// A new row of the variable-use table.
struct TNewVariablesRecord {
    std::string VarStorageType = "Local Temporary";
    std::string KindOf = "Variable";
    std::string VarListComment = "NewComment";
    std::string VarFunction = "not specified";
    std::int32_t VarListIndicator = -1;
};

// ---------------------------------------------------------------------------
// Event types. The sender is passed as an untyped pointer to the object that
// fires the event; handlers only compare it or cast it back.

using TOnProjectMessages =
    std::function<void(TProjectMsgFlags F, const std::string& S, void* Sender)>;
using TCompilerMessages = std::function<void(TCompilerFlags F, const std::string& S)>;
using TStatusChangeEvent = std::function<void(TStatusFlag F, bool AValue, void* Sender)>;
using TOnNewAccessRecord = std::function<void(TNewAccessRecord& aRecord)>;
using TOnNewVariablesRecord = std::function<void(TNewVariablesRecord& arecord)>;
using TNewMember =
    std::function<void(TMemberType aMemberType, const std::string& aMemberName,
                       const std::string& aType, std::int32_t aResID, std::int32_t& aNewMemID)>;
using TSingleResult =
    std::function<void(void* Sender, std::int32_t aValue, TStorageParams& aParams)>;

// ---------------------------------------------------------------------------
// Implicit conversion table over dtBOOL..dtTIME: the cell [row][col] is the
// next type on the implicit conversion path from the row type towards the
// column type, dtNotSpecified when there is none. The table is not symmetric.
// Indexing with a type outside dtBOOL..dtTIME gives dtNotSpecified.

class TConvertDataTypeTable {
public:
    static constexpr int Size = dtTIME - dtBOOL + 1;
    using TCells = std::array<std::array<TDataType, Size>, Size>;

    class TRow {
    public:
        constexpr explicit TRow(const std::array<TDataType, Size>* cells) : FCells(cells) {}
        constexpr TDataType operator[](TDataType col) const {
            return FCells && InRange(col) ? (*FCells)[col - dtBOOL] : dtNotSpecified;
        }

    private:
        const std::array<TDataType, Size>* FCells;
    };

    constexpr explicit TConvertDataTypeTable(const TCells& cells) : FCells(cells) {}
    constexpr TRow operator[](TDataType row) const {
        return TRow(InRange(row) ? &FCells[row - dtBOOL] : nullptr);
    }
    static constexpr bool InRange(TDataType t) { return t >= dtBOOL && t <= dtTIME; }

private:
    TCells FCells;
};

extern const TConvertDataTypeTable TConvertDataType;

// ---------------------------------------------------------------------------
// Conversions.

class TStringList;

// Short code of a language (name of its section in the per-resource options
// and the member language definitions); empty for languages without one.
std::string LanguageShortCut(TLanguage language);

// Text to value: exact, case-sensitive comparison in ordinal order; no match
// gives ordinal 0. Str2DataType first drops leading characters up to code 32.
TLanguage Str2Language(const std::string& s);
TMemberType Str2MemberType(const std::string& s);
TStructTypes Str2StructTypes(const std::string& s);
TStorageType str2StorageType(const std::string& s);
TListType str2ListType(const std::string& s);
TFormulaType Str2FormulaType(const std::string& s);
TOperators Str2Operators(const std::string& s);
TProjectType str2ProjectType(const std::string& s);
TIEC1131StdFct str2TIEC1131StdFct(const std::string& s);
TAccessKind Str2AccessKind(const std::string& s);
TDataType Str2DataType(const std::string& s);

// Value list of an SQL check constraint: every text as an SQL string literal
// (inner single quotes doubled), "'a', 'b', 'c' " -- comma and blank between
// the texts, one blank after the last; empty for no texts.
std::string QuotedCheckList(const std::vector<std::string>& texts);

// All value texts of a stored enumeration in ordinal order, as QuotedCheckList
// gives them; placed by the project database inside "VALUE IN (...)".
std::string AllstrAccessKind();
std::string AllstrListType();
std::string AllstrProjectType();
std::string AllstrStructTypes();
std::string AllstrMemberType();
std::string AllStrFormulaType();
std::string AllstrStorageType();
std::string AllstrDataType();
// AllstrDataType() followed, for a non-empty list, by "," and the quoted
// lines of the list (further data type names such as user structures).
// Raises Exception for a line that is no valid structure name. A null list
// counts as empty.
std::string AllstrDataType(const TStringList* list);

// ---------------------------------------------------------------------------
// Names.

// Text of fault when a name check found none.
inline constexpr const char* CheckNameDefaultFault = "ZeLk became stopped to correct the displayed fault.";
// True when name is a valid IEC name; otherwise fault holds the last fault.
// A name longer than 64 characters is also told in a message box.
bool CheckName(const std::string& name, TMemberType memberType, std::string& fault);

// ---------------------------------------------------------------------------
// Online presentation and addresses.

// Whether the online presentation stream carries the variable.
bool FilterVariablesForOnlinePresentation(const std::string& name, TDataType dataType,
                                          TStorageType storageType);

struct TBitBytePos {
    std::int32_t Bit;
    std::int32_t Byte;
};
// Bit number and byte number of a bit offset (truncating division by 8).
TBitBytePos BitBytePos(std::int32_t bitOffset);
// Raises the offset to the next byte boundary; true when it moved.
bool FillBits2Byte(std::int32_t& bitOffset);
// Places one variable of the type at the running bit offset (advancing it)
// and gives its address text in the language.
std::string CalculateBitPosition(TDataType dataType, TLanguage language, std::int32_t& bitOffset);

}  // namespace zelk
