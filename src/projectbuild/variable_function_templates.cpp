/*
 * Turns the function of a variable into Structured Text from names and keys alone, keeping no
 * state between calls. The order matters to the caller: test the operand count, add what
 * GeneratedVariables returns to the list, and only then ask FunctionStatements for the texts,
 * since it fetches the key of a generated variable by name through a callback. Both functions form
 * these names from the same suffixes, so a naming rule changed in one must be changed in the
 * other. CounterSequenceFault stands apart and only judges the order of functions on one counter.
 */
#include "projectbuild/variable_function_templates.h"

#include "shared/format.h"
#include "shared/language_facts.h"

namespace zelk {

namespace {

// Suffixes of the generated variables.
constexpr char TimerOutput[] = ".Q";
// The suffixes with a dot address an output of the block itself. The dotted whole, such as
// "C1.QU", is also the name under which the variable stands in the list.
constexpr char CounterUpOutput[] = ".QU";
constexpr char CounterDownOutput[] = ".QD";
// The suffix does not settle the type. On a signal "_R" names an R_Trig instance; on the owner it
// names a BOOL flag for fcRaiseFallEdge but again an R_Trig instance for fcSingleArithmetic.
constexpr char RaisingSuffix[] = "_R";
constexpr char FallingSuffix[] = "_F";
constexpr char SingleFlagSuffix[] = "_RKey";

// The comment formats (two blanks after "of" in the trigger's, as stored).
constexpr char TimerOutputComment[] = "binary output of timer (\"%s\")";
constexpr char CounterOutputComment[] = "binary ouput of counter (\"%s\")";
constexpr char TriggerComment[] = "trigger FB of  \"%s\"";

// The counter input a counting function drives.
const char* CounterInput(TFormulaType function) {
    // The only caller passes the two counting functions and the reset, so the default stands for
    // the reset.
    switch (function) {
        case fcCounterBackEntry: return "CD";
        case fcCounterFrontEntry: return "CU";
        default: return "R";
    }
}

// Example: block "T1" with suffix ".Q" gives the BOOL variable "T1.Q", while the comment names the
// block alone.
TGeneratedVariable Output(const std::string& block, const char* suffix, const char* comment) {
    return {block + suffix, strDataType[dtBOOL], dtBOOL, ioOut, FormatChosen(comment, block)};
}

TGeneratedVariable Trigger(const std::string& name, TDataType dataType, const std::string& of) {
    return {name, strDataType[dataType], dataType, ioLocalStatic, Format(TriggerComment, of)};
}

// Unlike Trigger, the type is fixed to BOOL and the storage is chosen by the caller, because the
// flag of a single calculation does not live in the same place for each language.
TGeneratedVariable Flag(const std::string& name, TStorageType storage, const std::string& of) {
    return {name, strDataType[dtBOOL], dtBOOL, storage, Format(TriggerComment, of)};
}

// The call of an edge instance: "<instance>(CLK:= <signal>, Q=> <output>);".
std::string EdgeCall(const std::string& instance, const std::string& signal,
                     const std::string& output) {
    // With "S_R", "S" and "M" this gives "S_R(CLK:= S, Q=> M);".
    return Format("%s(CLK:= %s, Q=> %s);", instance, signal, output);
}

}  // namespace

TOperandCount OperandCountOf(TFormulaType function) {
    // Two operands mean a block and its value. A function not listed here is held to exactly one.
    switch (function) {
        case fcCreateTimer:
        case fcInitCounter: return {2, false};
        case fcCompare:
        case fcRaiseFallEdge:
        case fcArithmetic:
        case fcSingleArithmetic: return {1, true};
        default: return {1, false};
    }
}

bool OperandCountFits(TFormulaType function, std::int32_t rows) {
    const TOperandCount count = OperandCountOf(function);
    // Three rows fail for fcInitCounter but pass for fcArithmetic. No rows fail for each function,
    // as no Count is below 1.
    return count.AtLeast ? rows >= count.Count : rows == count.Count;
}

bool IsPostStatement(TFormulaType function) {
    // Comparisons, edges and the reading of timer and counter outputs fall to the default and so
    // go to the pre-statements, as would a new function not entered here.
    switch (function) {
        case fcCreateTimer:
        case fcInitCounter:
        case fcCounterBackEntry:
        case fcCounterFrontEntry:
        case fcCounterReset:
        case fcArithmetic:
        case fcSingleArithmetic: return true;
        default: return false;
    }
}

bool NamesOperands(TFormulaType function) {
    // A function added later counts as naming its operands, so the caller will look up each
    // operand's name in the list for it.
    return function != fcCompare && function != fcArithmetic && function != fcSingleArithmetic;
}

std::vector<TGeneratedVariable> GeneratedVariables(TFormulaType function,
                                                   const std::string& owner,
                                                   const std::vector<std::string>& operands,
                                                   TLanguage language) {
    const std::string first = operands.empty() ? std::string() : operands.front();
    switch (function) {
        case fcTimerGoneOff: return {Output(first, TimerOutput, TimerOutputComment)};
        case fcCounterUpOff: return {Output(first, CounterUpOutput, CounterOutputComment)};
        case fcCounterDownOff: return {Output(first, CounterDownOutput, CounterOutputComment)};
        case fcRaisingEdge: return {Trigger(first + RaisingSuffix, dtR_Trig, first)};
        case fcFallingEdge: return {Trigger(first + FallingSuffix, dtF_Trig, first)};
        case fcRaiseFallEdge: {
            // The signals' instances per operand; the owner's two flags once,
            // as every operand's statement writes the same two.
            std::vector<TGeneratedVariable> generated;
            // For owner "M" and signals "A" and "B" the order is A_R, A_F, M_R, M_F, B_R, B_F. A
            // signal given twice yields its names twice; the caller skips those already in the
            // list.
            for (std::size_t i = 0; i < operands.size(); ++i) {
                const std::string& signal = operands[i];
                generated.push_back(Trigger(signal + RaisingSuffix, dtR_Trig, signal));
                generated.push_back(Trigger(signal + FallingSuffix, dtF_Trig, signal));
                if (i > 0) continue;
                generated.push_back(
                    Flag(owner + RaisingSuffix, ioLocalStatic, owner + RaisingSuffix));
                generated.push_back(
                    Flag(owner + FallingSuffix, ioLocalStatic, owner + FallingSuffix));
            }
            return generated;
        }
        case fcSingleArithmetic:
            // The flag keeps its value between the cycles where the vendor's
            // compiler needs that.
            return {Flag(owner + SingleFlagSuffix,
                         LanguageFacts(language).StaticHelperVariables() ? ioLocalStatic : ioLocalTemp, owner),
                    Trigger(owner + RaisingSuffix, dtR_Trig, owner)};
        default: return {};
    }
}

std::vector<TFunctionStatement> FunctionStatements(TFormulaType function,
                                                   const TStatementVariable& owner,
                                                   const std::vector<TStatementVariable>& operands,
                                                   const std::string& formula,
                                                   const TGeneratedKey& generatedKey) {
    // A position past the end gives an empty name and key 0 instead of an invalid access, since
    // the count is not tested in this function.
    const auto operand = [&](std::size_t at) {
        return at < operands.size() ? operands[at] : TStatementVariable{};
    };
    // The callback is asked at the moment the text is built, so the variable must already be in
    // the list by then.
    const auto generated = [&](const std::string& name) {
        return TStatementVariable{name, generatedKey(name)};
    };
    // Owner first, then the keys of every operand.
    const auto ownerAndOperands = [&](const std::string& text) {
        // The formula text is not parsed here, so its variables cannot be put in order of
        // appearance; the operands follow in parameter order.
        TFunctionStatement statement{text, {owner.Key}};
        for (const TStatementVariable& o : operands) statement.Keys.push_back(o.Key);
        return statement;
    };
    const auto output = [&](const char* suffix) {
        // For owner "M" and timer "T1" the text is "M:= T1.Q;". The second key belongs to the
        // variable "T1.Q", not to the timer.
        const TStatementVariable out = generated(operand(0).Name + suffix);
        return TFunctionStatement{Format("%s:= %s%s;", owner.Name, operand(0).Name, suffix),
                                  {owner.Key, out.Key}};
    };

    switch (function) {
        case fcCreateTimer:
        case fcInitCounter: {
            const TStatementVariable block = operand(0), value = operand(1);
            const char* format = function == fcCreateTimer ? "%s(IN:= %s, PT:= %s);"
                                                           : "%s(LD:= %s, PV:= %s);";
            return {{FormatChosen(format, block.Name, owner.Name, value.Name),
                     {block.Key, owner.Key, value.Key}}};
        }
        case fcTimerGoneOff: return {output(TimerOutput)};
        case fcCounterUpOff: return {output(CounterUpOutput)};
        case fcCounterDownOff: return {output(CounterDownOutput)};
        case fcCounterBackEntry:
        case fcCounterFrontEntry:
        case fcCounterReset: {
            // The owner drives the input: counting up on "C1" by "M" gives "C1(CU:= M);".
            const TStatementVariable counter = operand(0);
            return {{Format("%s(%s:= %s);", counter.Name, CounterInput(function), owner.Name),
                     {counter.Key, owner.Key}}};
        }
        case fcCompare: return {ownerAndOperands(Format("%s := %s", owner.Name, formula))};
        case fcRaisingEdge:
        case fcFallingEdge: {
            const TStatementVariable signal = operand(0);
            const TStatementVariable instance = generated(
                signal.Name + (function == fcRaisingEdge ? RaisingSuffix : FallingSuffix));
            return {{EdgeCall(instance.Name, signal.Name, owner.Name),
                     {instance.Key, signal.Key, owner.Key}}};
        }
        case fcRaiseFallEdge: {
            const TStatementVariable raised = generated(owner.Name + RaisingSuffix);
            const TStatementVariable fallen = generated(owner.Name + FallingSuffix);
            std::vector<TFunctionStatement> statements;
            for (const TStatementVariable& signal : operands) {
                const TStatementVariable r = generated(signal.Name + RaisingSuffix);
                const TStatementVariable f = generated(signal.Name + FallingSuffix);
                // For "M" and signal "A" the text is "A_R(CLK:= A, Q=> M_R);A_F(CLK:= A, Q=>
                // M_F);M := M_R OR M_F;". It names nine variables, so there are nine keys, and
                // those of A, M_R and M_F appear twice. Removing the repeats would shift the keys
                // against the names.
                statements.push_back(
                    {EdgeCall(r.Name, signal.Name, raised.Name) +
                         EdgeCall(f.Name, signal.Name, fallen.Name) +
                         Format("%s := %s OR %s;", owner.Name, raised.Name, fallen.Name),
                     {r.Key, signal.Key, raised.Key, f.Key, signal.Key, fallen.Key, owner.Key,
                      raised.Key, fallen.Key}});
            }
            return statements;
        }
        case fcArithmetic:
            // The formula runs in each cycle in which the owner is true, in contrast to the single
            // calculation below.
            return {ownerAndOperands(Format("IF %s THEN %s END_IF;", owner.Name, formula))};
        case fcSingleArithmetic: {
            const TStatementVariable trigger = generated(owner.Name + RaisingSuffix);
            const TStatementVariable flag = generated(owner.Name + SingleFlagSuffix);
            // The edge instance sets the flag only in the cycle in which the owner turns true, so
            // the formula runs once per rise. The flag's key stands twice because the text names
            // it as the output and again in the IF.
            TFunctionStatement statement{
                EdgeCall(trigger.Name, owner.Name, flag.Name) +
                    Format("IF %s THEN %s END_IF;", flag.Name, formula),
                {trigger.Key, owner.Key, flag.Key, flag.Key}};
            for (const TStatementVariable& o : operands) statement.Keys.push_back(o.Key);
            return {statement};
        }
        default: return {};
    }
}

std::optional<std::size_t> CounterSequenceFault(const std::vector<TFormulaType>& sequence,
                                                std::int64_t last) {
    // A misplaced entry counts as a fault only before position last; at last or beyond it, it ends
    // the sequence without complaint. The signed comparison also holds for a last of -1.
    const auto endsEarly = [&](std::size_t at) -> std::optional<std::size_t> {
        if (static_cast<std::int64_t>(at) < last) return at;
        return std::nullopt;
    };
    std::size_t i = 0;
    while (i < sequence.size()) {
        const TFormulaType entry = sequence[i];
        // Only the first entry can be an output here, since each later round starts on a counting
        // function. A lone output with last 0 passes; followed by another formula it is the fault.
        if (entry == fcCounterUpOff || entry == fcCounterDownOff) return endsEarly(i);
        // A sequence that opens with anything else, such as a reset, passes without a look at the
        // rest.
        if (entry != fcCounterBackEntry && entry != fcCounterFrontEntry) return std::nullopt;
        // Counting in one direction, with its own output, up to the first
        // other function: counting the other way goes on from there.
        const bool down = entry == fcCounterBackEntry;
        const TFormulaType output = down ? fcCounterDownOff : fcCounterUpOff;
        const TFormulaType other = down ? fcCounterFrontEntry : fcCounterBackEntry;
        // The entry at i matches itself, so j moves on by at least one and the outer loop is sure
        // to end.
        std::size_t j = i;
        while (j < sequence.size() && (sequence[j] == entry || sequence[j] == output)) ++j;
        if (j == sequence.size()) return std::nullopt;
        // Example: front entry, down output, front entry with last 2. The run stops at j = 1, the
        // down output is not the back entry that could continue, and 1 is below 2, so position 1
        // is reported. With a back entry at 1 the check would go on from there in the other
        // direction.
        if (sequence[j] != other) return endsEarly(j);
        i = j;
    }
    // Reached only for an empty sequence, because each other path returns inside the loop.
    return std::nullopt;
}

}  // namespace zelk
