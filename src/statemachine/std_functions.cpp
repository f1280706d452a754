/*
 * Sets up calls of IEC 61131-3 functions and binds arguments to their parameters. A call built
 * with number -1 looks its name up and gives itself formal parameters with the types they accept,
 * the forced conversion of its value where there is one, and a result type. Binding an expression
 * to a parameter then settles the type it is taken as and builds the conversion leading there.
 * Result types that depend on the argument are read from the first parameter on request, so they
 * are known once that parameter is bound. The formula text is joined from the bound parameters in
 * list order.
 */
#include "statemachine/std_functions.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/tools.h"
#include "statemachine/binary_operator.h"
#include "statemachine/operand.h"

#include <vector>
#include <utility>

namespace zelk {

namespace {

// The type conversions with a set-up of their own: the one type the
// argument must have, the conversions the writers emit on the value (from
// the argument's type to the result's; a BCD value is named by the type that
// holds it) and the result.
struct TConversionSetUp {
    TIEC1131StdFct Fct;
    TDataType Source;
    TConversionVector Forced;
    TDataType Result;
};

// In each entry the chain in Forced starts with Source and ends with Result; fctREAL_TO_INT, for
// one, goes REAL, DINT, INT. A new entry must keep this, because the argument is brought to Source
// and the call reports Result as its type. The table is built on the first call and stays
// unchanged, so pointers into it remain valid.
const std::vector<TConversionSetUp>& ConversionSetUps() {
    static const std::vector<TConversionSetUp> table = {
        {fctDINT_TO_DWORD, dtDINT, {dtDINT, dtDWORD}, dtDWORD},
        {fctDINT_TO_INT, dtDINT, {dtDINT, dtINT}, dtINT},
        {fctDWORD_TO_BOOL, dtDWORD, {dtDWORD, dtWORD, dtBYTE, dtBOOL}, dtBOOL},
        {fctDWORD_TO_BYTE, dtDWORD, {dtDWORD, dtWORD, dtBYTE}, dtBYTE},
        {fctDWORD_TO_DINT, dtDWORD, {dtDWORD, dtDINT}, dtDINT},
        {fctDWORD_TO_REAL, dtDWORD, {dtDWORD, dtDINT, dtREAL}, dtREAL},
        {fctDWORD_TO_WORD, dtDWORD, {dtDWORD, dtWORD}, dtWORD},
        {fctINT_TO_WORD, dtINT, {dtINT, dtWORD}, dtWORD},
        {fctREAL_TO_DINT, dtREAL, {dtREAL, dtDINT}, dtDINT},
        {fctREAL_TO_DWORD, dtREAL, {dtREAL, dtDINT, dtDWORD}, dtDWORD},
        {fctREAL_TO_INT, dtREAL, {dtREAL, dtDINT, dtINT}, dtINT},
        {fctTIME_TO_REAL, dtTIME, {dtTIME, dtDINT, dtREAL}, dtREAL},
        {fctWORD_TO_BOOL, dtWORD, {dtWORD, dtBYTE, dtBOOL}, dtBOOL},
        {fctWORD_TO_BYTE, dtWORD, {dtWORD, dtBYTE}, dtBYTE},
        {fctWORD_TO_INT, dtWORD, {dtWORD, dtINT}, dtINT},
        {fctSINT_TO_INT, dtSINT, {dtSINT, dtINT}, dtINT},
        {fctINT_TO_DINT, dtINT, {dtINT, dtDINT}, dtDINT},
        {fctDINT_TO_LINT, dtDINT, {dtDINT, dtLINT}, dtLINT},
        {fctINT_TO_SINT, dtINT, {dtINT, dtSINT}, dtSINT},
        {fctLINT_TO_DINT, dtLINT, {dtLINT, dtDINT}, dtDINT},
        {fctDINT_TO_REAL, dtDINT, {dtDINT, dtREAL}, dtREAL},
        {fctLINT_TO_LREAL, dtLINT, {dtLINT, dtLREAL}, dtLREAL},
        {fctLREAL_TO_LINT, dtLREAL, {dtLREAL, dtLINT}, dtLINT},
        {fctSINT_TO_BCD_BYTE, dtSINT, {dtSINT, dtBYTE}, dtBYTE},
        {fctINT_TO_BCD_WORD, dtINT, {dtINT, dtWORD}, dtWORD},
        {fctDINT_TO_BCD_DWORD, dtDINT, {dtDINT, dtDWORD}, dtDWORD},
        {fctBYTE_BCD_TO_SINT, dtBYTE, {dtBYTE, dtSINT}, dtSINT},
        {fctWORD_BCD_TO_INT, dtWORD, {dtWORD, dtINT}, dtINT},
        {fctDWORD_BCD_TO_DINT, dtDWORD, {dtDWORD, dtDINT}, dtDINT},
    };
    return table;
}

// Returns nullptr for a function without an entry, and Init then works from the parts of the name
// instead. The test for fctUnknown spares the scan, since no entry carries that value.
const TConversionSetUp* FindConversion(TIEC1131StdFct fct) {
    if (fct == fctUnknown) return nullptr;
    for (const TConversionSetUp& entry : ConversionSetUps())
        if (entry.Fct == fct) return &entry;
    return nullptr;
}

TDataTypes AbsTypes() { return TDataTypes::Range(dtSINT, dtLREAL); }  // SINT..ULINT, BCD, REAL, LREAL
TDataTypes RealTypes() { return {dtREAL, dtLREAL}; }
// These sets are ranges in the order of TDataType, so moving an enumerator changes what is
// accepted. Rotation differs from shifting in its lower bound, dtBOOL instead of dtBYTE.
TDataTypes ShiftTypes() { return TDataTypes::Range(dtBYTE, dtBCD); }
TDataTypes RotateTypes() { return TDataTypes::Range(dtBOOL, dtBCD); }

}  // namespace

// ---------------------------------------------------------------------------

TAriParam::TAriParam(const std::string& name, const TDataTypes& allowed, TStorageType storage)
    : TExpression(name, dtNotSpecified, ndParam, std::string(), std::string(), std::string(),
                  storage),
      AllowedTypes(allowed), ParamStorage(storage) {}

std::unique_ptr<TAriParam> TAriParam::CopyParameter() const {
    // The bound expression and its Conversion are left behind, so the copy can be bound on its
    // own.
    auto copy = std::make_unique<TAriParam>(Name, AllowedTypes, ParamStorage);
    copy->StrictTypes = StrictTypes;
    return copy;
}

TDataType TAriParam::GetDataType() const { return Expression ? DataType : dtNotSpecified; }

bool TAriParam::HasFunctions() const { return Expression && Expression->HasFunctions(); }

std::string TAriParam::GetFormula(const std::string& assignmentSymbol) const {
    if (!Expression) return std::string();
    if (Name.empty()) return Expression->GetFormula(std::string());
    return Format("%s %s %s", Name, assignmentSymbol, Expression->GetFormula(std::string()));
}

void TAriParam::SetExpression(std::unique_ptr<TExpression> expression) {
    // This test comes before the one for a missing expression, so a null argument can reach the
    // message and then appears in it with an empty name.
    if (Expression)
        throw Exception(Format("Try to override parameter \"%s\" with \"%s\"", Name,
                               expression ? expression->Name : std::string()));
    if (!expression) {
        if (Name.empty()) throw Exception("There is a non valid formal variable!");
        throw Exception(Format("Formal Parameter: %s :=There is no actual parameter.", Name));
    }
    const TDataType t = expression->GetDataType();
    TDataType accepted = dtNotSpecified;
    if (AllowedTypes.Contains(t)) {
        accepted = t;
    } else {
        // Candidates are tried in the order of TDataType and the first that fits ends the loop, so
        // this order decides between several possible conversions. Without StrictTypes the type
        // taken is the common type, which may itself lie outside AllowedTypes.
        for (int c = dtNotSpecified; c <= dtPointer && accepted == dtNotSpecified; ++c) {
            const auto candidate = static_cast<TDataType>(c);
            if (!AllowedTypes.Contains(candidate)) continue;
            const TDataType common = TBinaryOperator::GetCommonDataType(t, candidate);
            if (common == dtNotSpecified) continue;
            // Take the parameter of REAL_TO_INT, which allows REAL: an argument whose common type
            // with REAL is REAL is converted to it, while one whose common type is LREAL is
            // refused.
            if (StrictTypes && !AllowedTypes.Contains(common)) continue;
            accepted = common;
        }
        if (accepted == dtNotSpecified)
            throw Exception(Format("Datatype \"%s\" not supported", DataTypeText(t)));
    }
    // DataType and Expression must both be set before Init, which asks GetDataType for the target
    // type and would get dtNotSpecified from an unbound parameter.
    DataType = accepted;
    Expression = std::move(expression);
    Init();
}

// Needs a bound expression, since it reads the source type from it without a test.
void TAriParam::Init() { SetConversionVector(Conversion, Expression->GetDataType(), GetDataType()); }

// ---------------------------------------------------------------------------

TAriFunction::TAriFunction(const std::string& name, const std::string& address, TDataType dataType,
                           std::int32_t number)
    : TExpression(name, dataType, ndFunction, address, std::string(), std::string(),
                  ioNotSpecified),
      Number(number) {
    // With another number the call keeps the given type, no parameters and fctUnknown, and the
    // caller supplies the rest.
    if (number == -1) Init(name, dataType);
}

TAriFunction::TAriFunction(const std::string& name, const std::string& address, TDataType dataType,
                           std::int32_t number, TAriParamList params)
    : TAriFunction(name, address, dataType, number) {
    // The set-up by name has already run here when number is -1. Its parameters are replaced,
    // while StdFct, NamedParams, ForcedConversion and the result type it found stay.
    Params = std::move(params);
}

// The returned reference stays valid when the list grows, because the list holds pointers to the
// parameters and not the parameters themselves.
TAriParam& TAriFunction::AddParam(const std::string& name, const TDataTypes& allowed) {
    Params.push_back(std::make_unique<TAriParam>(name, allowed, ioNotSpecified));
    return *Params.back();
}

void TAriFunction::Init(const std::string& name, TDataType dataType) {
    StdFct = str2TIEC1131StdFct(UpperCase(name));
    switch (StdFct) {
    case fctABS:
        NamedParams = false;
        AddParam("", AbsTypes());
        // No fixed result: GetDataType derives it from the first parameter. The same holds for the
        // other functions of this switch.
        DataType = dtNotSpecified;
        return;
    case fctSQRT:
    case fctLN:
    case fctLOG:
    case fctEXP:
    case fctSIN:
    case fctCOS:
    case fctTAN:
    case fctASIN:
    case fctACOS:
    case fctATAN:
    case fctTRUNC:
        NamedParams = false;
        AddParam("", RealTypes());
        DataType = dtNotSpecified;
        return;
    case fctSHL:
    case fctSHR:
        AddParam("IN", ShiftTypes());
        AddParam("N", ShiftTypes());
        DataType = dtNotSpecified;
        return;
    case fctROR:
    case fctROL:
        AddParam("IN", RotateTypes());
        AddParam("N", RotateTypes());
        DataType = dtNotSpecified;
        return;
    default: break;
    }
    if (const TConversionSetUp* conversion = FindConversion(StdFct)) {
        NamedParams = false;
        AddParam("", {conversion->Source}).StrictTypes = true;
        AddForcedConvVec(conversion->Forced);
        DataType = conversion->Result;
        return;
    }
    Init_UserDefinedFunction(name, dataType);
}

// Reads the types out of the name. A name with "_TO_" gives both: BYTE_TO_INT has no table entry,
// so it gets one strict BYTE parameter and the result INT. A name with neither pattern keeps the
// given data type and gets no parameters here.
void TAriFunction::Init_UserDefinedFunction(const std::string& name, TDataType dataType) {
    TDataType result = dataType;
    if (name.find("_TO_") != std::string::npos) {
        std::string rest = name;
        std::string source;
        CutFirstDataField("_TO_", rest, source);
        result = Str2DataType(rest);
        NamedParams = false;
        AddParam("", {Str2DataType(source)}).StrictTypes = true;
    }
    const std::size_t trunc = name.find("TRUNC_");
    if (trunc != std::string::npos) {
        // The 6 is the length of "TRUNC_", so TRUNC_INT leaves "INT" as the result type.
        result = Str2DataType(name.substr(trunc + 6));
        NamedParams = false;
        AddParam("", {dtREAL}).StrictTypes = true;
    }
    AddForcedConvVec({result});
    DataType = result;
}

TDataType TAriFunction::GetDataType() const {
    // A call without parameters and one whose first parameter is unbound both give dtNotSpecified
    // here.
    const TDataType first = Params.empty() ? dtNotSpecified : Params.front()->GetDataType();
    switch (StdFct) {
    case fctABS:
    case fctSQRT:
    case fctLN:
    case fctLOG:
    case fctEXP:
    case fctSIN:
    case fctCOS:
    case fctTAN:
    case fctASIN:
    case fctACOS:
    case fctATAN:
    case fctSHL:
    case fctSHR:
    case fctROR:
    case fctROL: return first;
    case fctTRUNC:
        if (first == dtREAL) return dtDINT;
        if (first == dtLREAL) return dtLINT;
        return dtNotSpecified;
    default: return DataType;
    }
}

std::string TAriFunction::GetFormula(const std::string&) const {
    std::string text;
    for (std::size_t i = 0; i < Params.size(); ++i) {
        const std::string formula = Params[i]->GetFormula(":=");
        if (formula.empty()) continue;
        text = Format("%s %s", text, formula);
        if (i + 1 != Params.size()) text += ',';
    }
    // A comma is set after each bound parameter but the last in the list, so unbound ones at the
    // end leave one over. SHL with IN bound to a and N unbound gives " IN := a," and, after this
    // line, "SHL( IN := a)".
    if (!text.empty() && text.back() == ',') text.pop_back();
    return Format("%s(%s)", Name, text);
}

TAriParam* TAriFunction::GetParams(std::int32_t index) const {
    if (index < 0 || index >= ParamCount()) throw EListError(ListIndexErrorText(index));
    return Params[static_cast<std::size_t>(index)].get();
}

TAriParam* TAriFunction::GetParamByName(const std::string& name) const {
    for (const auto& param : Params)
        if (param->Name == name) return param.get();
    return nullptr;
}

// Binding by position can call this repeatedly: each bound parameter drops out and the next one in
// list order comes up.
TAriParam* TAriFunction::GetNextParam() const {
    for (const auto& param : Params)
        if (!param->GetIsAssigned()) return param.get();
    return nullptr;
}

void TAriFunction::AddForcedConvVec(const TConversionVector& types) {
    ForcedConversion.insert(ForcedConversion.end(), types.begin(), types.end());
}

}  // namespace zelk
