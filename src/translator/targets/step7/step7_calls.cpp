// Calls in STEP 7: the standard blocks mapped onto S5 timers, counters and
// edge instructions; calls of user function blocks and functions; call
// statements given as text; block returns.

#include "translator/targets/step7/step7_writer.h"

#include "shared/format.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "statemachine/std_functions.h"
#include "translator/targets/step7/step7_program_entry.h"

#include <cctype>

namespace zelk {

namespace {

// The actual bound to a formal parameter by name, or nullptr.
TExpression* Actual(const TFunctionBlock& block, const char* formal) {
    // The expression stays owned by the block's parameter. A formal the block does not have and a
    // formal without an expression both give nullptr, so callers handle the two cases alike, as
    // "not connected".
    const TAriParam* param = block.GetParamByName(formal);
    return param ? param->Expression.get() : nullptr;
}

// The dot belongs here so that "Motor.Speed" passes as one name and "1.5" passes as a literal. The
// cast matters for characters above 127: where char is signed they are negative, and isalnum is
// undefined for such values.
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// TRUE and FALSE are refused in either letter case, so WriteCallFunction passes them on to
// IsLiteral instead of putting "#" in front of them. A first character that is a letter or "_"
// keeps "10" and "16#FF" out, and empty text is no name.
bool IsName(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    for (char c : text)
        if (!IsNameCharacter(c)) return false;
    const std::string upper = UpperCase(text);
    return upper != "TRUE" && upper != "FALSE";
}

// A literal: a sign, then letters, digits, "_", ".", "#", and a sign only
// behind an exponent's E.
bool IsLiteral(const std::string& text) {
    if (text.empty()) return false;
    // In "-5" the sign stands first and in "1.5E-3" it follows the E, so both pass. In "A+B" the
    // plus follows an "A", which makes the text an expression, and it is refused.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sign = c == '+' || c == '-';
        if (sign && (i == 0 || text[i - 1] == 'E' || text[i - 1] == 'e')) continue;
        if (!IsNameCharacter(c) && c != '#') return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- dispatch

void TStep7::WriteFBInvocation(TFunctionBlock& block) {
    // WriteTrigger accepts only the rising and the falling kind, so a dtRF_Trig block ends in the
    // exception there.
    switch (block.BlockType) {
    case dtTON: WriteTimer(block); break;
    case dtCTUD: WriteCounter(block); break;
    case dtR_Trig:
    case dtF_Trig:
    case dtRF_Trig: WriteTrigger(block); break;
    default:
        // A block type without a case of its own must come from a user function block node.
        // Another kind of node is an internal error, not a mistake in the user's formula.
        if (block.NodeType != ndFB) throw Exception("internal error");
        WriteDerivedFB(block);
        break;
    }
}

void TStep7::WriteFBReturn(TAriNode& node) {
    if (node.Value == "RETURN") {
        // BEA ends the block whatever the result of logic operation is at that point.
        Ausgabe("BEA", "", true, true);
        return;
    }
    // Statements that open a data block or load an address register are passed through as written,
    // for example "AUF DB10". On a shorter value compare looks only at the characters there are,
    // so it simply comes out unequal.
    if (node.Value.compare(0, 4, "AUF ") == 0 || node.Value.compare(0, 3, "LAR") == 0) {
        Ausgabe(node.Value, "", true, true);
        return;
    }
    throw Exception("The expression \"" + node.Name + "\" with the value \"" + node.Value +
                    "\" is not valid in Step 7.");
}

// ---------------------------------------------------------------- timer

void TStep7::WriteTimer(TFunctionBlock& block) {
    const TExpression* presetActual = Actual(block, "PT");
    if (!presetActual)
        throw Exception(Format("The timer \"%s\" has no preset time PT.", block.Name));
    // The preset is looked up by the name of the actual, because the storage type of that variable
    // decides below how the time gets into accumulator 1.
    const TMsr& preset = VariableNamed(presetActual->Name, "preset time");
    // The start condition is kept in a lambda because each branch writes it at its own moment:
    // after any library call, whose code can change the result of logic operation, and before the
    // load, which leaves that result alone. Without an IN actual it writes nothing.
    auto writeStart = [this, &block] {
        if (TExpression* start = Actual(block, "IN")) WriteAriNode(*start);
    };
    const TStorageType usage = preset.StorageType;

    // The timer start expects an S5TIME word in accumulator 1, so a TIME value cannot be loaded as
    // it stands. A constant with an empty initial value does not enter this branch and is judged
    // by the later conditions.
    if (usage == ioConstant && !preset.InitialValue().empty()) {
        // A fixed time: its S5TIME word is known now.
        const std::string word = ConvertTIME2S7time(preset.InitialValue());
        writeStart();
        AusgabeBef(_LW16_, word, LineComment(preset));
    } else if (usage == ioIn || usage == ioInAndOut || usage == ioLocalStatic) {
        // A variable time: converted into the S5TIME variable when the block runs.
        const TMsr& conversion = *MsrList->GetMsrByVarKey(TimerConvVarKey);
        // FC 40 does the conversion in the controller, because the value is unknown at translation
        // time. The call has to precede the start condition, otherwise the called block could
        // overwrite the result that starts the timer.
        Ausgabe("CALL  \"TIM_S5TI\" (",
                "Please insert \"FC 40\" from \"Standard Library -> IEC Function Blocks -> "
                "Blocks\" into your project",
                true, false);
        Ausgabe(Format("   IN:= %s,", OperandText(preset)), LineComment(preset), true, false);
        Ausgabe(Format("   RET_VAL:= %s)", OperandText(conversion)), "TempVariable", true, true);
        writeStart();
        AusgabeBef(_LW16_, TimerConvVarKey);
    } else if (preset.DataType == dtTIME && IsAddressedStorage(usage)) {
        writeStart();
        AusgabeBef(_LW16_, OperandText(preset), LineComment(preset));
    } else {
        // Without a usage that gives the timer its time there is nothing to load.
        throw Exception(
            "The TIMER INPUT with the NAME " + preset.Name + " and with the statement " +
            preset.Comment + "\n\r" + "EITHER includes a wrong USAGE: " + strStorageType[usage] +
            "  Please assign \"constant\" if there is a fixed time value or "
            "\"input\" otherwise." +
            "\n\r" +
            "OR if it is hard addressed, a wrong Datatype:" + preset.GetDataTypeAsString());
    }
    // A branch that does not throw arrives here with the time in accumulator 1 and the start
    // condition, if IN is connected, in the result of logic operation. These are the two things
    // the start instruction reads, so nothing may be written in between that changes them.
    AusgabeBef(_TIMER_START_, VariableNamed(block.Name, "timer"));
}

// The S5 timer counts its time down: the elapsed time is the preset less
// the time left, read back through the library's S5TIME conversion.
void TStep7::WriteElapsedTime(const TMsr& timer) {
    const TFunctionBlock* call = nullptr;
    const TStatementList& statements = *MsrList->PostStatements;
    // The preset is known only from the statement that calls the timer, so that statement is
    // searched for by node type and name. The first match ends the search. No match, or a call
    // without PT, leads to the exception below.
    for (std::int32_t i = 0; i < statements.Count() && !call; ++i)
        if (statements.GetStatement(i)->NodeType == ndFB &&
            statements.GetStatement(i)->Name == timer.Name)
            call = dynamic_cast<const TFunctionBlock*>(statements.GetStatement(i));
    const TExpression* presetActual = call ? Actual(*call, "PT") : nullptr;
    if (!presetActual)
        throw Exception(
            Format("The elapsed time of timer \"%s\" is read, but the member's "
                   "formulas do not call the timer with a preset time.",
                   timer.Name));
    const TMsr& preset = VariableNamed(presetActual->Name, "preset time");
    const std::string conversion = OperandText(*MsrList->GetMsrByVarKey(TimerConvVarKey));
    const std::string elapsed = OperandText(*MsrList->GetMsrByVarKey(ElapsedTimeVarKey));

    // The BCD load delivers the time left together with its time base, which is the S5TIME layout
    // FC 33 expects. It is parked in the same conversion variable that WriteTimer uses, so the
    // content holds only until the next timer conversion.
    AusgabeBef(_LBCD_, OperandText(timer), "BCD value of timer");
    AusgabeBef(_EQByte_, conversion, LineComment(timer));
    Ausgabe("CALL  \"S5TI_TIM\" (",
            "Please insert \"FC 33\" from \"Standard Library -> IEC Function Blocks -> Blocks\" "
            "into your project",
            true, false);
    Ausgabe(Format("   IN:= %s,", conversion), "Format S5Time", true, false);
    Ausgabe(Format("   RET_VAL:= %s)", elapsed), "Timerwert im Format TIME", true, true);
    // The order of the two loads matters: the second load pushes the preset into accumulator 2,
    // and -D takes accumulator 1 from accumulator 2. With a preset of 10 s and 3 s left this gives
    // 10000 - 3000 = 7000 ms. Swapped loads would reverse the sign.
    Ausgabe("L   " + OperandText(preset), LineComment(preset), true, true);
    AusgabeBef(_LD32_, elapsed, "Value of timer");
    Ausgabe("-D;", "Der Akku enth\xE4lt ET", true, false);
}

// ---------------------------------------------------------------- counter

void TStep7::WriteCounter(TFunctionBlock& block) {
    TMsr& counter = VariableNamed(block.Name, "counter");
    // The table fixes the order of the instructions: count up, count down, reset, and the load
    // after the loop. Each condition is followed at once by its instruction, because the
    // instruction acts on the result of logic operation just formed. Unconnected inputs are
    // skipped.
    const std::pair<const char*, Befehl> inputs[] = {
        {"CU", _COUNT_FORWARD_}, {"CD", _COUNT_BACKWARD_}, {"R", _COUNTER_RESET_}};
    for (const auto& [formal, instruction] : inputs) {
        if (TExpression* actual = Actual(block, formal)) {
            WriteAriNode(*actual);
            AusgabeBef(instruction, counter);
        }
    }
    TExpression* load = Actual(block, "LD");
    // PV matters only when the counter is loaded, so a counter without LD may leave it
    // unconnected.
    if (!load) return;
    const TExpression* presetActual = Actual(block, "PV");
    if (!presetActual)
        throw Exception(
            Format("The counter \"%s\" is loaded (LD) without a value PV.", block.Name));
    const TMsr& preset = VariableNamed(presetActual->Name, "counter value");
    // A constant is checked while translating. Text that is no number and negative values get the
    // first message, values above the limit the second: "-1" fails in the first test, "1000" in
    // the second, and "25" goes on as "C#25".
    if (preset.StorageType == ioConstant) {
        const std::string& value = preset.InitialValue();
        std::int32_t count = 0;
        if (!TryStrToInt(value, count) || count < 0)
            throw Exception(
                Format("The counter value \"%s\" of \"%s\" must be a number from 0 "
                       "to 999.",
                       value, block.Name));
        if (count > MaxCounterValue)
            throw Exception("Der Z\xE4hlwert \"" + value +
                            "\"\r\ndarf 999 nicht \xFC"
                            "bersteigen. Siehe Z\xE4hlglied: \"" +
                            block.Name);
        WriteAriNode(*load);
        // The prefix C# makes the constant a BCD counter value, the form the set instruction reads
        // from accumulator 1, so no ITB is needed in this branch.
        AusgabeBef(_LW16_, "C#" + value, preset.Measurement);
    } else {
        WriteAriNode(*load);
        WriteAriNode(*Actual(block, "PV"));
        WriteINT2BCD();
        WriteAriNode(*load);
    }
    AusgabeBef(_COUNTER_START_, counter);
}

// A counter is set from BCD digits, while an INT variable is binary. ITB rewrites accumulator 1 in
// place: 25 is 16#0019 before and 16#0025 after.
void TStep7::WriteINT2BCD() { Ausgabe("ITB", "INT to BCD (Signum + 3 digits)", true, true); }

// ---------------------------------------------------------------- edge detector

void TStep7::WriteTrigger(TFunctionBlock& block) {
    if (block.BlockType != dtR_Trig && block.BlockType != dtF_Trig)
        throw Exception("internal error in \"TStep7.WriteTrigger\"");
    // FP and FN compare the result of logic operation with the memory bit and then store the new
    // state in it. The bit must therefore keep its value from cycle to cycle and serve one
    // detector only. For a block named "Start" it is the variable "Start_OLD", which has to exist
    // already.
    if (TExpression* clock = Actual(block, "CLK")) {
        WriteAriNode(*clock);
        const TMsr& memory = VariableNamed(block.Name + "_OLD", "edge memory");
        Ausgabe(FormatChosen(block.BlockType == dtR_Trig ? "FP  %s" : "FN  %s", OperandText(memory)), "",
                true, true);
    }
    // The edge result is still in the result of logic operation here, so Q is assigned directly
    // behind the FP or FN. The assignment needs an operand that can be written to, which rules out
    // literals, operators and calls.
    if (TExpression* output = Actual(block, "Q")) {
        const auto* leaf = dynamic_cast<const TAriVariable*>(output);
        if (!leaf || !leaf->Msr || output->NodeType != ndVariable)
            throw Exception(Format("The output Q of \"%s\" must be given a variable.", block.Name));
        Ausgabe(Format("=    %s", OperandText(*leaf->Msr)), "", true, true);
    }
}

// ---------------------------------------------------------------- user blocks

// A block parameter takes its declared type only: STEP 7 converts nothing.
void TStep7::CheckParameterType(const TAriParam& formal) {
    // Callers make sure that the formal has an expression. An actual of type dtANY passes, since
    // an untyped literal takes on the formal's type later in ActualParameterText.
    const TExpression& actual = *formal.Expression;
    const TDataType type = actual.GetDataType();
    if (type == dtANY || formal.AllowedTypes.Contains(type)) return;
    TDataType declared = formal.GetDataType();
    // This loop serves the message only: it names the first allowed type in enumeration order. If
    // the set holds none of them, the formal's own data type is shown.
    for (int t = dtANY; t <= dtPointer; ++t)
        if (formal.AllowedTypes.Contains(static_cast<TDataType>(t))) {
            declared = static_cast<TDataType>(t);
            break;
        }
    throw Exception(Format("Mismatch of Data Types: FORMAL \"%s / %s\" | ACTUAL \"%s / %s\"",
                           formal.Name, DataTypeText(declared), actual.Name, DataTypeText(type)));
}

std::string TStep7::ActualParameterText(const TAriParam& formal, const std::string& block) const {
    const TExpression& actual = *formal.Expression;
    // An untyped literal is written in the formal's type, so "5" for a REAL parameter becomes
    // "5.0".
    if (actual.NodeType == ndLiteral && actual.GetDataType() == dtANY)
        return UntypedLiteralText(actual, formal.GetDataType());
    const auto* leaf = dynamic_cast<const TAriVariable*>(&actual);
    // The value of a function call is a TAriVariable as well, but it comes into being by writing a
    // call of its own, so it cannot serve as an operand inside another parameter list.
    if (leaf && leaf->Msr && !dynamic_cast<const TAriFunctionReturn*>(leaf))
        return OperandText(*leaf->Msr);
    throw Exception(
        Format("The actual parameter \"%s\" of \"%s\" in the call of \"%s\" must be a "
               "variable or a literal in STEP 7.",
               actual.GetFormula(std::string()), formal.Name, block));
}

void TStep7::WriteParameterLines(const TParamLines& lines) {
    std::vector<std::string> all;
    for (const auto* group : {&lines.Inputs, &lines.Results, &lines.Outputs, &lines.InOuts})
        all.insert(all.end(), group->begin(), group->end());
    // The lines are gathered over all groups first, because a line takes a comma only if another
    // follows, possibly from a later group. Two inputs and one output give two lines with a comma
    // and one without. With no lines at all only the closing bracket follows.
    for (std::size_t i = 0; i < all.size(); ++i)
        Ausgabe(i + 1 < all.size() ? all[i] + "," : all[i], "", true, false);
    Ausgabe(")", "", true, true);
}

void TStep7::WriteDerivedFB(TFunctionBlock& block) {
    AusgabeBef(_CALL_, VariableNamed(block.Name, "instance"));
    TParamLines lines;
    for (const auto& param : block.Params) {
        // An unconnected parameter may be left out here, because a function block keeps its
        // parameters in the instance data block and works with the stored value. A function has no
        // such memory, which is why WriteDerivedFC throws instead.
        if (!param->Expression) continue;
        CheckParameterType(*param);
        const std::string line =
            Format("  %s := %s", param->Name, ActualParameterText(*param, block.Name));
        switch (param->ParamStorage) {
        case ioIn: lines.Inputs.push_back(line); break;
        case ioOut: lines.Outputs.push_back(line); break;
        case ioInAndOut: lines.InOuts.push_back(line); break;
        default: break;
        }
    }
    WriteParameterLines(lines);
}

bool TStep7::WriteDerivedFC(TAriFunction* call) {
    if (!call) return false;
    const TAriFunction& function = *call;
    Ausgabe(Bef(_CALL_) + "   " + function.Name + "(", "", true, false);
    // The result buffer the compile pass made for the function's value.
    const TMsr* result = nullptr;
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        if (v.DataType == function.DataType && v.Name.compare(0, 9, "FC_Result") == 0) result = &v;
    }
    // The missing buffer is reported only when its name is needed, so a function that neither
    // lists its value as a parameter nor has one of the types loaded below gets by without one.
    auto resultName = [&]() -> const std::string& {
        if (!result)
            throw Exception(
                Format("internal error: no result buffer for the function \"%s\".", function.Name));
        return result->Name;
    };
    TParamLines lines;
    for (const auto& param : function.Params) {
        if (param->Expression) {
            CheckParameterType(*param);
            const std::string line =
                Format("  %s := %s", param->Name, ActualParameterText(*param, function.Name));
            if (param->ParamStorage == ioIn) lines.Inputs.push_back(line);
            if (param->ParamStorage == ioOut) lines.Outputs.push_back(line);
        } else if (param->Name == function.Name) {
            // A formal without an actual that bears the function's own name stands for the
            // function's value. It is written as RET_VAL and receives the result buffer as a local
            // variable, hence the "#".
            lines.Results.push_back(Format("  %s := #%s", "RET_VAL", resultName()));
        } else {
            // STEP 7 calls a function with all its parameters.
            throw Exception("In the Function \"" + function.Name +
                            "\"\n\rexists an unsigned "
                            "parameter \"" +
                            param->Name + "\".\n\rDisconnect it and compile once more.");
        }
    }
    WriteParameterLines(lines);
    // After the call the value lies in the buffer. Loading it here lets the surrounding expression
    // treat the call like any operand: a BOOL ends up in the result of logic operation, the other
    // listed types in accumulator 1.
    switch (function.DataType) {
    case dtBOOL: AusgabeBef(_LOAD_, "#" + resultName(), ""); break;
    case dtBYTE:
    case dtWORD:
    case dtSINT:
    case dtINT: AusgabeBef(_LW16_, "#" + resultName(), ""); break;
    case dtDWORD:
    case dtDINT:
    case dtREAL:
    case dtTIME: AusgabeBef(_LD32_, "#" + resultName(), ""); break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------- call statements

// "name(p1:=a,p2=>b)": outputs are assigned with ":=" in STEP 7 too; an
// actual that names a variable gets its operand text, a literal stays.
void TStep7::WriteCallFunction(const std::string& call) {
    // Spaces go first, so the pieces cut at the bracket, the commas and the "=" can be looked up
    // as names without trimming.
    const std::string text = DeleteSpace(call);
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        throw Exception(Format("The call \"%s\" has no parameter list.", call));
    Ausgabe("CALL " + text.substr(0, open) + "(", "", true, false);

    // The order of the tests decides. A known variable comes first, then any other name, which is
    // taken as a local one and gets "#", and only then a literal. "E5" would satisfy both IsName
    // and IsLiteral and is therefore treated as a name. An empty actual stays empty.
    auto actualText = [&](const std::string& actual) {
        if (actual.empty()) return actual;
        if (const TMsr* variable = MsrList->GetMsrByName(actual)) return OperandText(*variable);
        if (IsName(actual)) return "#" + actual;
        if (IsLiteral(actual)) return actual;
        throw Exception(
            Format("The actual parameter \"%s\" of the call \"%s\" must be a "
                   "variable or a literal in STEP 7.",
                   actual, call));
    };
    std::string rest = text.substr(open + 1);
    // Each pass takes one field up to the next comma. For "name(p1:=a,p2=>b)" the fields are
    // "p1:=a" and "p2=>b)". The pass that finds no comma is the last.
    for (bool last = false; !last;) {
        const std::size_t comma = rest.find(',');
        last = comma == std::string::npos;
        std::string field = last ? rest : rest.substr(0, comma);
        rest = last ? std::string() : rest.substr(comma + 1);
        if (const std::size_t arrow = field.find("=>"); arrow != std::string::npos)
            field.replace(arrow, 2, ":=");
        // The last field carries the closing bracket.
        const bool closes = last && !field.empty() && field.back() == ')';
        // The bracket comes off before the lookup, as "b)" would match no variable, and goes back
        // on afterwards. In "name()" the only field is ")", whose empty actual leaves just the
        // bracket.
        if (closes) field.pop_back();
        const std::size_t assign = field.find('=');
        // Since "=>" has already become ":=", one search for "=" covers inputs and outputs: in
        // "p2:=b" it stands at index 3 and the actual starts at 4. A field without "=" is taken as
        // an actual from its first character.
        const std::size_t actualStart = assign == std::string::npos ? 0 : assign + 1;
        field = field.substr(0, actualStart) + actualText(field.substr(actualStart));
        if (closes) field += ")";
        Ausgabe(fTab + field + (last ? "" : ","), "", true, last);
    }
}

}  // namespace zelk
