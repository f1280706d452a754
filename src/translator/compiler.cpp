/*
 * Builds the code of a project tree by translating its members in dependence order and storing the
 * resulting texts. TranslateTree fills the source list, and TranslateSourceTree walks it, reading
 * each marked member, letting a program entry of the current language write the code and handing
 * the texts on for storage. With online presentation a pre-pass over the resource, the program
 * types and the function-block types comes first, to count the bytes of the data stream that the
 * main pass relies on. Counters, answers and working lists are shared with the writers through the
 * global settings, and TBuildState bounds their life to one build. A click on Cancel sets a flag
 * that the next progress message turns into an exception.
 */
#include "translator/compiler.h"

#include "netmodel/net_interface_list.h"
#include "netmodel/prap_export.h"
#include "shared/comma_item.h"
#include "shared/controller/prap_graph.h"
#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/ari_node.h"
#include "statemachine/formula_parser.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "statemachine/statements.h"
#include "translator/language_object_root.h"
#include "translator/language_switch.h"
#include "translator/program_entry.h"
#include "translator/source_list.h"
#include "translator/translator_windows.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace zelk {

namespace {

const char kTermination[] = "Termination by User";

const char kPreCompilerQuestion[] =
    "The translation by the PRECOMPILER will start, and the data for\n\r the presentation of "
    "actual values of variables and PRAPs\n\r (so called ONLINE PRESENTATION) must be "
    "prepared.\n\r\n\rIF YOU REALY INTEND TO GET THE QUORVID,\n\rbe careful answering the "
    "incoming questions and click OK!\n\r\n\rIf you intend to PREVENT the online presentation "
    "or the translation at all, click CANCEL";
constexpr std::int32_t kPreCompilerHelp = 331;

const char kWithoutOnlineQuestion[] =
    "Do you intend to translate \n\rwithout online presentation then click OK,\n\rotherwise no "
    "translation will occur.";

const char kOutputAssignmentQuestion[] =
    "A SPECIAL WITH \"ST\"\n\rPlease decide whether output variables will be assigned,\n\r  "
    "outside of a parameter list (normal) >> CLICK  YES\n\ror  inside of it (by \"=>\" "
    "operator)   >> CLICK  OK";
constexpr std::int32_t kOutputAssignmentHelp = 252;

// The software configurations of the S7 online presentation link.
constexpr std::int32_t kConfigProfinetUdp = 20;
constexpr std::int32_t kConfigMpi = 10;
// S7-300 and S7-400 with a communication processor: the stream starts with
// the receiver's port and address.
constexpr std::int32_t kConfigS7_300CP = 21;
constexpr std::int32_t kConfigS7_400CP = 23;
constexpr std::int32_t kAddressHeaderBytes = 6;

std::string OnlineLinkQuestion() {
    const std::string br = "\n\r";
    return std::string("The current Language: ") + strLanguage[Globals().ProjectLanguage] + br +
           "allowes two possibilities of ONLINE PRESENTATION:" + br + br +
           "  >> Via PROFI NET and Modus UDP" + br +
           "     (Either CPU with \"PN\" reference or CPU plus suited CP!)" + br +
           "  >> Via MPI/PROFI NET with No(Pro)DaVe-DLL(not to use this time)" + br + br +
           "If you click Yes, via PROFI NET/UDP will be generated" + br + "otherwise via MPI.";
}

// S7-200 is left out on purpose of the callers: it has no online link question, and
// TranslateFunction names it separately.
bool IsS7(TLanguage language) { return language == Lng_S7_300 || language == Lng_S7_400; }

// These are the types whose blocks the pre-pass counts into the stream; system function blocks and
// functions are not among them.
bool IsFBType(TMemberType type) { return type == etTypeForeignFB || type == etTypePrapFB; }

// The part of a text from a 0-based start with at most count characters;
// empty where the start lies outside.
std::string Part(const std::string& text, std::int64_t start, std::int64_t count) {
    // The count may run past the end of the text, since substr stops there. A negative start or
    // count can arise from the positions of a parse exception and gives an empty part.
    if (start < 0 || count <= 0 || start >= static_cast<std::int64_t>(text.size())) return {};
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

// The process-wide state of one build: the working lists the writers use
// while it runs, and the counters and answers that must not outlive it.
// Whatever ends the walk, the destructor leaves the state as after a build.
class TBuildState {
public:
    // The global settings get pointers to lists that this object owns, so one such object may
    // exist at a time and it must outlive each writer of the build. The value lists are not
    // attached here but in StartMainPass, which keeps them out of the pre-pass.
    TBuildState() {
        TGlobalSettings& g = Globals();
        g.FB_FC_DB_Test = &FFbFcDbTest;
        g.DDT_List = &FDdtList;
        g.DDT_Inst = &FDdtInst;
        g.C_Cpp_InputVariable_ResAss = &FCppInputs;
        g.C_Cpp_OutputVariable_ResAss = &FCppOutputs;
        g.C_Cpp_FileNames = &FCppFileNames;
        g.C_Cpp_OnlineTypes = &FCppOnlineTypes;
        // Each C or C++ member looks its file name up among those of the
        // members before it: sorted, the list is searched by halving.
        FCppFileNames.SetSorted(true);
    }
    // The pointers are cleared while the lists still exist, as the members are destroyed after
    // this body. Resetting AusgangInParamList makes the next build ask its question again, and a
    // zero LengthOfStreamAfterTranslation tells TranslateResource that nothing has been counted
    // yet.
    ~TBuildState() {
        TGlobalSettings& g = Globals();
        g.FB_FC_DB_Test = nullptr;
        g.DDT_List = nullptr;
        g.DDT_Inst = nullptr;
        g.C_Cpp_InputVariable_ResAss = nullptr;
        g.C_Cpp_OutputVariable_ResAss = nullptr;
        g.C_Cpp_FileNames = nullptr;
        g.C_Cpp_OnlineTypes = nullptr;
        g.InValueList = nullptr;
        g.OutValueList = nullptr;
        g.MemValueList = nullptr;
        g.TaskDataDone = false;
        g.AusgangInParamList = 0;
        g.ByteCount = 0;
        g.LengthOfStreamAfterTranslation = 0;
        g.LastByteOfLastProgram.clear();
    }
    TBuildState(const TBuildState&) = delete;
    TBuildState& operator=(const TBuildState&) = delete;

    // The main pass starts with no block numbers noted by the pre-pass and
    // with empty lists of the addresses assigned.
    void StartMainPass() {
        TGlobalSettings& g = Globals();
        // The pre-pass writes with the same writers, so without this the main pass would find its
        // block numbers already noted.
        FFbFcDbTest.Clear();
        g.InValueList = &FInValues;
        g.OutValueList = &FOutValues;
        g.MemValueList = &FMemValues;
    }

private:
    TStringList FFbFcDbTest;
    TStringList FDdtList;
    TStringList FDdtInst;
    // The C and C++ writers' hand-over of resource variables, their
    // members' file names and the types their resource shows live.
    TStringList FCppInputs;
    TStringList FCppOutputs;
    TStringList FCppFileNames;
    TStringList FCppOnlineTypes;
    TStringList FInValues;
    TStringList FOutValues;
    TStringList FMemValues;
};

}  // namespace

// Decides which members of the source order get code. Others, such as instances of function
// blocks, stay in the source list as information for the members that use them.
bool IsTranslatedMember(TMemberType type) {
    switch (type) {
    case etTypeForeignFB:
    case etTypePrapFB:
    case etTypeSystemFB:
    case etTypeProgram:
    case etResource:
    case etTypeStructure:
    case etFunction: return true;
    default: return false;
    }
}

// Turns the counted bytes into the stream length with a tenth in reserve. Zero means that nothing
// was counted and gives the default length. The limit is tested on the counted length, and the
// reserve is then cut to fit: with a limit of 1460, 1400 would become 1540 and ends at 1460.
std::int32_t OnlineStreamLength(std::int32_t length) {
    if (length == 0) return DefaultStreamLength;
    if (length > MaxStreamLength)
        throw Exception("The calculated Length of stream results " + IntToStr(length) + " BYTE" +
                        "\n\r" + "It exceeds the allowed length of 1460 BYTE!");
    // length + length / 10, to the nearest integer, halves to the even one.
    const std::int64_t tenths = static_cast<std::int64_t>(length) * 11;
    // A length of 15 gives 165 tenths, so 16 with rest 5, and stays at the even 16. A length of 25
    // gives 275 tenths, so 27 with rest 5, and goes up to 28.
    std::int64_t result = tenths / 10;
    const std::int64_t rest = tenths % 10;
    if (rest > 5 || (rest == 5 && result % 2 != 0)) ++result;
    return static_cast<std::int32_t>(std::min<std::int64_t>(result, MaxStreamLength));
}

// ---------------------------------------------------------------- construction

TCompiler::TCompiler()
    : FBuilderForm(TranslatorWindows().CreateBuilderForm()),
      FSourceList(std::make_unique<TSourceList>()) {
    // Both handlers capture this, so the compiler must stay at its address for as long as the form
    // can call them.
    FBuilderForm->OnCloseOK = [this](IBuilderForm& sender) { DoOnCloseOK(sender); };
    FBuilderForm->OnCloseCancel = [this](IBuilderForm& sender) { DoOnCloseCancel(sender); };
}

TCompiler::~TCompiler() = default;

void TCompiler::SetResID(std::int32_t ID) {
    FResID = ID;
    SetLanguageByResID(ID);
}

const TProgramEntryClass& TCompiler::GetProgramEntrySprachClass() const {
    return GetProgramEntryClass(FLanguage);
}

// ---------------------------------------------------------------- messages

void TCompiler::DoOnCompilerMessages(TCompilerFlags Kind, const std::string& Msg) {
    // Pumping the user interface here lets a click on Cancel reach DoOnCloseCancel, so the flag
    // tested next is up to date. Long work without messages therefore cannot be cancelled.
    UserInteraction().ProcessMessages();
    if (FIsCanceling) {
        // The flag is cleared before the throw, so that messages sent while the break is handled
        // do not raise it a second time.
        FIsCanceling = false;
        throw EUserBreakException(kTermination);
    }
    PassOnMessage(Kind, Msg);
}

// Updates the form and passes the message to the listener, without a test for cancelling. Failure
// reports and the break path use it directly for that reason. Status and line messages end at the
// form.
void TCompiler::PassOnMessage(TCompilerFlags Kind, const std::string& Msg) {
    bool forward = true;
    switch (Kind) {
    case flInfo: break;
    case flHint: FBuilderForm->IncHints(); break;
    case flWarning: FBuilderForm->IncWarnings(); break;
    case flError: FBuilderForm->IncErrors(); break;
    case flBuilderCaption: FBuilderForm->SetCaptionProj(Msg); break;
    case flBuilderStatus:
        FBuilderForm->SetState(Msg);
        forward = false;
        break;
    case flBuilderLines:
        FBuilderForm->SetCurrentLine(StrToIntDef(Msg, 0));
        forward = false;
        break;
    default: forward = false; break;
    }
    if (forward && OnCompilerMessages) OnCompilerMessages(Kind, Msg, this);
}

// The user interface is pumped first and the flag cleared afterwards, so that a Cancel clicked
// meanwhile cannot interrupt a report of several lines.
void TCompiler::ReportFailure(const std::string& Msg) {
    UserInteraction().ProcessMessages();
    FIsCanceling = false;
    PassOnMessage(flError, Msg);
}

// Writers get this function for their messages, so the test for cancelling also runs inside a
// translation and its exception unwinds through the writer.
TCompilerMessages TCompiler::MessageSink() {
    return [this](TCompilerFlags kind, const std::string& text) {
        DoOnCompilerMessages(kind, text);
    };
}

void TCompiler::DoOnCloseOK(IBuilderForm&) {}

void TCompiler::DoOnCloseCancel(IBuilderForm&) { FIsCanceling = true; }

// ---------------------------------------------------------------- start, end, break

void TCompiler::DoOnStartCompiling() {
    // A Cancel left over from an earlier build would otherwise end this one at its first message.
    FIsCanceling = false;
    DoOnCompilerMessages(flBuilderCaption, FProjectCaption);
}

void TCompiler::DoOnCompilingDone() {
    FSourceList->Clear();
    FBuilderForm->CompilingDone();
}

void TCompiler::DoOnCompilingBreak() { FBuilderForm->CompilingBreak(); }

// ---------------------------------------------------------------- the build

TCompiler::TBreakPath::~TBreakPath() {
    // Runs on each way out of TranslateTree that did not reach Done, including exceptions its
    // handler does not take. It may therefore run during unwinding, where an exception leaving the
    // destructor would end the process.
    if (FDone) return;
    std::string failure;
    try {
        FCompiler.DoOnCompilingBreak();
        return;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "The break of the build failed.";
    }
    // Nothing more can be released; a destructor must not throw.
    try {
        // PassOnMessage is used because DoOnCompilerMessages can throw the user's break. A
        // listener may still throw, which the last handler absorbs.
        FCompiler.PassOnMessage(flError, "Exception Raised: " + failure);
    } catch (...) {
    }
}

bool TCompiler::TranslateTree(std::int32_t ResID, std::int32_t RootID, bool ForceAll,
                              bool NoOnline, const std::string& Mode) {
    FBuilderForm->StartCompiling();
    // Set up after StartCompiling, so a failure to start does not lead to a break call. On a
    // caught exception the report is sent first and the form is told of the break when this object
    // goes out of scope.
    TBreakPath breakPath(*this);
    try {
        SetResID(ResID);
        SetRootID(RootID);
        DoOnStartCompiling();
        BuildSourceTree(ForceAll);
        DoOnCompilerMessages(flBuilderStatus, "Translate source tree");
        TranslateSourceTree(NoOnline, FCaseSensitive, Mode);
        DoOnCompilerMessages(flBuilderStatus, "done");
        DoOnCompilingDone();
        // Comes after DoOnCompilingDone, so that a failure in there still takes the break path.
        breakPath.Done();
        return true;
    } catch (const Exception& e) {
        ReportFailure("Exception Raised: " + e.Message());
        return false;
    }
}

// Leaves the source order ready for TranslateSourceTree, which takes a negative key as a member
// still to be translated and a positive one as done.
void TCompiler::BuildSourceTree(bool ForceAll) {
    DoOnCompilerMessages(flBuilderStatus, "Build the dependence tree");
    FSourceList->Clear();
    FillSourceList(*FSourceList);
    FSourceList->CheckFromRoot(FRootID, ForceAll);
}

// NoOnline is a local copy here but goes on by reference, so an answer given in the pre-pass or a
// change made for the resource also governs the rest of this walk.
void TCompiler::TranslateSourceTree(bool NoOnline, bool CaseSensitive, const std::string& Mode) {
    TGlobalSettings& g = Globals();
    TBuildState state;
    FBuilderForm->SetCaption("Compiling...");
    g.TaskDataDone = false;
    if (g.ProjectLanguage == Lng_S7_200) g.S7.VarAddress7_200 = 0;
    const TIntegerList& order = FSourceList->SourceOrderList();
    // The program types in build order, as the pre-pass met them.
    std::vector<std::int32_t> programKeys;

    if (!NoOnline) {
        FBuilderForm->SetCaption("Compiling with Online Presentation");
        // Zero stands for "not asked yet" in AskOncePerBuild, so each online build puts the
        // question about the link again.
        g.S7.SoftwareConfig = 0;
        if (order.Count() > 0) {
            // The last key in the order is taken as the root, with its sign dropped. If it is not
            // a resource there is no pre-pass, and each program type then gets an empty ProgramNo.
            FCurrentID = order.GetValue(order.Count() - 1);
            const TSourceEntry& root = *FSourceList->GetEntryByID(std::abs(FCurrentID));
            if (root.MemberType == etResource)
                TranslateOnlinePrePass(root.Key, NoOnline, CaseSensitive, Mode, programKeys);
        }
        FOnlPresCodeSet = false;
        // From here on TranslateResource leaves the stream length alone and TranslateProgramType
        // leaves the OnlPresCode entries as the pre-pass wrote them.
        g.TaskDataDone = true;
    }

    state.StartMainPass();
    for (int i = 0; i < order.Count(); ++i) {
        FCurrentID = order.GetValue(i);
        if (FCurrentID >= 0) continue;
        const TSourceEntry& entry = *FSourceList->GetEntryByID(-FCurrentID);
        if (!IsTranslatedMember(entry.MemberType)) continue;
        if (entry.MemberType == etTypeProgram || entry.MemberType == etResource) {
            g.DisplayInput = true;
            g.DisplayOutput = true;
            g.DisplayMem = true;
        }
        if (entry.MemberType == etTypeProgram) {
            // Empty for the last program type of the pre-pass, and for every
            // program type when there was none.
            const auto found = std::find(programKeys.begin(), programKeys.end(), entry.Key);
            // With the keys 12, 15 and 20 in programKeys, program 12 gets "0", 15 gets "1" and 20,
            // being the last, gets the empty text.
            const auto index = found - programKeys.begin();
            g.ProgramNo = found == programKeys.end() || index + 1 == std::ssize(programKeys)
                              ? std::string()
                              : IntToStr(index);
        }
        // The earlier members and the pre-pass have added to this counter, so the resource starts
        // again from zero.
        if (entry.MemberType == etResource) g.ByteCount = 0;
        DoOnCompilerMessages(flBuilderCaption, entry.Name);
        DoOnCompilerMessages(flInfo,
                             NoOnline ? Format("Compiling  %s", entry.Name)
                                      : Format("Compiling inclusive Online Presentation:  %s",
                                               entry.Name));
        Translate(entry.Key, NoOnline, CaseSensitive, Mode);
        // The positive key marks the member as done, -12 becoming 12. This follows Translate, so a
        // member whose translation throws keeps its mark.
        FSourceList->SetSourceOrderValue(i, entry.Key);
    }

    // Goes straight to the listener, past the form and the test for cancelling.
    if (!NoOnline && OnCompilerMessages)
        OnCompilerMessages(flInfo,
                           "Length of stream: " + IntToStr(g.NumberOfBytesInStream) + " Bytes",
                           this);
}

// Counts the stream in a fixed order: the resource, the program types, the function-block types,
// and the resource once more in mode "EXIT" to settle the length from the sum. If the user
// declines, NoOnline becomes true and the main pass goes on without online presentation, or the
// build ends when the second question is declined too.
void TCompiler::TranslateOnlinePrePass(std::int32_t RootKey, bool& NoOnline, bool CaseSensitive,
                                       const std::string& Mode,
                                       std::vector<std::int32_t>& ProgramKeys) {
    TGlobalSettings& g = Globals();
    if (MessageDlg(kPreCompilerQuestion, mtInformation, mbOKCancel(), kPreCompilerHelp) != mrOk) {
        if (MessageDlg(kWithoutOnlineQuestion, mtInformation, {mbNo, mbOK}) != mrOk)
            throw EUserBreakException(kTermination);
        NoOnline = true;
        return;
    }
    g.TaskDataDone = false;
    Translate(RootKey, NoOnline, CaseSensitive, "");
    // The reference to NoOnline went down into the translation of the resource. Once it is true
    // there is no stream to count, and the remaining steps are left out.
    if (NoOnline) return;

    g.ByteCountRes = g.ByteCount;
    const TIntegerList& order = FSourceList->SourceOrderList();
    for (int i = 0; i < order.Count(); ++i) {
        // Members that need no new translation are taken too, whatever their sign, because their
        // data belongs to the stream just the same.
        const std::int32_t key = std::abs(order.GetValue(i));
        if (FSourceList->GetEntryByID(key)->MemberType == etTypeProgram) ProgramKeys.push_back(key);
    }
    for (std::size_t i = 0; i < ProgramKeys.size(); ++i) {
        // The last program type gets the empty text, as it does in the main pass.
        g.ProgramNo = i + 1 == ProgramKeys.size() ? std::string() : IntToStr(ProgramKeys[i]);
        Translate(ProgramKeys[i], NoOnline, CaseSensitive, "");
    }
    for (int i = 0; i < order.Count(); ++i) {
        const std::int32_t key = std::abs(order.GetValue(i));
        if (!IsFBType(FSourceList->GetEntryByID(key)->MemberType)) continue;
        const std::int32_t start = g.ByteCount;
        Translate(key, NoOnline, CaseSensitive, Mode);
        // The type counted one block; every instance a program calls writes
        // one into the stream.
        const std::int32_t instances = ProgramCalledInstances(key);
        // If the type raises the counter from 100 to 130 and programs call three instances, 2 * 30
        // is added and the counter ends at 190. A type without such instances keeps its one block.
        if (instances > 1) g.ByteCount += (instances - 1) * (g.ByteCount - start);
    }
    // The "EXIT" call below computes NumberOfBytesInStream from this sum, and FirstMB is then
    // derived from that result, so these three steps cannot change places.
    g.LengthOfStreamAfterTranslation = g.ByteCount;
    Translate(RootKey, NoOnline, CaseSensitive, "EXIT");
    g.S7.FirstMB = g.S7.fMmax - g.NumberOfBytesInStream;
}

// An instance counts when its parent is a program type. Those nested in another function block, or
// whose parent is not in the list, are passed over.
std::int32_t TCompiler::ProgramCalledInstances(std::int32_t TypeKey) const {
    std::int32_t count = 0;
    for (int i = 0; i < FSourceList->Count(); ++i) {
        const TSourceEntry& entry = *FSourceList->GetSourceEntry(i);
        if (entry.MemberType != etInstanceFB || entry.TypeKey != TypeKey) continue;
        const TSourceEntry* parent = FSourceList->FindByID(entry.ParentKey);
        if (parent && parent->MemberType == etTypeProgram) ++count;
    }
    return count;
}

// Translate calls this for each member, and a non-zero setting keeps the question from coming
// back. The S7 question is left out without online presentation, since the answer serves the link
// alone.
void TCompiler::AskOncePerBuild(bool NoOnline) {
    TGlobalSettings& g = Globals();
    switch (FLanguage) {
    case Lng_S7_300:
    case Lng_S7_400:
        if (!NoOnline && g.S7.SoftwareConfig == 0)
            g.S7.SoftwareConfig =
                MessageDlg(OnlineLinkQuestion(), mtConfirmation, mbYesNo()) == mrYes
                    ? kConfigProfinetUdp
                    : kConfigMpi;
        break;
    case Lng_Structured_Text:
        // 2 stands for assigning outputs outside the parameter list and 1 for assigning them
        // inside it with "=>". Any answer other than Yes, closing the box included, gives 1.
        if (g.AusgangInParamList == 0)
            g.AusgangInParamList = MessageDlg(kOutputAssignmentQuestion, mtConfirmation,
                                              {mbYes, mbOK, mbHelp},
                                              kOutputAssignmentHelp) == mrYes
                                       ? 2
                                       : 1;
        break;
    case Lng_ST_Phoenix: g.AusgangInParamList = 2; break;
    default: break;
    }
}

// Chooses the translation by member type and adds the member's name to failures before passing
// them on. Of the calls below, the one for a resource takes NoOnline by reference; the others get
// a copy and cannot change it for the caller.
void TCompiler::Translate(std::int32_t ID, bool& NoOnline, bool CaseSensitive,
                          const std::string& Mode) {
    const TSourceEntry& entry = *FSourceList->GetEntryByID(ID);
    const TSourceEntry* parent = FSourceList->FindByID(entry.ParentKey);
    const std::string parentName = parent ? parent->Name : std::string();
    try {
        // A language that cannot be built stops here, before any question
        // and before any program entry is constructed.
        if (IsTranslatedMember(entry.MemberType)) GetProgramEntrySprachClass();
        AskOncePerBuild(NoOnline);
        switch (entry.MemberType) {
        case etTypeForeignFB:
        case etTypeSystemFB:
        case etFunction: TranslateFunction(ID, NoOnline); break;
        case etTypePrapFB: TranslatePRAPType(ID, NoOnline, CaseSensitive); break;
        case etTypeProgram: TranslateProgramType(ID, entry.ParentKey, parentName, NoOnline); break;
        case etResource: TranslateResource(ID, Mode, NoOnline); break;
        case etTypeStructure: TranslateStructure(ID, NoOnline); break;
        default: break;
        }
    } catch (const EUserBreakException&) {
        // A break by the user is no error, so it passes without a report and without raising the
        // error count.
        throw;
    } catch (const EParseException& e) {
        // The formula cut at the offending token, which ends at Position.
        const std::int64_t tokenStart =
            static_cast<std::int64_t>(e.Position) - 1 - static_cast<std::int64_t>(e.TokenText.size());
        ReportFailure(Format("parse exception raised: \"%s\"", e.Message()));
        // For the text "x := 5 $ y" with the token "$" and Position 9, tokenStart is 9 - 1 - 1 =
        // 7. This line then reports "x := 5 " and the last part, from 8 on, is " y".
        ReportFailure(Part(e.Text, 0, tokenStart));
        ReportFailure(Format("!!!! token found: \"%s\"!!!!!", e.TokenText));
        ReportFailure(Part(e.Text, static_cast<std::int64_t>(e.Position) - 1,
                           static_cast<std::int64_t>(e.Text.size())));
        ReportFailure("End of parse exception");
        throw;
    } catch (const EVarKeyNotFound& e) {
        ReportFailure(Format("%s in Member \"%s\" ", e.Message(), entry.Name));
        throw;
    } catch (const EFormulaException& e) {
        // This handler has to stand before the one for Exception, which is the base class and
        // would otherwise take the formula errors as well.
        ReportFailure(Format("%s in Member \"%s\" ", e.Message(), entry.Name));
        throw;
    } catch (const Exception& e) {
        ReportFailure(Format("Exception Raised: %s in Member \"%s\"", e.Message(), entry.Name));
        throw;
    }
}

// ---------------------------------------------------------------- reading a member

std::unique_ptr<TMsrList> TCompiler::ReadMember(std::int32_t ID, std::int32_t ParentKey,
                                                const std::string& ParentName) {
    const std::string& name = FSourceList->GetEntryByID(ID)->Name;
    DoOnCompilerMessages(flBuilderStatus, Format("read from db: %s", name));
    std::unique_ptr<TMsrList> list = ReadMsrList(ID, ParentKey, ParentName, FCaseSensitive);
    // A missing list becomes an exception here, so the callers use the result without a test of
    // their own.
    if (!list) throw Exception(Format("The variables of member \"%s\" could not be read.", name));
    return list;
}

// A member without instances gets an empty dictionary, so the callers can dereference the result.
std::unique_ptr<TInstancesDict> TCompiler::ReadMemberInstances(std::int32_t ID) {
    std::unique_ptr<TInstancesDict> instances = ReadInstances(ID);
    return instances ? std::move(instances) : std::make_unique<TInstancesDict>();
}

// Reads the member and its graph, translates and writes the language definitions back last, since
// the writer works on the same list. The section test comes first and stops a member that has no
// entry for the current language. The graph's dictionary and relation live in this method and are
// lent to the writer until the inner call returns.
void TCompiler::TranslatePRAPType(std::int32_t ID, bool NoOnline, bool) {
    const std::string& name = FSourceList->GetEntryByID(ID)->Name;
    std::unique_ptr<TMsrList> list = ReadMember(ID, -1, "");
    const std::string section = LanguageShortCut(FLanguage);
    TStringList sections;
    list->LanguageDefinitions->ReadSections(sections);
    if (section.empty() || sections.IndexOf(section) < 0)
        throw EAccessViolation(Format(
            "The MEMBER \"%s\" makes trouble:It does exist in project tree but not registered by "
            "OK CLICK in MEMBER DIALOG with the present language \"%s\".",
            name, section));
    std::unique_ptr<TInstancesDict> instances = ReadMemberInstances(ID);
    FProjectCaption = list->Description;
    TPrapSrcOpDict dict;
    TEquivalenceRelation relation;
    std::int32_t launchOp = -1;
    ConvertMTX2PrapGraph(ID, name, dict, relation, launchOp);
    TranslatePrAPType(ID, *list, dict, *instances, relation, launchOp, NoOnline);
    WriteLanguageDefinitions(ID, *list);
}

void TCompiler::TranslateFunction(std::int32_t ID, bool NoOnline) {
    std::unique_ptr<TMsrList> list = ReadMember(ID, -1, "");
    TranslateFunction(ID, *list, NoOnline);
    WriteLanguageDefinitions(ID, *list);
}

// Passes its resource as the parent when reading the variables, where the other kinds of member
// pass -1 and an empty name.
void TCompiler::TranslateProgramType(std::int32_t ID, std::int32_t ResourceKey,
                                     const std::string& ResourceName, bool NoOnline) {
    std::unique_ptr<TMsrList> list = ReadMember(ID, ResourceKey, ResourceName);
    std::unique_ptr<TInstancesDict> instances = ReadMemberInstances(ID);
    FProjectCaption = list->Description;
    TranslateProgramType(ID, ResourceKey, ResourceName, *list, *instances, NoOnline);
    WriteLanguageDefinitions(ID, *list);
}

// In the pre-pass this runs twice. The first call finds nothing counted and works with the default
// length; the second, in mode "EXIT", has the full sum, stores the length and returns before any
// code is written. In the main pass TaskDataDone is set and the length stays as it is.
void TCompiler::TranslateResource(std::int32_t ID, const std::string& Mode, bool& NoOnline) {
    TGlobalSettings& g = Globals();
    std::unique_ptr<TMsrList> list = ReadMember(ID, -1, "");
    FProjectCaption = list->Description;
    if (!NoOnline && !g.TaskDataDone) {
        // Before the writers counted anything the default length holds, and
        // nothing is stored.
        const bool counted = g.LengthOfStreamAfterTranslation != 0;
        if (counted &&
            (g.S7.SoftwareConfig == kConfigS7_300CP || g.S7.SoftwareConfig == kConfigS7_400CP))
            g.LengthOfStreamAfterTranslation += kAddressHeaderBytes;
        // With the address header, 1000 counted bytes become 1006, and with the reserve 1106.6,
        // which rounds to 1107.
        g.NumberOfBytesInStream = OnlineStreamLength(g.LengthOfStreamAfterTranslation);
        if (counted) {
            list->LanguageDefinitions->WriteString(LanguageShortCut(g.ProjectLanguage),
                                                   "LengthOfStream",
                                                   IntToStr(g.NumberOfBytesInStream));
            WriteLanguageDefinitions(ID, *list);
        }
    }
    // That call only settles the stream length.
    if (Mode == "EXIT") return;
    std::unique_ptr<TInstancesDict> instances = ReadMemberInstances(ID);
    TranslateResource(ID, *list, *instances, NoOnline);
    WriteLanguageDefinitions(ID, *list);
}

// Unlike the other kinds of member, a structure does not have its language definitions written
// back.
void TCompiler::TranslateStructure(std::int32_t ID, bool) {
    std::unique_ptr<TMsrList> list = ReadMember(ID, -1, "");
    FProjectCaption = list->Description;
    TranslateStructure(ID, *list);
}

void TCompiler::ConvertMTX2PrapGraph(std::int32_t ID, const std::string& Name,
                                     TPrapSrcOpDict& Dict, TEquivalenceRelation& Relation,
                                     std::int32_t& LaunchOp) {
    TStringList graphic, structure, languageDefinitions;
    GetSrcLists(ID, graphic, structure, languageDefinitions);
    TNetInterfaceList script;
    script.Assign(structure);
    // The interface list serves just for this flag, which refuses a graph not marked as checked.
    // The graph itself is then read from the same structure text.
    if (!script.GetNetChecked())
        throw Exception(Format("The PRAP \"%s\" probably contains any mistake, please fix it "
                               "(\"Check Graph\" helps?) and afterwards use \"Save Graph\"",
                               Name));
    ConvertMTX2PrapGraph(Dict, Relation, structure, LaunchOp);
}

void TCompiler::ConvertMTX2PrapGraph(TPrapSrcOpDict& Dict, TEquivalenceRelation& Relation,
                                     const TStringList& Script, std::int32_t& LaunchOp) {
    ReadPrapGraph(Script, Dict, Relation, LaunchOp);
}

// ---------------------------------------------------------------- the translations proper

// Appends the variable list text (TMsrList::GetCommaText) as one comma text
// line, each of its lines an item: the first line of a member's stored
// declaration, written without a string per line.
static void AppendVariablesLine(std::string& text, const TMsrList& MsrList) {
    // The count heads the line, so the variables are gone through twice; both loops must use the
    // same test or the count would not match the items after it.
    unsigned carried = 0;
    for (std::int32_t i = 0; i < MsrList.Count(); ++i)
        if (TMsrList::CarriedOnline(*MsrList.Items(i))) ++carried;
    AppendCommaItem(text, "variables count: " + std::to_string(carried));
    for (std::int32_t i = 0; i < MsrList.Count(); ++i) {
        if (!TMsrList::CarriedOnline(*MsrList.Items(i))) continue;
        text += ',';
        AppendCommaItem(text, MsrList.Items(i)->GetCommaText());
    }
    // This first line end is where SetCodeTexts cuts the variables off, so the line must hold no
    // CR LF of its own.
    text += "\r\n";
}

void TCompiler::StoreCodeLists(std::int32_t ID, TProgramEntry& Entry, const TMsrList& MsrList) {
    std::string implementation = Entry.Implementation->Text();
    // The declaration laid out at its size, the variables' line first.
    std::string variables;
    AppendVariablesLine(variables, MsrList);
    std::size_t size = variables.size();
    // The 2 is for the CR LF added to each line below, so the reserved size fits the text exactly.
    for (const std::string& line : *Entry.Declaration) size += line.size() + 2;
    std::string declaration;
    declaration.reserve(size);
    declaration += variables;
    for (const std::string& line : *Entry.Declaration) {
        declaration += line;
        declaration += "\r\n";
    }
    SetCodeTexts(ID, std::move(implementation), std::move(declaration));
}

// A text whose lines all end with CR LF as one item of a list whose text
// is the text again (none for an empty text).
static void AddWhole(TStringList& list, std::string text) {
    if (text.empty()) return;
    // One line end is taken off because the list puts one after its item when it gives the text
    // back.
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    list.Add(text);
}

void TCompiler::SetCodeTexts(std::int32_t ID, std::string Implementation,
                             std::string Declaration) {
    // The texts as items that give them back byte for byte, not split into
    // lines; the variables' line as the items of its comma text.
    TStringList implementation, declaration, variables;
    AddWhole(implementation, std::move(Implementation));
    // The part before the first CR LF is the variables' line and the part after it the
    // declaration. Without a CR LF both lists stay empty; StoreCodeLists avoids this by starting
    // with that line even when there are no variables.
    const std::size_t end = Declaration.find("\r\n");
    if (end != std::string::npos) {
        variables.SetCommaText(Declaration.substr(0, end));
        AddWhole(declaration, Declaration.substr(end + 2));
    }
    SetCodeLists(ID, implementation, declaration, variables);
}

void TCompiler::TranslatePrAPType(std::int32_t ID, TMsrList& MsrList, const TPrapSrcOpDict& Dict,
                                  TInstancesDict& Instances, const TEquivalenceRelation& Relation,
                                  std::int32_t LaunchOp, bool NoOnline) {
    // The entry keeps to this scope, as it works on pointers to the caller's list, graph and
    // instances. Compile runs before the translation, and the texts are taken from the entry
    // before it is freed.
    std::unique_ptr<TProgramEntry> entry = GetProgramEntrySprachClass().CreateFull(
        etTypePrapFB, &MsrList, &Dict, &Instances, &Relation, LaunchOp, FVersion, MessageSink(),
        NoOnline);
    entry->Compile();
    entry->TranslatePrAP(NoOnline);
    StoreCodeLists(ID, *entry, MsrList);
}

void TCompiler::TranslateFunction(std::int32_t ID, TMsrList& MsrList, bool NoOnline) {
    TStringList keys;
    MsrList.LanguageDefinitions->ReadSection(LanguageShortCut(FLanguage), keys);
    // For the S7 languages a function without entries in its language section gets no code, and
    // what was stored for it is not replaced. In the other languages an empty section makes no
    // difference.
    if (keys.Empty() && (FLanguage == Lng_S7_200 || IsS7(FLanguage))) return;
    std::unique_ptr<TProgramEntry> entry = GetProgramEntrySprachClass().CreateFull(
        MsrList.MemberType, &MsrList, nullptr, nullptr, nullptr, -1, FVersion, MessageSink(),
        false);
    entry->Compile();
    entry->TranslateFunction(NoOnline);
    StoreCodeLists(ID, *entry, MsrList);
}

void TCompiler::TranslateProgramType(std::int32_t ID, std::int32_t, const std::string&,
                                     TMsrList& MsrList, TInstancesDict& Instances,
                                     bool NoOnline) {
    TGlobalSettings& g = Globals();
    std::unique_ptr<TProgramEntry> entry = GetProgramEntrySprachClass().CreateShort(
        etTypeProgram, &MsrList, &Instances, FVersion, MessageSink());
    const TLanguage project = g.ProjectLanguage;
    if (NoOnline) {
        entry->TranslateTypeProgram(true);
    } else if (IsS7(project) || project == Lng_ST_Phoenix) {
        // The pre-pass marks the first program type with online
        // presentation data "YES_1", the others "YES"; a writer that finds
        // no data sets "NO" and so hands "YES_1" on to the next one.
        TMappedIniFile& definitions = *MsrList.LanguageDefinitions;
        const std::string section = LanguageShortCut(project);
        if (!g.TaskDataDone) {
            // With three program types of which the first has no online data, the first gets
            // "YES_1" and its writer sets "NO", which clears the flag below. The second then gets
            // "YES_1" and the third "YES".
            definitions.WriteString(section, "OnlPresCode", FOnlPresCodeSet ? "YES" : "YES_1");
            FOnlPresCodeSet = true;
            // The byte positions of an earlier build are blanked, so that the writer does not
            // start from old values.
            definitions.WriteString(section, "FirstByteCount", "");
            definitions.WriteString(section, "LastByteCount", "");
        }
        entry->TranslateTypeProgram(false);
        if (definitions.ReadString(section, "OnlPresCode", "") == "NO") FOnlPresCodeSet = false;
    } else {
        entry->TranslateTypeProgram(false);
    }
    StoreCodeLists(ID, *entry, MsrList);
}

// Hands NoOnline on by reference, which is how a change made in here reaches the pre-pass and the
// walk over the tree.
void TCompiler::TranslateResource(std::int32_t ID, TMsrList& MsrList, TInstancesDict& Instances,
                                  bool& NoOnline) {
    std::unique_ptr<TProgramEntry> entry = GetProgramEntrySprachClass().CreateShort(
        etResource, &MsrList, &Instances, FVersion, MessageSink());
    entry->TranslateResource(NoOnline);
    StoreCodeLists(ID, *entry, MsrList);
}

void TCompiler::TranslateStructure(std::int32_t ID, TMsrList& MsrList) {
    // A structure has no instances to call, so the writer gets a null pointer for them.
    std::unique_ptr<TProgramEntry> entry = GetProgramEntrySprachClass().CreateShort(
        etTypeStructure, &MsrList, nullptr, FVersion, MessageSink());
    entry->TranslateStructures();
    StoreCodeLists(ID, *entry, MsrList);
}

}  // namespace zelk
