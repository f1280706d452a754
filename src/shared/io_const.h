#pragma once
// The vocabulary of a net's texts shared by the net model, the net editor and
// the design environment: field types, node kinds, sections, sources, net
// kinds and editing states with their texts, the keywords and formats of the
// net interface script, the event types of the net components, and the
// page size and layout steps of net printing.
// The texts are written into stored files: spelled exactly, never translated.

#include "shared/domain_enums.h"
#include "shared/enum_set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zelk {

class TInterField;
// The drawing surface every net element and print page paints on
// (shared/canvas.h).
class TCanvas;

// A point on a drawing in device or layout units.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// The address of a printed page: column and row, both from 0. Pages are
// numbered from 1 row by row.
struct TPageArray {
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    bool operator==(const TPageArray&) const = default;
};

// --- Field types -----------------------------------------------------------

enum TFieldTypes : std::uint8_t {
    ft_sys_template_coordinator, ft_usr_coor_type, ft_coor_comp, ft_sys_coor_input, ft_coor_reset,
    ft_coor_pause, ft_sys_coor_output, ft_sys_coor_step, ft_usr_coor_step, ft_start, ft_step,
    ft_sys_coor_timestep, ft_usr_coor_timestep, ft_timestep, ft_sys_coor_sequencer,
    ft_usr_coor_sequencer, ft_coor_sequencer, ft_coor_steps_reset, ft_coor_steps_nw,
    ft_coor_steps_set, ft_coor_timesequencer, ft_Initial_Operation, ft_Operation, ft_Condition,
    ft_not_specified
};

inline constexpr std::array<const char*, ft_not_specified + 1> StrFieldTypes = {
    "SYS_TEMPLATE_COORDINATOR", "USR_COOR_TYPE", "COOR_COMP", "SYS_COOR_INPUT", "COOR_RESET",
    "COOR_PAUSE", "SYS_COOR_OUTPUT", "SYS_COOR_STEP", "USR_COOR_STEP", "START", "STEP",
    "SYS_COOR_TIMESTEP", "USR_COOR_TIMESTEP", "TIMESTEP", "SYS_COOR_SEQUENCER",
    "USR_COOR_SEQUENCER", "COOR_SEQUENCER", "COOR_STEPS_RESET", "COOR_STEPS_NW", "COOR_STEPS_SET",
    "COOR_TIMESEQUENCER", "INITIAL_OPERATION", "OPERATION", "CONDITION", ""};

// --- Node and section kinds ------------------------------------------------

enum TGraphicNodeType : std::uint8_t {
    gntModul, gntTransition, gntPrePlace, gntPostPlace, gntStep, gntEdge, gntConnector,
    gntOperation, gntCondition, gntDestination, gntOccupancy, gntStabilityPath,
    gntInitialOperation, gntTransitionPath, gntEqual, gntSource, gntTranslation, gntAllConditions,
    gntFirstCondition, gntNotSpecified
};
using TGraphicTypes = EnumSet<TGraphicNodeType, 32>;

inline constexpr std::array<const char*, gntNotSpecified + 1> StrGraphicNodeType = {
    "[MODUL]", "[TRANSITION]", "[PRE PLACES]", "[POST PLACES]", "[STEP]", "", "", "OPERATION",
    "[CONDITIONS]", "[DESTINATION]", "EXECUTED VARIABLES IN OPERATION", "STABILITY PATH",
    "INITIAL OPERATION", "TRANSITION PATH", "EQUIVALENCE RELATIONS", "[SOURCE]", "TIME STAMP", "",
    "", ""};

// --- Sections of the net interface script ----------------------------------

enum TStructureType : std::uint8_t {
    stMODUL, stMODUL_END, stTRANSITION, stTRANSITION_END, stPRE_PLACES, stPRE_PLACES_END,
    stPOST_PLACES, stPOST_PLACES_END, stSTEP, stSTEP_END, stSOURCE, stSOURCE_END, stDESTINATION,
    stDESTINATION_END, stCONDITION, stCONDITION_END, stINITIAL, stNoStructure
};

// Section lines; "%u" stands for the module or element number.
inline constexpr std::array<const char*, stNoStructure + 1> StrStructureType = {
    "[MODUL] %u", "[END MODUL] %u", "[TRANSITION] %u", "[END TRANSITION] %u",
    "[PRE PLACES] %u", "[END PRE] %u", "[POST PLACES] %u", "[END POST] %u", "[STEP] %u",
    "[END STEP] %u", "[SOURCE] %u", "[END SOURCE] %u", "[DESTINATION] %u",
    "[END DESTINATION] %u", "[CONDITIONS] %u", "[END CONDITIONS] %u", "[INITIAL OPERATION] %u",
    ""};

// --- Source of an interface field ------------------------------------------

enum TNodeSource : std::uint8_t {
    nsoNothing, nsoTemplateComponent, nsoTemplateParameter, nsoEquipmentComponent,
    nsoEquipmentParameter, nsoNotSpecified
};

inline constexpr const char* nso_Nothing_Str = "nsoNothing";
inline constexpr const char* nso_TemplateComponent_Str = "nsoTemplateComponent";
inline constexpr const char* nso_TemplateParameter_Str = "nsoTemplateParameter";
inline constexpr const char* nso_EquipmentComponent_Str = "nsoEquipmentComponent";
inline constexpr const char* nso_EquipmentParameter_Str = "nsoEquipmentParameter";
inline constexpr const char* nso_NotSpecified_Str = "nsoNotSpecified";

inline constexpr std::array<const char*, nsoNotSpecified + 1> StrNodeSource = {
    nso_Nothing_Str,           nso_TemplateComponent_Str,  nso_TemplateParameter_Str,
    nso_EquipmentComponent_Str, nso_EquipmentParameter_Str, nso_NotSpecified_Str};

// --- Kind of net -----------------------------------------------------------

enum TKindOfNet : std::uint8_t { knPetri, knPRAP, knNotSpecified };

inline constexpr const char* knPetri_Str = "PETRI-NET";
inline constexpr const char* knPRAP_Str = "ZUVI-ZEZ";
inline constexpr const char* knNotSpecified_Str = "";
inline constexpr const char* NetKind_Str = "NETKIND";

// --- Editing state of the net interface script -----------------------------

enum TNetInterfaceState : std::uint8_t {
    piInactive, piChange, piUpDate, piDelete, piInsert, piOnline
};

inline constexpr const char* piInactive_Str = "Inactive";
inline constexpr const char* piChange_Str = "Edit";
inline constexpr const char* piUpDate_Str = "Update";
inline constexpr const char* piDelete_Str = "Delete";
inline constexpr const char* piInsert_Str = "Insert";

// --- Keywords and formats of the net texts ---------------------------------

inline constexpr const char* KeyValue_Str = "%s = %s";
// A position: module number, colon, transition number.
inline constexpr const char* InterfaceField_Str = "%s:%s";
inline constexpr const char* FieldDelimiter_Str = ",";
inline constexpr const char* FieldEqual_Str = "=";
inline constexpr const char* Version_Str = "VERSION";
inline constexpr const char* Name_Str = "NAME";
inline constexpr const char* ID_Str = "ID";
inline constexpr const char* TYPE_Str = "TYPE";
inline constexpr const char* CONDID_Str = "CONDID";
inline constexpr const char* CONDSTATE_Str = "CONDSTATE";
// Suffix of the back-up files of the net texts.
inline constexpr const char* BackUp_Ext = "_bak";

// Text to value: exact, case-sensitive comparison in ordinal order; the first
// equal entry wins, no match gives the last value. Empty entries take part,
// so the empty text gives gntEdge for Str2GraphicNodeType.
TFieldTypes Str2FieldTypes(const std::string& text);
TGraphicNodeType Str2GraphicNodeType(const std::string& text);
// Compares with the section formats as written, "%u" included.
TStructureType Str2StructureType(const std::string& text);

// --- Event types of the net components -------------------------------------

// Asked before a field changes; clearing Accept refuses the change.
using TNetInterfaceChange =
    std::function<void(TNetInterfaceState State, TInterField* Field, bool& Accept)>;
// A status line.
using TStatusInformation = std::function<void(TGraphFlags f, const std::string& S)>;
// The base name of a field.
using TNetGetBaseIDName = std::function<std::string(TInterField* Sender)>;
using TNetStateChange = std::function<void(TNetInterfaceState State)>;
// Sender is the component that raised the event, passed as an opaque pointer.
using TBuildEvent = std::function<void(void* Sender, TGraphFlags aFlag)>;
using TRightButtonDownEvent =
    std::function<void(TInterField* Sender, TPoint Position, TGraphicTypes GraphicObject,
                       bool& Accept, const bool ForcedAccess)>;
using TOnHintInformation = std::function<void(TInterField* Sender, TPoint Position,
                                              TGraphicNodeType GraphicObject, std::string& Text)>;
using TGetString = std::function<std::string()>;
using TPrintingWidth = std::function<std::int32_t(const std::string& Text)>;
// Draws one print page.
using TViewPageEvent = std::function<void(TCanvas* Canvas, const TPageArray& Page)>;

// --- Page layout of net printing -------------------------------------------
// The values that printing changes (Inch, Divider, resolutions, printer
// margins, FieldTextSize, CurrentPage) live in Globals(), together with the
// conversions between printer dots and layout units that read them
// (shared/global_settings.h); these never change.

// The A4 page in hundredths of a millimetre.
inline constexpr std::int32_t A4_Width = 21000;
inline constexpr std::int32_t A4_Height = 29700;

inline constexpr std::int32_t m1 = 1, m10 = 10, m15 = 15, m20 = 20, m25 = 25, m35 = 35, m50 = 50,
                              m150 = 150, m950 = 950, m1050 = 1050, m1750 = 1750, m2050 = 2050,
                              m2250 = 2250, m3750 = 3750, m4250 = 4250;

// Millimetre steps in hundredths of a millimetre.
inline constexpr std::int32_t mm1 = 100, mm2 = 200, mm3 = 300, mm4 = 400, mm5 = 500, mm6 = 600,
                              mm7 = 700, mm8 = 800, mm9 = 900, mm10 = 1000, mm12 = 1200,
                              mm13 = 1300, mm14 = 1400, mm15 = 1500, mm18 = 1800, mm20 = 2000,
                              mm22 = 2200, mm23 = 2300, mm25 = 2500, mm30 = 3000, mm35 = 3500,
                              mm38 = 3800, mm40 = 4000, mm42 = 4200, mm45 = 4500, mm50 = 5000,
                              mm60 = 6000, mm65 = 6500, mm70 = 7000, mm75 = 7500, mm80 = 8000,
                              mm85 = 8500, mm90 = 9000, mm95 = 9500, mm100 = 10000,
                              mm105 = 10500, mm110 = 11000, mm115 = 11500, mm120 = 12000,
                              mm125 = 12500, mm130 = 13000, mm135 = 13500, mm145 = 14500,
                              mm150 = 15000;

// high when value > high, else the larger of low and value.
std::int32_t ValueBetween(std::int32_t low, std::int32_t high, std::int32_t value);

}  // namespace zelk
