#pragma once
// TNetGraphFile: the net graph file a panel holds, the stored form of its
// drawing (an ini text, TMappedIniFile), with the header texts of a PRAP
// net (editor, order, project, object lines, last access). It writes a
// drawing into the file, updates the header alone, reads the header of a
// file handed in and builds a drawing from the file.
//
// The file: section "Main" (remarks, project, file identifier 815, format
// version, net kind, the PRAP header, the element counts), the index
// sections "Positions", "Transitions", "Connectors" and "Lines" (each only
// when its list is not empty), one section per node named by its object
// number (places, transitions, connectors) and one per edge, "K" + its
// number (element_sections.cpp).
//
// Graph files come from other projects: a load builds a new drawing aside
// and hands it over only when it is whole; a file it cannot read is refused
// with one message box and changes nothing.

#include "neteditor/elements/net_drawing.h"
#include "neteditor/surface/net_editor_types.h"
#include "neteditor/elements/net_element.h"
#include "shared/io_const.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

class TGraphPaintBox;
class TNetInterface;

// Whether the element's position, text offset and (an edge's) way points
// lie within MaxWorldCoordinate of the origin, as a loaded drawing's do.
bool InsideDrawing(const TNetObject& element);

// What a load takes from the panel that will show the drawing.
struct TGraphLoadSettings {
    // Grid step and object size in grid steps: elements are raster x object
    // size world units large.
    std::int32_t Raster = 16;
    std::int32_t ObjectSize = 2;
    std::int32_t ArrowSize = 4;
    TNetColorsRect PlaceColors = TNetPlace::GetInitialColors();
    TNetColorsRect TransitionColors = TNetTransition::GetInitialColors();
    TNetColorsRect ConnectorColors = TNetConnector::GetInitialColors();
    TNetColorsRect EdgeColors = TNetEdge::GetInitialColors();
    TGetPictureEvent PictureEvent;
    TOnDetectFitNodes FitNodes;
};

class TNetGraphFile {
public:
    // The file identifier written into and expected in every graph file.
    static constexpr std::int32_t GraphFileID = 815;
    static constexpr const char* FormatVersion = "1.1.1.0";
    // Files of this version hold node positions and edge ends half an
    // element size up and left of where they belong.
    static constexpr const char* ShiftedVersion = "1.1.0.0";

    // The PRAP header texts.
    std::string Editor;
    std::string Order;
    std::string Project;
    // "YYYY-MM-DD hh:mm:ss" of the last store.
    std::string LastAccess;
    TStringList Objects;

    // The file held, null before the first SetPlexorFile or StoreData.
    const TMappedIniFile* File() const { return FFile.get(); }

    // Holds a copy of the lines as the file (nothing without lines) and
    // reads its PRAP header: Editor ("unnamed"), Order ("no order"),
    // Project, LastAccess, and the object lines ObjectCount of "Object0" ...
    // or, with ObjectCount 0 or missing, the one line "Object".
    void SetPlexorFile(const TStringList* lines);
    // Appends the text lines of the file held to the list; nothing without
    // a file or a list.
    void GetPlexorFile(TStringList* lines) const;

    // Writes the drawing as the whole file (made when none is held). For a
    // PRAP net LastAccess becomes the time of the project's clock first.
    void StoreData(const TNetDrawing& drawing, TKindOfNet netKind);
    // Updates only the header of the file (made when none is held).
    void StoreGraphicInformation(TKindOfNet netKind);
    // Holds no file any more (the header texts stay).
    void Forget() { FFile.reset(); }

    // A new drawing built from the file held, its elements painting on the
    // paint box and drawing new fields of the net model; netKind takes the
    // file's net kind. Null without a file, and when the file is refused
    // (another identifier, a way point or edge number that is no number, a
    // position, text offset or way point farther from the origin than
    // MaxWorldCoordinate, a model refusing a field): one box "Failure loading Graphic-Script"
    // ("Refused"), netKind and everything else unchanged. Edge ends naming
    // no node stay empty and are listed in one box "Should never be seen"
    // ("Error?").
    std::unique_ptr<TNetDrawing> RetrieveData(TGraphPaintBox& paintBox, TNetInterface& model,
                                              const TGraphLoadSettings& settings,
                                              TKindOfNet& netKind) const;

private:
    TMappedIniFile& HeldFile();
    void WritePrapHeader(TMappedIniFile& ini) const;

    std::unique_ptr<TMappedIniFile> FFile;
};

}  // namespace zelk
