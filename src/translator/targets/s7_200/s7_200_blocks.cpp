// The S7-200 writer's calls of standard function blocks: on-delay timers and
// edge detectors. Counters and user function blocks are not built.

#include "translator/targets/s7_200/s7_200_writer.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/resource_s7.h"
#include "translator/targets/s7_200/s7_200_operands.h"

namespace zelk {

namespace {

// Looks for "22" anywhere in the processor type: "CPU 224" passes, "CPU 216" does not. Formal
// parameters can be named as operands only where this holds.
bool SymbolicOperands() { return Globals().ProcessorType.find("22") != std::string::npos; }

}  // namespace

// A missing parameter and one with nothing connected both come back as null, so callers test once
// and may then use Expression directly.
TAriParam* TS7_200::Param(TFunctionBlock& block, const std::string& name) const {
    TAriParam* param = block.GetParamByName(name);
    return param && param->Expression ? param : nullptr;
}

void TS7_200::WriteFBInvocation(TFunctionBlock& block) {
    NeedsAlwaysOn = true;
    switch (block.BlockType) {
    case dtTON: WriteTimer(block); return;
    // There is no return after this call: the switch relies on Unsupported not coming back, or a
    // counter would run on into WriteTrigger.
    case dtCTUD: Unsupported("Counter not yet implemented.");
    case dtR_Trig:
    case dtF_Trig:
    case dtRF_Trig: WriteTrigger(block); return;
    default:
        Unsupported("Calls of user function blocks are not supported in S7-200: \"" + block.Name +
                    "\"");
    }
}

// Checks the timer's number, resolution and inputs first, then writes the input's logic and
// finally the start line. The preset takes one of three ways: an INT count as it stands, a
// constant TIME divided during translation, or a TIME variable divided by the generated code.
void TS7_200::WriteTimer(TFunctionBlock& block) {
    const std::string& number = block.Address;
    if (number.empty()) {
        MessageDlg("The TIMER " + block.Name + " is not assigned to a Timer Number!" + "\n\r" +
                       "Type in to the Field \"Address\". Attention: An exception will follow.",
                   mtError, {mbOK});
        Unsupported("The TIMER " + block.Name + " is not assigned to a Timer Number!");
    }
    // A number used twice draws a message only; the translation goes on and writes this timer with
    // the same number.
    if (!FTimers.insert(number).second)
        MessageDlg("Timer No " + number + " already used! Please choose another one.", mtError,
                   {mbOK});
    // Zero stands for a number without resolution on this processor. Refusing it here also
    // protects the divisions by resolution below.
    const std::int32_t resolution = TimerAufloesung(number);
    if (resolution == 0)
        Unsupported(Format("The timer %s of \"%s\" has no resolution on the processor \"%s\": "
                           "it cannot be started.",
                           number, block.Name, Globals().ProcessorType));
    TAriParam* in = Param(block, "IN");
    TAriParam* pt = Param(block, "PT");
    if (!in || !pt) Unsupported("The TIMER " + block.Name + " needs its inputs IN and PT.");
    // The preset is looked up by its name first; failing that, the variable attached to the
    // expression itself is taken.
    const TMsr* preset = MsrList->GetMsrByName(pt->Expression->Name);
    if (!preset)
        if (auto* leaf = dynamic_cast<const TAriVariable*>(pt->Expression.get()))
            preset = leaf->Msr;
    const std::string inputValue =
        "A TIMER INPUT VALUE must be assigned with the data type TIME and a constant time "
        "value\n\ror the data type INTEGER and a counting factor as CONSTANT or an address.";
    if (!preset) Unsupported(inputValue);

    // The timer's input is the top of the logic stack; the lines computing
    // its preset run while the input holds, which is when the timer reads it.
    WriteAriNode(*in->Expression);
    // The branches below append just the preset to this text: a constant, an operand or AC0.
    const std::string ton = Bef(_TimerON_) + number + ",";
    const std::string start = "Start " + block.Name + ", Zeitfaktor auf AC0";
    const TStorageType storage = preset->StorageType;

    // An INT preset is a plain count in steps of the timer's resolution: 50 on a 100 ms timer
    // means 5 seconds. It is passed on without conversion.
    if (preset->DataType == dtINT) {
        const bool formal = storage == ioIn || storage == ioOut || storage == ioInAndOut;
        if (!(storage == ioConstant || IsAddressedStorage(storage) ||
              (formal && SymbolicOperands())))
            Unsupported("A counting factor of timer, \"" + preset->InitialValue() + "\"," + "\n\r" +
                        "must be assigned as CONSTANT, ADDRESS INPUT, ADDRESS OUTPUT or ADDRESS "
                        "MEMORY and" +
                        "\n\r" + "only for CPU 22x series as INPUT, resp.");
        if (storage == ioConstant)
            Logic(ton + preset->InitialValue(), "Zeitfaktor: " + preset->InitialValue());
        else if (formal)
            Logic(ton + TS7_200Operands::FormatVariablenName(*preset),
                  "Zeitfaktor auf Formalparameter");
        else
            Logic(ton + OperandText(*preset), "Zeitfaktor auf Adresse");
        return;
    }
    if (preset->DataType != dtTIME) Unsupported(inputValue);

    const std::string& value = preset->InitialValue();
    // A TIME with an initial value is worked out now and must therefore be a constant; one without
    // is read when the program runs.
    if (!value.empty()) {
        if (storage != ioConstant)
            Unsupported("A duration \"" + value + "\" of timer " + number +
                        ", must be assigned as CONSTANT");
        std::int32_t millis = 0;
        if (!TryStrToInt(ConvertTime(value, block.Name), millis) || millis < 0)
            Unsupported("The duration \"" + value + "\" of timer " + number +
                        " cannot be read as a time.");
        // The division cuts off, and the added step makes up for it: 1050 ms at 100 ms gives 10 +
        // 1 = 11. An exact 1000 ms also gives 11, and 0 ms gives 1.
        const std::int32_t count = millis / resolution + 1;
        // The preset is a signed 16-bit number. At a resolution of 10 ms the longest accepted time
        // is 327669 ms, which gives 32766 + 1 = 32767.
        if (count > 0x7FFF)
            Unsupported("The current timer " + number + "\n\r" + "cannot fullfill the demand of " +
                        IntToStr(millis) + "ms." + "\n\r" + "Press HELP and choose another Timer.");
        Logic(ton + IntToStr(count), "Zeitdauer: " + IntToStr(millis) + "ms");
        return;
    }
    std::string source;
    // This range test depends on the order of the TStorageType enumerators: the kinds from ioIn to
    // ioLocalStatic must stay together.
    if (storage >= ioIn && storage <= ioLocalStatic) {
        if (!SymbolicOperands())
            Unsupported("Concerning Timer " + block.Name + "\n\r" +
                        "USAGEs Input, Output and Local Static for PT Value only with CPU 22x!!");
        source = TS7_200Operands::FormatVariablenName(*preset);
        Conditional("MOVD  0,AC0", "Accu0 prepared on 32bit");
    } else if (IsAddressedStorage(storage)) {
        source = OperandText(*preset);
    } else {
        Unsupported(inputValue);
    }
    // The preset is divided in the accumulator; the variable keeps its time.
    Conditional("MOVD " + source + ",AC0", preset->Name);
    // A TIME counts milliseconds, so 5000 in AC0 divided by a resolution of 100 leaves the count
    // 50.
    Conditional(Format("/D %d,AC0", resolution), "Change TIME into Count Value");
    // Comes last because the timer takes its preset from AC0, which the lines above have to fill
    // first.
    Logic(ton + "AC0", start);
}

// The clock's value is put on the logic stack, EU or ED turns it into a pulse for one scan, and
// the assignment to Q stores that pulse. The three steps work on the same stack top and must stay
// in this order.
void TS7_200::WriteTrigger(TFunctionBlock& block) {
    TAriParam* clock = Param(block, "CLK");
    if (!clock) Unsupported("The edge detector " + block.Name + " has no input CLK.");
    WriteAriNode(*clock->Expression);
    switch (block.BlockType) {
    case dtR_Trig: Logic("EU"); break;
    case dtF_Trig: Logic("ED"); break;
    // WriteFBInvocation sends dtRF_Trig here too; there is no instruction for both edges, so it
    // ends in this exception.
    default: throw Exception("internal error in \"TS7_200.WriteTrigger\"");
    }
    TAriParam* q = Param(block, "Q");
    // Q is optional: without it the pulse is not stored anywhere.
    if (!q) return;
    TExpression& output = *q->Expression;
    switch (output.StorageType) {
    case ioIn:
    case ioOut:
    case ioInAndOut:
        if (SymbolicOperands()) {
            Logic(Format("=     #%s", output.Name));
        } else {
            MessageDlg("In connection with the processor " + Globals().ProcessorType + "\n\r" +
                           "you must type in an address for " + output.Name,
                       mtInformation, {mbOK});
            // The translation continues after the message, and this line marks the spot where the
            // operand is absent.
            Logic("=     NO ADDRESS");
        }
        return;
    case ioLocalStatic:
    // LeafText may replace a static or temporary by its V memory address, so the name goes along
    // as the line's comment.
    case ioLocalTemp: Logic("=     " + LeafText(output), output.Name); return;
    case ioAddrIn:
    case ioAddrOut:
    case ioAddrMem: Logic("=     " + LeafText(output)); return;
    default:
        Unsupported("The output Q of the edge detector " + block.Name + " cannot be written to \"" +
                    output.Name + "\".");
    }
}

}  // namespace zelk
