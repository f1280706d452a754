#pragma once
// The nodes of a net. TNetPlace is a Petri-net circle or a PRAP condition (a
// box with rounded ends and its identifier tab); TNetTransition a Petri-net
// bar or a PRAP operation (a box with its identifier tab, framed twice when
// it is the initial operation); TNetConnector a numbered square linking two
// parts of a net drawn apart. Besides their painting, nodes know where an
// edge meets their outline, and a PRAP condition enumerates its paths to the
// next operations.
//
// Object numbers: a PRAP operation is 10000 + the operation's identifier, a
// condition drawn from a model field keeps the field's identifier until the
// place list renumbers it, connectors lie above 20000 and show their number
// less 20000.

#include "neteditor/elements/net_element.h"
#include "netmodel/net_transition_ref.h"
#include "shared/integer_list.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TNetEdge;
class TNetConnector;
class TNetPlace;
class TNetTransition;

inline constexpr std::int32_t OperationNumberBase = 10000;
inline constexpr std::int32_t ConnectorNumberBase = 20000;

// The edge with a number (none when there is none).
using TKanteByNumber = std::function<TNetEdge*(std::int32_t ANr)>;
// The connector with a number (none when there is none).
using TConnectorByNumber = std::function<TNetConnector*(std::int32_t ANr)>;
// A condition met twice on one path.
using TOnRepeat = std::function<void(TNetPlace* Sender)>;

class TNetPlace final : public TNetObject {
public:
    TNetPlace(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
              const TGetPictureEvent& pictureEvent, TKindOfNet netKind);
    // A further drawing of a place: net kind, picture event, size, colours
    // and (PRAP) field type of the source.
    TNetPlace(TGraphPaintBox& paintBox, const TNetPlace& source);
    // A PRAP place drawing a model field: its name, type and number, the
    // field as ancestor, at (0, 0).
    TNetPlace(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
              const TGetPictureEvent& pictureEvent, TKindOfNet netKind, TInterField& field);
    ~TNetPlace() override;

    static TNetColorsRect GetInitialColors();

    std::int32_t GetRepeatedNumber() const { return FRepeatedNumber; }
    // The operation from which this drawing of the condition is reached (not owned).
    TNetTransition* GetSourceOperation() const;
    void SetSourceOperation(TNetTransition* operation);

    using TNetObject::PaintingRect;
    // Always the place form: a PRAP condition is wider by its height.
    TRect PaintingRect(bool flag) override { return TNetObject::PaintingRect(true); }
    TRect GetMyRect() { return PaintingRect(true); }
    using TNetObject::Paint;
    void Paint(bool erase) override;
    bool TouchesView(const TRect& view) override;
    bool ViewArea(TRect& area) override;
    TPoint CalcMeeting(const TPoint& point) override;
    using TNetObject::IsMyText;
    bool IsMyText(const TRect& rect) override { return false; }

    // The condition paths from this condition to the next operations: every
    // path found goes to paths, with the operation reached in targets (-1 for
    // an edge ending nowhere, -2 for a condition met again). A path holds +n
    // for leaving condition n by its "Y" edge, -n for its "N" edge. False
    // exactly when the outputs along the way are one "Y" and one "N" edge
    // each, without repetition and without a connector leading nowhere.
    bool GetPathInfo(const TPath& path, TPathList& paths, TIntegerList& targets,
                     const TKanteByNumber& edgeByNumber, const TOnRepeat& onRepeat,
                     const TConnectorByNumber& connectors);

protected:
    void ForgetReferencesTo(const TNetObject* node) override;

private:
    void SetupPrap();
    // Appends the number, telling onRepeat first when the path holds it already.
    void AppendToPath(TPath& path, std::int32_t number, const TOnRepeat& onRepeat);
    // One node an output leads to (through a connector or directly).
    bool FollowTarget(TNetObject* target, std::int32_t signedNumber, TPath& cur, TPathList& paths,
                      TIntegerList& targets, const TKanteByNumber& edgeByNumber,
                      const TOnRepeat& onRepeat, const TConnectorByNumber& connectors);

    std::int32_t FRepeatedNumber = 0;
    TNetObject* FSourceOperation = nullptr;
};

class TNetTransition final : public TNetObject, public TNetTransitionRef {
public:
    TNetTransition(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                   const TGetPictureEvent& pictureEvent, TKindOfNet netKind);
    // A PRAP operation of a model field's type (name, number, ancestor and
    // position are the transition list's to set).
    TNetTransition(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                   const TGetPictureEvent& pictureEvent, TKindOfNet netKind,
                   const TInterField& field);

    static TNetColorsRect GetInitialColors();

    // The ancestor's ID, -1 without ancestor.
    std::int32_t GetFieldID() const override;
    std::int32_t GetObjNr() const override { return TNetElement::GetObjNr(); }

    using TNetObject::PaintingRect;
    // The box without the place's extra width; an initial operation reaches
    // 3 zoomed units lower.
    TRect PaintingRect(bool flag) override;
    TRect GetMyRect() { return PaintingRect(false); }
    TRect OwnRect() override;
    using TNetObject::Paint;
    void Paint(bool erase) override;
    bool TouchesView(const TRect& view) override;
    bool ViewArea(TRect& area) override;
    TPoint CalcMeeting(const TPoint& point) override;
    using TNetObject::IsMyText;
    bool IsMyText(const TRect& rect) override { return false; }

private:
    void SetupPrap();
    bool IsInitial() const { return FFieldType == ft_Initial_Operation; }
};

class TNetConnector final : public TNetObject {
public:
    TNetConnector(TGraphPaintBox& paintBox, const TNetColorsRect& colors, std::int32_t size,
                  const TGetPictureEvent& pictureEvent, TKindOfNet netKind);

    static TNetColorsRect GetInitialColors() { return TNetElement::GetInitialColors(); }

    // Name and object number of the opposite connector (empty and 0: none).
    std::string Opponent;
    std::int32_t OpponentNr = 0;

    // The node's section with the opposite connector.
    void WriteToFile(TMappedIniFile& ini) const override;
    void ReadFromFile(const TMappedIniFile& ini) override;

    using TNetObject::PaintingRect;
    // The square of side 2 x object size + 2.
    TRect PaintingRect(bool flag) override { return TNetObject::PaintingRect(); }
    TRect GetMyRect() { return PaintingRect(false); }
    using TNetObject::Paint;
    void Paint(bool erase) override;
    TPoint CalcMeeting(const TPoint& point) override;
};

}  // namespace zelk
