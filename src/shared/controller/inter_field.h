#pragma once
// TInterField: one field of the net interface script (a module, transition,
// operation, condition ...) with its identifier, name, type, condition,
// source and position (module number, colon, transition number). Changes of
// the identifying values are offered to OnChange first; a refusal is reported
// through OnStatusInformation and leaves the old value. The net model derives
// its module and transition classes from it.

#include "shared/integer_list.h"
#include "shared/io_const.h"

#include <cstdint>
#include <string>

namespace zelk {

class TInterField {
public:
    TInterField() = default;
    // A field with the defaults, then Copy(field).
    TInterField(const TInterField& field);
    TInterField& operator=(const TInterField&) = delete;
    virtual ~TInterField() = default;

    // Takes over the values, the position, NodeType, ExtraValue, a copy of
    // Numbers and the handlers OnChange and OnStatusInformation (not
    // OnGetBaseIDName). No handler is asked.
    void Copy(const TInterField& field);

    std::int32_t ID() const { return FID; }
    const std::string& Name() const { return FName; }
    TFieldTypes FieldType() const { return FFieldType; }
    std::int32_t CondID() const { return FCondID; }
    bool CondState() const { return FCondState; }
    TNodeSource SOURCE() const { return FSOURCE; }
    const std::string& CurrentPos() const { return FCurrentPos; }
    TGraphicNodeType NodeType() const { return FNodeType; }
    std::int32_t ExtraValue() const { return FExtraValue; }
    TIntegerList& Numbers() { return FNumbers; }
    const TIntegerList& Numbers() const { return FNumbers; }

    // Guarded setters: OnChange(piChange, this, accept) decides; without a
    // handler every change is accepted. SetID and SetName store nothing when
    // refused; the others hold the new value while the refusal is reported
    // and then restore the old one. SetName drops leading blanks and control
    // characters.
    void SetID(std::int32_t value);
    void SetName(const std::string& value);
    void SetSOURCE(TNodeSource value);
    void SetFieldType(TFieldTypes value);
    void SetCondID(std::int32_t value);
    void SetCondState(bool value);

    // A list that indexes fields by their ID (the operations of a net model)
    // marks the fields it holds. Every later change of a marked field's ID,
    // by SetID or Copy, is counted in KeyChanges, so that such a list knows
    // when its index may no longer match the IDs. Copies are not marked.
    void SetKeyed(bool keyed) { FKeyed = keyed; }
    static std::uint64_t KeyChanges();

    // Unguarded values, set by the net model.
    void SetCurrentPos(const std::string& value) { FCurrentPos = value; }
    void SetNodeType(TGraphicNodeType value) { FNodeType = value; }
    void SetExtraValue(std::int32_t value) { FExtraValue = value; }

    // SetCondID with the value of a valid integer text; other texts are ignored.
    void SetCondIdAsString(const std::string& text);
    std::string GetCondIdAsString() const;
    std::string GetIDAsString() const;
    // Sets CondState without asking OnChange.
    void SetCondStateAsString(const std::string& text);
    // "TRUE" or "FALSE".
    std::string GetCondStateAsString() const;
    // Drops one leading blank, then sets SOURCE without asking OnChange.
    void SetSourceAsStr(const std::string& text);
    std::string GetSOURCEAsStr() const;

    // Position. A part that is missing or no valid integer reads as the empty
    // text; a missing module part is also reported ("Modul " + position, flInfo).
    std::string GetModulNrStr();
    std::string GetTransitionNrStr() const;
    // Only a valid integer text changes the position; OnChange is not asked.
    void SetModulNrStr(const std::string& text);
    void SetTransitionNrStr(const std::string& text);
    void SetDirectCurrentPos(std::int32_t modul, std::int32_t transition);
    // The module number, 0 when there is none.
    std::int32_t GetModulIndx();
    // Start (from 1) and length of the module part (part 1) or the transition
    // part (part 2) of the position; 0 and 0 when the part is missing.
    void ChckCurrentPos(int part, int& start, int& length) const;

    void DoStatusInformation(TGraphFlags kind, const std::string& text);
    // OnGetBaseIDName(this) when set, else the empty text.
    std::string GetBaseFlagName();

    // True when "TRUE" ignoring case.
    static bool StringToBoolean(const std::string& text);
    static std::string SourceString(TNodeSource source);
    // An unknown text gives nsoNotSpecified.
    static TNodeSource StringToNodeSource(const std::string& text);
    // "PETRI-NET" found gives knPetri, else "ZUVI-ZEZ" gives knPRAP.
    static TKindOfNet NetKindFromString(const std::string& text);
    // The opening section format of a module, transition, pre place, post
    // place or step; the empty text for other node types.
    static std::string FramefromIndex(TGraphicNodeType nodeType);
    // Not empty and a whole integer.
    static bool ChckCorrectNumber(const std::string& text);

    TNetInterfaceChange OnChange;
    TStatusInformation OnStatusInformation;
    TNetGetBaseIDName OnGetBaseIDName;

protected:
    // Asks OnChange; true when the change may be made.
    bool AcceptChange();
    void ReportRefusal(const char* key, const std::string& value);

    std::int32_t FID = -1;
    std::string FName;
    TFieldTypes FFieldType = ft_not_specified;
    std::int32_t FCondID = -1;
    bool FCondState = false;
    TNodeSource FSOURCE = nsoNotSpecified;
    std::string FCurrentPos = ":";
    TGraphicNodeType FNodeType = gntModul;
    std::int32_t FExtraValue = 6;
    TIntegerList FNumbers;

private:
    void StoreID(std::int32_t value);

    bool FKeyed = false;
};

}  // namespace zelk
