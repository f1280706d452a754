/*
 * Builds the run-time model of a resource from its online data file. AfterConstruction drives the
 * build in a fixed order: instances are read and created, providers are attached to them, the
 * providers share out one bit buffer, and only then are both data records sized to it. The
 * subclass supplies virtual steps in between, so this work cannot run from the constructor. Claim
 * decides whether the file is opened read-only, and the logging switch and RequireWritable go by
 * the resulting flag.
 */
#include "runtimelink/resource.h"

#include "shared/ascii_chars.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/language_facts.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace zelk {

namespace {

constexpr char VariablesMarker[] = "variables count: ";

}  // namespace

// Drops a line when a token is followed directly by a digit: a line with ",PEW256" goes, while
// ",PEWTER" or a token at the very end of the line stays.
std::string RemovePeripheralLines(const std::string& variableText) {
    static constexpr std::array<const char*, 4> Tokens = {",PEB", ",PEW", ",PAB", ",PAW"};
    TStringList lines;
    lines.SetText(variableText);
    TStringList kept;
    for (const std::string& line : lines) {
        bool peripheral = false;
        // An occurrence without a digit behind it does not settle the line; the search goes on one
        // character further, so a later one can still drop it.
        for (const std::string token : Tokens)
            for (std::size_t at = line.find(token); at != std::string::npos && !peripheral;
                 at = line.find(token, at + 1))
                peripheral =
                    at + token.size() < line.size() && IsAsciiDigit(line[at + token.size()]);
        if (!peripheral) kept.Add(line);
    }
    return kept.Text();
}

TResource::TResource(const std::string& fileName)
    : FileName(fileName), Claim(std::make_unique<TFileClaim>(fileName)) {
    // The claim must be made before the file is opened, because its answer picks the open mode.
    FReadOnly = Claim->ClaimedElsewhere();
    OnlineFile = std::make_unique<TOnlineFile>(fileName, FReadOnly ? omRead : omReadWrite, true);
}

std::string TResource::ReadOnlyText() const {
    return Format("The online data file \"%s\" is open for writing in another live display: "
                  "it is shown read-only here, without logging, saving or deleting records.",
                  FileName);
}

void TResource::RequireWritable() const {
    if (FReadOnly) throw Exception(ReadOnlyText());
}

// The subclass part is already gone here, so this reaches TResource::SetLogging and not an
// override.
TResource::~TResource() { SetLogging(false); }

namespace {

// Runs a read of the file's containers; what it raises means that the
// file's containers do not fit together.
template <class Read>
auto FromFile(const std::string& fileName, const std::string& what, Read read) {
    // Link errors pass unchanged, as do messages that already name the file; any other Exception
    // is wrapped with the file name and what was being read.
    try {
        return read();
    } catch (const EHWLink&) {
        throw;
    } catch (const Exception& e) {
        const std::string message = e.Message();
        // A damage the file names itself, or a read the system refused.
        if (message.find(fileName) != std::string::npos) throw;
        throw Exception(
            Format("Online data file \"%s\" is damaged: %s (%s).", fileName, what, message));
    }
}

}  // namespace

void TResource::AfterConstruction() {
    CreateInstances();
    AssignProviders();
    SetProviderOffset();
    // The records are sized in bytes, so a total such as 20 bits is refused rather than cut to 2
    // bytes.
    if (DataSizeInBit % 8 != 0)
        throw Exception(
            "Internal error in \"TResource.AfterConstruction\": datasize is not equal to byte");
    OnlineFile->InitDataContainer(LoggingRecord, DataSizeInBit / 8);
    OnlineFile->InitDataContainer(DisplayRecord, DataSizeInBit / 8);
    // Initial values can be written only after both records are sized. Without recorded data both
    // record numbers stay -1; otherwise both start at 0, the first recorded record.
    if (OnlineFile->GetCount(cntData) == 0)
        FromFile(FileName, "an initial value is no value of its variable", [this] {
            Instances.WriteInitialValues();
            return 0;
        });
    else
        FShownRecord = FLoggedRecord = 0;
}

// --- Virtual slots -----------------------------------------------------------------

void TResource::SetCycleTime(std::uint32_t milliseconds) { OnlineFile->setCycleTime(milliseconds); }

std::uint32_t TResource::GetCycleTime() const { return OnlineFile->GetCycleTime(); }

void TResource::SetVisuOnline(bool value) {
    // Setting the same value again causes no extra copy. Switching on copies the logging record at
    // once, so the display does not wait for the next cycle; switching off leaves the display
    // record as it is.
    if (value == FVisuOnline) return;
    FVisuOnline = value;
    if (value) CopyLoggingToVisu();
}

void TResource::SetLogging(bool value) {
    // A refused request is reported and then handled as switching off, so FLogging ends up false.
    if (value && FReadOnly) {
        DoOnMessages(flError, ReadOnlyText());
        value = false;
    }
    FLogging = value;
}

std::int32_t TResource::AddInstance(std::unique_ptr<TInstance> instance) {
    return Instances.Add(std::move(instance));
}

void TResource::InitHardware() { Instances.WriteInitialValues(); }

// --- Construction ------------------------------------------------------------------

void TResource::CreateInstances() {
    // These variables are refilled by each ReadInstance and captured by reference below, so an
    // instance must be created before the next one is read.
    std::int32_t parentKey = 0;
    std::int32_t key = 0;
    std::string name;
    TStringList instanceText;
    FromFile(FileName, "its resource cannot be read", [&] {
        OnlineFile->ReadInstance(0, cntResource, parentKey, key, name, instanceText);
        return 0;
    });
    const std::string text = OnlineFile->ResourceText();
    // The first marker found splits the text. With the lines "a", "variables count: 1" and "x",
    // FormalActualVarList gets "a" and VariableList gets the other two. A text without the marker
    // raises.
    const std::size_t marker = text.find(VariablesMarker);
    if (marker == std::string::npos)
        throw Exception("Variables in Resource are not correct, please ask the ZeLk-Administrator");
    std::string variables = text.substr(marker);
    // The text ends with a line break.
    if (!variables.empty() && (variables.back() == '\n' || variables.back() == '\r'))
        variables.pop_back();
    VariableList.SetText(variables);
    FormalActualVarList.SetText(text.substr(0, marker));

    // An instance whose variable list text cannot be read.
    const auto create = [&](const std::string& what, const std::function<void()>& make) {
        // Only a variable list error is given the file name and the instance here; a link error
        // raised while the variables load passes through unchanged.
        try {
            make();
        } catch (const EVariableListError& e) {
            throw Exception(Format("Online data file \"%s\" is damaged: %s: %s", FileName, what,
                                   e.Message()));
        }
    };
    const TStringList noStructure;
    create("the resource", [&] {
        CreateInstance(name, cntResource, 0, parentKey, key, instanceText, noStructure,
                       VariableList, etResource);
    });

    TStringList typeText;
    const auto instanceOf = [&](TContainerType area, std::int32_t i, const char* kind) {
        FromFile(FileName, Format("its %s %d cannot be read", kind, static_cast<int>(i)), [&] {
            OnlineFile->ReadInstance(i, area, parentKey, key, name, instanceText);
            return 0;
        });
        return Format("%s \"%s\"", kind, name);
    };
    for (std::int32_t i = 0; i < OnlineFile->GetCount(cntProgInstance); ++i) {
        const std::string what = instanceOf(cntProgInstance, i, "program instance");
        // The key just read for the instance also looks up its type, whose third text supplies the
        // variable list.
        typeText.SetText(FromFile(FileName, "the type of the " + what + " is missing",
                                  [&] { return OnlineFile->ReadProgType(key).Text3; }));
        create("the " + what, [&] {
            CreateInstance(name, cntProgInstance, i, parentKey, key, instanceText, noStructure,
                           typeText, etTypeProgram);
        });
    }
    for (std::int32_t i = 0; i < OnlineFile->GetCount(cntStructureInstance); ++i) {
        const std::string what = instanceOf(cntStructureInstance, i, "structure instance");
        typeText.SetText(FromFile(FileName, "the type of the " + what + " is missing",
                                  [&] { return OnlineFile->ReadStructureType(key).Text3; }));
        create("the " + what, [&] {
            CreateInstance(name, cntStructureInstance, i, parentKey, key, instanceText,
                           noStructure, typeText, etInstanceStructure);
        });
    }
    const bool s7 = LanguageFacts(Globals().ProjectLanguage).StepSeven();
    TStringList structure;
    for (std::int32_t i = 0; i < OnlineFile->GetCount(cntFBInstance); ++i) {
        const std::string what = instanceOf(cntFBInstance, i, "function-block instance");
        const TTypeContainer type = FromFile(FileName, "the type of the " + what + " is missing",
                                             [&] { return OnlineFile->ReadPrapType(key); });
        structure.SetText(type.Text2);
        // Only function-block types are filtered. For S7 this has to happen before CreateInstance,
        // since TS7Instance::AddMsr raises on an address containing PE.
        typeText.SetText(s7 ? RemovePeripheralLines(type.Text3) : type.Text3);
        create("the " + what, [&] {
            CreateInstance(name, cntFBInstance, i, parentKey, key, instanceText, structure,
                           typeText, etTypePrapFB);
        });
    }
}

void TResource::SetProviders(TInstance& instance, TProvider* provider) {
    // The passed provider matters only for function blocks and functions; programs and the
    // resource get the fixed five and ignore it. Other member types, such as etInstanceStructure,
    // keep their slots untouched.
    switch (instance.MemberType) {
    case etTypeForeignFB:
    case etTypePrapFB:
    case etFunction:
        instance.SetProvider(provLocal, provider);
        return;
    case etTypeProgram:
    case etResource:
        instance.SetProvider(provIn, InProvider.get());
        instance.SetProvider(provOut, OutProvider.get());
        instance.SetProvider(provMem, MemProvider.get());
        instance.SetProvider(provTimer, TimerProvider.get());
        instance.SetProvider(provCounter, CounterProvider.get());
        return;
    default:
        return;
    }
}

void TResource::SetProviderOffset() {
    std::int32_t offset = 0;
    // Each call starts at the offset the previous one left, so the order fixes where a provider
    // lies in the buffer. Recorded records hold that same buffer, and changing the order would
    // make existing files read wrongly. A fixed provider that was not created takes no room.
    for (TProvider* p : {InProvider.get(), OutProvider.get(), MemProvider.get(),
                         TimerProvider.get(), CounterProvider.get()})
        if (p) p->CalculateBufferBitPos(offset);
    for (std::int32_t i = 0; i < Providers.Count(); ++i)
        Providers.GetProvider(i)->CalculateBufferBitPos(offset);
    DataSizeInBit = offset;
}

void TResource::WalkInstanceTree(std::int32_t parentKey,
                                 const std::function<void(TInstance&)>& visit) {
    // The children of every key in list order, and a walk of the tree in
    // depth-first order without recursion: the file decides how deep it is.
    std::unordered_map<std::int32_t, std::vector<std::int32_t>> children;
    for (std::int32_t i = 0; i < Instances.Count(); ++i)
        children[Instances.GetInstances(i)->ParentKey].push_back(i);
    std::vector<bool> done(static_cast<std::size_t>(Instances.Count()), false);
    struct TLevel {
        const std::vector<std::int32_t>* Children;
        std::size_t Next;
    };
    std::vector<TLevel> stack;
    const auto enter = [&](std::int32_t key) {
        const auto found = children.find(key);
        if (found != children.end()) stack.push_back({&found->second, 0});
    };
    enter(parentKey);
    while (!stack.empty()) {
        // This reference holds only until enter pushes onto the stack, which may move its
        // elements; so Next is advanced before that and level is not touched afterwards.
        TLevel& level = stack.back();
        if (level.Next == level.Children->size()) {
            stack.pop_back();
            continue;
        }
        const std::int32_t index = (*level.Children)[level.Next++];
        // An instance whose parent key is its own key is visited once, found again among its own
        // children and skipped here, after which the levels run out and are popped.
        if (done[static_cast<std::size_t>(index)]) continue;
        done[static_cast<std::size_t>(index)] = true;
        TInstance& instance = *Instances.GetInstances(index);
        visit(instance);
        enter(instance.Key);
    }
}

// --- Queries and events --------------------------------------------------------------

std::string TResource::GetName() const { return OnlineFile->GetResName(); }

std::int32_t TResource::GetResKey() const { return OnlineFile->GetResKey(); }

std::int32_t TResource::GetConfigKey() const { return OnlineFile->GetConfigKey(); }

TProvider* TResource::GetProvider(const std::string& name) const {
    return Providers.GetProviderByName(name);
}

void TResource::DoOnMessages(TProjectMsgFlags kind, const std::string& text) {
    if (OnMessages) OnMessages(kind, text);
}

void TResource::DoOnNewVisuDataAvail() {
    if (OnNewVisuDataAvail) OnNewVisuDataAvail(this);
}

}  // namespace zelk
