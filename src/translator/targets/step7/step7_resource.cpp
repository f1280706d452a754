// A resource in STEP 7: its global data block, with the connection data and
// the function "Send_OnlPres" of the online presentation from the stream's
// sender (step7_stream_sender.cpp). The organisation blocks are in
// step7_organisation_blocks.cpp.

#include "translator/targets/step7/step7_program_entry.h"
#include "translator/targets/step7/step7_stream_sender.h"

#include "shared/clock.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/interaction/user_interaction.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "shared/tools.h"
#include "statemachine/msr_list.h"
#include "translator/resource_s7.h"

#include <memory>

namespace zelk {

// The entry owns its sender; both are made and ended here, where the
// sender's type is known.
TProgramEntry_Step7::TProgramEntry_Step7(TMemberType memberType, TMsrList* msrList,
                                         TInstancesDict* instances, const std::string& version,
                                         TCompilerMessages onMessages)
    : TProgramEntry(memberType, msrList, instances, version, onMessages),
      FSender(std::make_unique<TStep7StreamSender>(*this)) {}

TProgramEntry_Step7::~TProgramEntry_Step7() = default;

// ---------------------------------------------------------------- the resource

void TProgramEntry_Step7::TranslateResource(bool& noOnline) {
    TGlobalSettings& g = Globals();
    TS7Globals& s7 = g.S7;
    NoOnline = noOnline;
    // CPU_Data also fills the processor's limits in the globals, but is not asked when the member
    // is built without online presentation. If it fails, both the member's flag and the caller's
    // noOnline are set, so later steps agree.
    if (!NoOnline && !CPU_Data(S7Key("PROCESSOR"), s7.fDBmax, s7.fFmax, s7.fMmax, s7.fOBs))
        noOnline = NoOnline = true;
    // Connection data is reset only while the task data is not done; afterwards the values already
    // found are kept.
    if (!g.TaskDataDone) {
        s7.fConnID.clear();
        s7.fLADDR.clear();
        s7.fOnlOB = -1;
    }
    s7.S7ResourceName = GetName();
    const bool globalData = HasGlobalData();
    WriteDeclarationFB();
    const std::string db = S7Key("DBNumber");
    // The number must match the need: global data requires one, while a resource that only carries
    // the online presentation must have none. With neither, a leftover number merely brings a
    // notice.
    if (globalData) {
        if (db.empty())
            throw Exception(Format("There is no DB number inserted to RESOURCE \"%s\". Type in a "
                                   "number and build new.",
                                   GetName()));
        WriteImplementationRes();
    } else if (!NoOnline) {
        if (!db.empty())
            throw Exception(Format("There is a DB number inserted to RESOURCE \"%s\". Delete it "
                                   "and build new.",
                                   GetName()));
        WriteImplementationRes();
    } else if (!db.empty()) {
        MessageDlg("There are no declarations of local variables, therefore\n\rthe DB number " + db +
                       " is senceless in the RESOURCE " + GetName() + ".",
                   mtInformation, mbOKOnly());
    }
    // The symbol rows come before the blocks, so an OB number given to two tasks raises Exception
    // before any organisation block is written.
    WriteDeclarationOB();
    WriteDeclarationDB();
    WriteInstanceDeclarationFC();
    WriteTaskDict();
}

bool TProgramEntry_Step7::HasGlobalData() const {
    const TStringList* types = Globals().DDT_List;
    const bool derivedTypes = types && !types->Empty();
    for (std::int32_t i = 0; i < MsrList->Count(); ++i) {
        const TMsr& v = *MsrList->GetMsr(i);
        const TDataType declared = Str2DataType(v.TypeName);
        // Both the variable's data type and the type its name declares must lie in range; other
        // variables never count.
        if (v.DataType < dtBOOL || v.DataType > dtRF_Trig || declared < dtANY ||
            declared > dtTIME)
            continue;
        const TStorageType s = v.StorageType;
        const bool global = s == ioLocalStatic || IsAddressedStorage(s);
        // A static or addressed variable counts only without a dot in its name: "Speed" does,
        // "Motor.Speed" does not. Once DDT_List has entries, any variable that passed the type
        // test is enough, whatever its storage or name.
        if ((global && v.Name.find('.') == std::string::npos) || derivedTypes) return true;
    }
    return false;
}

void TProgramEntry_Step7::WriteImplementationRes() {
    TStringList& out = *Implementation;
    // Marks where the block begins, so that an empty one can be taken back without touching
    // earlier lines.
    const std::int32_t start = out.Count();
    out.Add(Format("DATA_BLOCK  \"%s\"", GetName()));
    out.Add(Format("TITLE =  %s (%s)", "Global Variables", DateTimeToStr(NowLocal())));
    out.Add(Format("VERSION : %s", Version));
    out.Add("STRUCT");
    WriteAllVariablesByStorageType(ioLocalStatic);
    // Only the part of an entry before its first carriage return is declared; an entry without one
    // is taken whole.
    if (const TStringList* types = Globals().DDT_List)
        for (const std::string& type : *types) out.Add(type.substr(0, type.find('\r')) + ";");
    // Must precede the test for an empty structure, so that connection data alone is enough to
    // keep the data block.
    if (WithOnlineStream()) FSender->WriteConnectionData();
    // If STRUCT is still the last line, nothing was declared. Deleting from the end down to start
    // removes exactly the four header lines.
    if (out[out.Count() - 1] == "STRUCT") {
        // No component: no data block.
        while (out.Count() > start) out.Delete(out.Count() - 1);
    } else {
        out.Add("END_STRUCT;");
        out.Add("BEGIN");
        out.Add("END_DATA_BLOCK");
        out.Add("");
    }
    // Comes after the data block is closed or removed, so the sending blocks are written in either
    // case.
    if (!NoOnline) FSender->WriteSendBlocks();
}

}  // namespace zelk
