#pragma once
// The domain enumerations of the whole system. Their texts are stored values
// (project database, online data file): spelled exactly, never translated.

#include "shared/enum_set.h"

#include <cstdint>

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

enum TLanguage : std::uint8_t {
    spr_none_Language, Lng_S5_135U_155U, Lng_S5_90U_115U, Lng_S7_200, Lng_S7_300, Lng_S7_400,
    Lng_DOLOG_AKF, Lng_MELSEC, Lng_Instruction_List, Lng_Structured_Text, Lng_ST_Phoenix,
    Lng_ST_BuR, Lng_Concept, Lng_Cpp, Lng_C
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

}  // namespace zelk
