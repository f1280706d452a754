/*
 * Drives an S7 controller through the calls of a PRODAVE backend and turns its result codes and
 * exceptions into link errors with readable texts. Stations are entered into a table first, and
 * Open hands that table to the library. Each data method then pairs a constant description of its
 * operation with a small lambda for the backend call and gives both to DataCall. There the buffer
 * is checked, the call made and the result judged, so the data methods share one set of rules.
 * Connection failures are raised as EHWLink, data failures as EHWLinkData with area, start and
 * amount.
 */
#include "runtimelink/prodave.h"

#include "shared/exception.h"
#include "shared/format.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace zelk {

// What the library's data calls say of themselves in the texts of their errors.
struct TS7DataOp {
    const char* Name;      // for the texts of the buffer checks
    // Its placeholders must follow the order in which OpText passes the arguments: result, DB
    // number if HasDB is set, start, amount.
    const char* Internal;  // when the call raised: "result" 0 (%x)
    const char* Failed;    // when the result is not 0
    // Must agree with the placeholder in Failed, because DataCall passes an unsigned number when
    // it is set and a string when it is not.
    bool FailedShowsHex;   // Failed shows the result (%x), not its text (%s)
    bool HasDB;            // the texts name the DB number before start and amount
    bool NamesProvider;    // Failed ends with the provider's name (%s)
    // Goes into the EHWLinkData that is raised, so a handler can tell the area without parsing the
    // text.
    TProviderType Type;
    // Scales the amount to bytes for the buffer checks: 10 words need 20 bytes, 10 bytes need 10.
    std::int32_t UnitBytes;  // bytes per unit of the amount
    // Set for reads, whose answered length is compared with the amount; for a write the result
    // code alone decides.
    bool Read;
};

namespace {

// The results of the library and their texts, by code.
struct TErrorEntry {
    std::int32_t Code;
    const char* Text;
};

// ErrorText searches this table by halves, so a new entry belongs at its place in the order of
// codes. Some codes share a text, 247 and 248 for instance, so a text does not lead back to one
// code. Letters outside ASCII are single-byte escapes. A literal is split after such an escape
// when the next letter is also a hex digit, as in "\xFC" "berschritten", since the escape would
// otherwise swallow the b and the e.
constexpr TErrorEntry ErrorTexts[] = {
    {202, "keine Resourcen verf\xFCgbar"},
    {203, "configuration error"},
    {205, "illegal call"},
    {206, "Baugruppe nicht gefunden"},
    {207, "Treiber nicht geladen"},
    {208, "hardware fehler"},
    {209, "software fehler"},
    {210, "memory fehler"},
    {215, "keine message"},
    {216, "speicher fehler"},
    {219, "interner timeout"},
    {225, "zu viele offene Kan\xE4le "},
    {226, "interner fehler"},
    {231, "hardware fehler"},
    {233, "sin_serv.exe nicht gestartet"},
    {234, "gesch\xFCtzt"},
    {240, "scp db file does not exist"},
    {241, "Kein global dos speicher verf\xFCgbar"},
    {242, "Fehler beim Senden"},
    {243, "Fehler beim Empfangen "},
    {244, "Ger\xE4t nicht vorhanden"},
    {245, "falsches subsystem "},
    {246, "unbekannter code"},
    {247, "Puffer zu klein"},
    {248, "Puffer zu klein"},
    {249, "Falsches Protokoll"},
    {251, "Empfangsfehler"},
    {257, "Verbindung nicht aufgebaut / parametriert "},
    {266, "Negative Quittung empfangen / Timeout-Fehler"},
    {268, "Daten nicht vorhanden oder gesperrt"},
    {298, "kein Systemspeicher mehr"},
    {302, "Falscher Parameter"},
    {306, "kein Speicher im DPRAM"},
    {513, "Falsche Schnittstelle angegeben"},
    {514, "Maximalanzahl Schnittstellen \xFC" "berschritten"},
    {515, "PRODAVE schon initialisiert"},
    {516, "falsche Parameterliste"},
    {517, "PRODAVE nicht initialisiert"},
    {518, "Handle kann nicht gesetzt werden"},
    {519, "Datensegment kann nicht gesperrt werden"},
    {768, "Initialisierungsfehler"},
    {769, "Initialisierungsfehler"},
    {770, "Baustein zu klein, DW ist nicht vorhanden "},
    {771, "Bausteingrenze \xFC" "berschritten, anzahl korrigieren"},
    {784, "keine HW gefunden "},
    {785, "HW defekt"},
    {786, "falsche config param "},
    {787, "falsche baudrate/interruptvector"},
    {788, "HSA falsch parametriert"},
    {789, "MPI-Address-Fehler"},
    {790, "HW device schon vergeben"},
    {791, "interrupt nicht verf\xFCgbar"},
    {792, "interrupt belegt"},
    {793, "sap nicht belegt"},
    {794, "keine remote station gefunden"},
    {795, "interner Fehler"},
    {796, "system Fehler"},
    {797, "fehler puffer gr\xF6\xDF" "e"},
    {800, "Hardwarefehler"},
    {801, "DLL Funktion fehler"},
    {816, "Versionskonflikt"},
    {817, "Fehler com config"},
    {818, "Hardwarefehler"},
    {819, "com nicht konfiguriert"},
    {820, "com nicht verf\xFCgbar"},
    {821, "serial drv in use"},
    {822, "keine Verbindung"},
    {823, "Auftrag abgelehnt"},
    {896, "interner Fehler"},
    {897, "Hardwarefehler"},
    {898, "Kein Treiber oder Device gefunden"},
    {900, "Kein Treiber oder Device gefunden"},
    {1023, "Systemfehler"},
    {2048, "Toolbox belegt"},
    {16385, "Verbindung nicht bekannt"},
    {16386, "Verbindung nicht aufgebaut / parametriert "},
    {16387, "Verbindung wird gerade aufgebaut"},
    {16388, "Verbindung ist zusammengebrochen"},
    {32768, "Funktion bereits aktiv belegt"},
    {32769, "in diesem Betriebszustand nicht erlaubt"},
    {33025, "Hardwarefehler"},
    {33027, "Objektzugriff nicht erlaubt"},
    {33028, "Kontext wird nicht unterstuetzt"},
    {33029, "ung\xFCltige Adresse"},
    {33030, "Typ (Datenart) nicht unterst\xFCtzt"},
    {33031, "Typ (Datenart) nicht konsistent"},
    {33034, "Objekt nicht existent"},
    {33537, "Speicherplatz auf CPU nicht ausreichend"},
    {33796, "gravierender Fehler"},
    {34048, "Falsche PDU-Groesse"},
    {34562, "Adresse ung\xFCltig"},
    {53761, "Syntaxfehler Bausteinname"},
    {53762, "Syntaxfehler Funktionsparameter"},
    {53763, "Syntaxfehler Bausteintyp"},
    {53764, "kein eingeketteter Baustein im Speichermedium"},
    {53765, "Objekt bereits vorhanden"},
    {53766, "Objekt bereits vorhanden"},
    {53767, "Baustein im EPROM vorhanden"},
    {53769, "Baustein nicht vorhanden "},
    {53774, "kein Baustein vorhanden"},
    {53776, "Bausteinnummer zu gro\xDF"},
    {53825, "Schutzstufe der Funktion nicht ausreichend "},
    {54278, "Information nicht vorhanden"},
    {61185, "Falsche ID2"},
    {65531, "TeleService Library nicht gefunden"},
    {65534, "unbekannter Fehler FFFE hex"},
    {65535, "Timeout-Fehler. Schnittstelle \xFC" "berpr\xFC" "fen"},
};

// Comparing with >= makes a repeated code fail as well as a wrong order, so a code leads to
// exactly one entry.
constexpr bool SortedByCode() {
    for (std::size_t i = 1; i < std::size(ErrorTexts); ++i)
        if (ErrorTexts[i - 1].Code >= ErrorTexts[i].Code) return false;
    return true;
}
// Checked while compiling: an entry added, dropped or misplaced stops the build until the table
// and the count agree again.
static_assert(std::size(ErrorTexts) == 107 && SortedByCode());

// The initialisers are positional: three texts, the three flags FailedShowsHex, HasDB and
// NamesProvider, then area, bytes per unit and Read. A flag that does not match its text would
// pass the wrong arguments to the format.
constexpr TS7DataOp OpReadDBWords{
    "TProDaVe.ReadDBWords",
    "Internal error in \"ProDaVe.ReadDBWords\"result: \"%x\" , DB %d, Startword %d, Amountword %d",
    "\"ProDave.ReadDBWords\"  result: \"%s\" , DB %d, Startword %d, Amountword %d",
    false, true, false, provLocal, 2, true};
constexpr TS7DataOp OpWriteDBWords{
    "TProDaVe.WriteDBWords",
    "Internal error in \"TProDave.WriteDBWords\"  result: \"%x\" , DB %d, Startword %d, "
    "Amountword %d",
    "\"ProDave.WriteDBWords\"  result: \"%s\" , DB %d, Startword %d, Amountword %d",
    false, true, false, provLocal, 2, false};
constexpr TS7DataOp OpIReadBytes{
    "TProDaVe.IReadBytes",
    "Internal error in \"TProDaVe.IReadBytes\" result: \"%x\" , Start %d, Amount %d",
    "\"ProDave.IRead\" result: \"%s\" , Start %d, Amount %d",
    false, false, false, provIn, 1, true};
constexpr TS7DataOp OpMReadBytes{
    "TProDaVe.MReadBytes",
    "Internal error in \"TProDaVe.MReadBytes\" result: \"%x\" ,  Start %d, Amount %d",
    "\"ProDaVe.ByteReadM\" result: \"%s\" ,  Start %d, Amount %d",
    false, false, false, provMem, 1, true};
constexpr TS7DataOp OpMWriteBytes{
    "TProDaVe.MWriteBytes",
    "Internal error in \"TProDaVe.MWriteBytes\" result: \"%x\" ,  Start %d, Amount %d",
    "\"ProDaVe.ByteWriteM\" result: \"%s\" ,  Start %d, Amount %d",
    false, false, false, provMem, 1, false};
// Only the Failed text of the two output operations ends with a provider name. Their Internal text
// has no placeholder for it, which is why OpText has to tell the two formats apart.
constexpr TS7DataOp OpQReadBytes{
    "TProDaVe.QReadBytes",
    "Internal error in \"TProDaVe.QReadBytes\" result: \"%x\" , QRead, Start %d, Amount %d",
    "\"ProDaVe.ByteReadQ\" result: \"%s\", QRead, Start %d, Amount %d, Provider %s",
    false, false, true, provOut, 1, true};
constexpr TS7DataOp OpQWriteBytes{
    "TProDaVe.QWriteBytes",
    "Internal error in \"TProDaVe.QWriteBytes\" result: \"%x\" , QWrite, Start %d, Amount %d",
    "\"ProDaVe.ByteWriteQ\" result: \"%s\", QWrite, Start %d, Amount %d, Provider %s",
    false, false, true, provOut, 1, false};
constexpr TS7DataOp OpReadDBBytes{
    "TProDaVe.ReadDBBytes",
    "Internal error in \"TProDaVe.ReadDBBytes\" result: \"%x\" , DB %d, Start %d, Amount %d",
    "\"ProDaVe.ByteReadDB\" result: \"%s\" , DB %d, Start %d, Amount %d",
    false, true, false, provLocal, 1, true};
constexpr TS7DataOp OpWriteDBBytes{
    "TProDaVe.WriteDBBytes",
    "Internal error in \"TProDaVe.WriteDBBytes\" result: \"%x\" , DB %d, Start %d, Amount %d",
    "\"ProDaVe.ByteWriteDB\" result: \"%s\" , DB %d, Start %d, Amount %d",
    false, true, false, provLocal, 1, false};
// Counter and timer operations report a failing result as a hexadecimal number, so their errors do
// not go through the table of texts.
constexpr TS7DataOp OpReadCounter{
    "TProDaVe.ReadCounter",
    "Internal error in \"TProDaVe.ReadCounter\" result: \"%x\" , Start %d, Amount %d",
    "\"ProDaVe.CounterRead\" result: \"%x\" , Start %d, Amount %d",
    true, false, false, provCounter, 2, true};
constexpr TS7DataOp OpReadTimer{
    "TProDaVe.ReadTimer",
    "Internal error in \"TProDaVe.ReadTimer\" result: \"%x\" , timer %d, Amount %d",
    "\"ProDaVe.TimerRead\" result: \"%x\" , timer %d, Amount %d",
    true, false, false, provTimer, 2, true};
constexpr TS7DataOp OpWriteCounter{
    "TProDaVe.WriteCounter",
    "Internal error in \"TProDaVe.WriteCounter\" result: \"%x\" , Start %d, Amount %d",
    "\"ProDaVe.CounterWrite\" result: \"%x\" , Start %d, Amount %d",
    true, false, false, provCounter, 2, false};

// The text of an operation's format with its arguments: the result, the DB
// number where the text has one, start and amount, the provider where the
// text names it.
template <class R>
std::string OpText(const TS7DataOp& op, const char* format, const R& result,
                   std::int32_t db, std::int32_t start, std::int32_t amount) {
    if (op.HasDB) return FormatChosen(format, result, db, start, amount);
    // Compares the pointers, not the characters. That works because DataCall passes the
    // operation's own Internal or Failed member.
    if (op.NamesProvider && format == op.Failed)
        return FormatChosen(format, result, start, amount, "provOUT");
    return FormatChosen(format, result, start, amount);
}

// The range of a call for the texts of the buffer checks.
std::string Range(const TS7DataOp& op, std::int32_t db, std::int32_t start,
                  std::int32_t amount) {
    // For DB 5, start 10 and amount 4 this gives "DB 5, Start 10, Amount 4"; operations without a
    // DB leave out the first part.
    return (op.HasDB ? Format("DB %d, ", db) : std::string()) +
           Format("Start %d, Amount %d", start, amount);
}

}  // namespace

// --- Connection -------------------------------------------------------------------

TProDaVe::TProDaVe(std::unique_ptr<S7Backend> backend)
    : FBackend(std::move(backend)), FConnections(2) {}

// Close can throw, and an exception leaving a destructor would end the program, so it is swallowed
// here. Call Close directly to learn of a failure.
TProDaVe::~TProDaVe() {
    try {
        Close();
    } catch (...) {
        // The library said it could not close; it goes all the same.
    }
}

// Without a backend the default name is used, so the text about a missing library still has a name
// to show.
std::string TProDaVe::LibraryName() const {
    return FBackend ? FBackend->LibraryName() : std::string(DefaultLibraryName);
}

std::string TProDaVe::NotLoadedText() const {
    return Format("ProDave DLL \"%s\" not loaded", LibraryName());
}

// Opening an active link does nothing. The active flag and the state are set only after the
// library reported 0, so a failed attempt leaves the link closed and can be repeated.
void TProDaVe::Open() {
    if (FActive) return;
    if (!LibraryLoaded()) {
        FActive = false;
        throw EHWLink(NotLoadedText(), LinkName);
    }
    // A single entry can only be the one that ends the table, so there is no station to connect
    // to. The call returns without an error and the link stays inactive; a caller that must know
    // has to look at the active state.
    if (FConnections.size() == 1) return;
    std::int32_t result = 0;
    try {
        // The library gets the start of the table but no length, so the closing entry that
        // InitConnection and AddConnection maintain has to be there.
        result = FBackend->load_tool(1, "S7ONLINE", FConnections.data());
    } catch (const std::exception& e) {
        // Exceptions of the backend are rewrapped so that callers meet one error type that carries
        // the link's name.
        throw EHWLink(e.what(), LinkName);
    } catch (...) {
        throw EHWLink("Internal error in \"TProDaVe.Open\"", LinkName);
    }
    if (result != 0) throw EHWLink(Format("Result: \"%s\" ", ErrorText(result)), LinkName);
    FWasOpened = true;
    FActive = true;
    FState = 1;
}

// The link counts as closed even when the library fails to unload: the flags are reset before an
// error is raised. A second Close then returns at once instead of calling the library again.
void TProDaVe::Close() {
    if (!FActive) return;
    std::int32_t result = 0;
    // Holds the text of an exception until the flags are reset; throwing straight from the handler
    // would leave the link marked active.
    std::string raised;
    try {
        result = FBackend->unload_tool();
    } catch (const std::exception& e) {
        raised = e.what();
    } catch (...) {
        raised = "Internal error in \"TProDaVe.Close\"";
    }
    FActive = false;
    FState = -1;
    if (!raised.empty()) throw EHWLink(raised, LinkName);
    if (result != 0)
        throw EHWLink(Format("Result: \"%s\" , Close Hardware", ErrorText(result)), LinkName);
}

// Setting the present state again does nothing. Errors of Open and Close pass through to the
// caller.
void TProDaVe::SetActive(bool value) {
    if (value == FActive) return;
    if (value)
        Open();
    else
        Close();
}

// --- Station table ------------------------------------------------------------------

void TProDaVe::CheckStation(std::uint8_t mpiAddress, std::uint8_t segmentId, std::uint8_t slot,
                            std::uint8_t rack) const {
    // The value 255 is refused in each of the four fields. Both callers check before they touch
    // the table, so a refused station leaves it unchanged.
    if (mpiAddress == 255 || segmentId == 255 || slot == 255 || rack == 255)
        throw EHWLink(Format("Add connection, Addr: %d, Segment: %d, Slot: %d , rack: %d",
                             mpiAddress, segmentId, slot, rack),
                      LinkName);
}

// Writes the first station and ends the table right behind it by setting the next address to 0.
// The vector is not shortened, so entries from earlier AddConnection calls stay in memory behind
// that end. The result 0 is the station's index.
std::int32_t TProDaVe::InitConnection(std::uint8_t mpiAddress, std::uint8_t segmentId,
                                      std::uint8_t slot, std::uint8_t rack) {
    CheckStation(mpiAddress, segmentId, slot, rack);
    FConnections[0] = TS7Station{mpiAddress, segmentId, slot, rack};
    FConnections[1].Adr = 0;
    return 0;
}

// The last entry is the closing one: the new station takes its place and a fresh closing entry is
// appended. After InitConnection on a new object the table has two entries, so the first added
// station lands at index 1, the size grows to 3 and the result is 3 - 2 = 1. InitConnection should
// come first, because index 0 is not filled here.
std::int32_t TProDaVe::AddConnection(std::uint8_t mpiAddress, std::uint8_t segmentId,
                                     std::uint8_t slot, std::uint8_t rack) {
    CheckStation(mpiAddress, segmentId, slot, rack);
    FConnections.back() = TS7Station{mpiAddress, segmentId, slot, rack};
    FConnections.push_back(TS7Station{});
    return static_cast<std::int32_t>(FConnections.size()) - 2;
}

// The sign is tested before the cast, since a negative index would become a huge unsigned one. The
// closing entry counts as part of the table and can be read too.
const TS7Station& TProDaVe::Station(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int32_t>(FConnections.size()))
        throw EListError(ListIndexErrorText(index));
    return FConnections[static_cast<std::size_t>(index)];
}

std::uint8_t TProDaVe::GetConnectionAdr(std::int32_t index) const { return Station(index).Adr; }

std::uint8_t TProDaVe::GetConnectionsSegmentid(std::int32_t index) const {
    return Station(index).SegmentId;
}

std::uint8_t TProDaVe::GetConnectionsSlotNo(std::int32_t index) const {
    return Station(index).SlotNo;
}

std::uint8_t TProDaVe::GetConnectionsRackNo(std::int32_t index) const {
    return Station(index).RackNo;
}

// lower_bound finds the first entry whose code is not below the one sought, so the code must still
// be compared. 205 gives "illegal call"; 204 also lands on the entry for 205, does not match and
// comes back as the text "204".
std::string TProDaVe::ErrorText(std::int32_t code) {
    const auto* end = std::end(ErrorTexts);
    const auto* found = std::lower_bound(
        std::begin(ErrorTexts), end, code,
        [](const TErrorEntry& entry, std::int32_t c) { return entry.Code < c; });
    if (found != end && found->Code == code) return found->Text;
    return Format("%d", code);
}

// --- Data operations -------------------------------------------------------------------

template <class Call>
void TProDaVe::DataCall(const TS7DataOp& op, std::int32_t db, std::int32_t start,
                        const std::int32_t& amount, std::span<std::uint8_t> buffer, Call call) {
    // Raises in every case, so nothing after a call to refuse runs. It reads amount through the
    // reference, so after the library call it reports the value the library may have written back.
    const auto refuse = [&](const std::string& text) -> void {
        throw EHWLinkData(text, LinkName, op.Type, start, amount);
    };
    if (!LibraryLoaded()) refuse(NotLoadedText());
    // The library moves as many bytes as the amount says: the buffer must
    // hold them.
    if (amount < 0)
        refuse(Format("\"%s\": the amount %d is no amount , %s", op.Name, amount,
                      Range(op, db, start, amount)));
    // Computed anew at each use, because the word operations let the backend change amount during
    // the call; the check after a read then measures against the new value. The product is formed
    // in 64 bits, so 2000000000 words do not overflow.
    const auto needed = [&] { return std::int64_t{amount} * op.UnitBytes; };
    // Refused before the library is called: 10 DB words need 20 bytes, so a buffer of 16 would be
    // overrun.
    if (needed() > static_cast<std::int64_t>(buffer.size()))
        refuse(Format("\"%s\": %lld bytes do not fit into a buffer of %lld bytes , %s", op.Name,
                      static_cast<long long>(needed()), static_cast<long long>(buffer.size()),
                      Range(op, db, start, amount)));

    // The answered length starts at 0, so a backend that does not report it fails the check for a
    // read of more than 0 bytes.
    TS7Buffer b{buffer.data(), buffer.size(), 0};
    std::int32_t result = 0;
    // Only the backend call stands inside the try. The errors raised by refuse above and below
    // stay outside, so they are not caught and replaced by the internal error text.
    try {
        result = call(b);
    } catch (...) {
        // There is no result code when the call raised, so 0 fills the placeholder; what the
        // exception said is dropped.
        refuse(OpText(op, op.Internal, 0u, db, start, amount));
    }
    if (result != 0) {
        // The two branches pass different argument types, a number for %x and a string for %s,
        // which is why OpText is a template.
        if (op.FailedShowsHex)
            refuse(OpText(op, op.Failed, static_cast<unsigned>(result), db, start, amount));
        refuse(OpText(op, op.Failed, ErrorText(result), db, start, amount));
    }
    // A result of 0 does not prove that enough data came. When 8 bytes are needed and 6 answered
    // this raises, and the buffer may already hold those 6. The answer is capped at the buffer
    // size, so a larger claim does not count.
    if (op.Read && static_cast<std::int64_t>(std::min(b.Answered, b.Size)) < needed())
        refuse(Format("\"%s\": the controller answered %lld of %lld bytes , %s", op.Name,
                      static_cast<long long>(std::min(b.Answered, b.Size)),
                      static_cast<long long>(needed()), Range(op, db, start, amount)));
}

// The amount counts words and is passed on by address, so the caller's variable may hold another
// value afterwards. The buffer needs two bytes per word.
void TProDaVe::ReadDBWords(std::int32_t db, std::int32_t startWord, std::int32_t& amount,
                           std::span<std::uint8_t> buffer) {
    DataCall(OpReadDBWords, db, startWord, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->db_read(db, startWord, &amount, b); });
}

// As in ReadDBWords the backend gets the address of the amount. The bytes to write are taken from
// the buffer, which must hold the full amount before the call.
void TProDaVe::WriteDBWords(std::int32_t db, std::int32_t startWord, std::int32_t& amount,
                            std::span<std::uint8_t> buffer) {
    DataCall(OpWriteDBWords, db, startWord, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->db_write(db, startWord, &amount, b); });
}

// The backend's e_ calls serve inputs, its a_ calls outputs and its z_ calls counters. DB 0 is a
// filler here and in the other operations without a data block, whose texts do not show it.
void TProDaVe::IReadBytes(std::int32_t start, std::int32_t amount,
                          std::span<std::uint8_t> buffer) {
    DataCall(OpIReadBytes, 0, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->e_field_read(start, amount, b); });
}

void TProDaVe::MReadBytes(std::int32_t start, std::int32_t amount,
                          std::span<std::uint8_t> buffer) {
    DataCall(OpMReadBytes, 0, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->m_field_read(start, amount, b); });
}

// Start and amount count bytes, and whole bytes are written. To change a single flag bit, the
// other bits of its byte must be right in the buffer.
void TProDaVe::MWriteBytes(std::int32_t start, std::int32_t amount,
                           std::span<std::uint8_t> buffer) {
    DataCall(OpMWriteBytes, 0, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->m_field_write(start, amount, b); });
}

void TProDaVe::QReadBytes(std::int32_t start, std::int32_t amount,
                          std::span<std::uint8_t> buffer) {
    DataCall(OpQReadBytes, 0, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->a_field_read(start, amount, b); });
}

// Reports errors under provOut as QReadBytes does, so a handler needs the text to tell a failed
// write from a failed read.
void TProDaVe::QWriteBytes(std::int32_t start, std::int32_t amount,
                           std::span<std::uint8_t> buffer) {
    DataCall(OpQWriteBytes, 0, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->a_field_write(start, amount, b); });
}

// Start and amount count bytes here, unlike in ReadDBWords, so the same amount needs half the
// buffer. The amount is a local copy, and the caller's value stays as it is.
void TProDaVe::ReadDBBytes(std::int32_t db, std::int32_t start, std::int32_t amount,
                           std::span<std::uint8_t> buffer) {
    DataCall(OpReadDBBytes, db, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->d_field_read(db, start, amount, b); });
}

void TProDaVe::WriteDBBytes(std::int32_t db, std::int32_t start, std::int32_t amount,
                            std::span<std::uint8_t> buffer) {
    DataCall(OpWriteDBBytes, db, start, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->d_field_write(db, start, amount, b); });
}

// The amount counts counters of two bytes each, so 4 counters need a buffer of 8 bytes.
void TProDaVe::ReadCounter(std::int32_t first, std::int32_t amount,
                           std::span<std::uint8_t> buffer) {
    DataCall(OpReadCounter, 0, first, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->z_field_read(first, amount, b); });
}

// First is the number of a timer, not a byte offset. The raw two bytes per timer are delivered as
// they come, without conversion to milliseconds.
void TProDaVe::ReadTimer(std::int32_t first, std::int32_t amount,
                         std::span<std::uint8_t> buffer) {
    DataCall(OpReadTimer, 0, first, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->t_field_read(first, amount, b); });
}

// Takes two bytes per counter from the buffer, in the form the library expects; nothing is
// converted on the way.
void TProDaVe::WriteCounter(std::int32_t first, std::int32_t amount,
                            std::span<std::uint8_t> buffer) {
    DataCall(OpWriteCounter, 0, first, amount, buffer,
             [&](TS7Buffer& b) { return FBackend->z_field_write(first, amount, b); });
}

}  // namespace zelk
