// The online presentation of the C and C++ program entries: what a program
// or block type records for its resource, and the resource's datagram
// (c_cpp_stream.h).

#include "translator/targets/c_cpp/c_cpp_online.h"

#include "shared/exception.h"
#include "shared/format.h"
#include "shared/global_settings.h"
#include "shared/mapped_ini_file.h"
#include "shared/string_list.h"
#include "statemachine/instances.h"
#include "statemachine/msr_list.h"
#include "translator/program_entry.h"
#include "translator/targets/online_presentation.h"

#include <algorithm>
#include <vector>

namespace zelk {

TStreamMember TCCppOnlinePresentation::StreamMember() const {
    TStreamMember member;
    member.Name = FEntry.GetName();
    member.FunctionBlock =
        FEntry.MemberType == etTypePrapFB || FEntry.MemberType == etTypeForeignFB;
    // The variables the online data file carries and the live display keeps
    // when it reads them back, one storage section after the other.
    std::vector<const TMsr*> shown;
    for (std::int32_t i = 0; i < FEntry.MsrList->Count(); ++i) {
        const TMsr& v = *FEntry.MsrList->GetMsr(i);
        const bool marked = v.ListType == ltPVar || v.ListType == ltOVar;
        if (TMsrList::CarriedOnline(v) &&
            (marked || FilterVariablesForOnlinePresentation(v.Name, v.DataType, v.StorageType)))
            shown.push_back(&v);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const TMsr* a, const TMsr* b) {
        return a->StorageType < b->StorageType;
    });
    for (const TMsr* v : shown) {
        TStreamVariable s;
        s.Name = v->Name;
        s.Storage = v->StorageType;
        // Process and operation variables are read as BOOLs.
        s.DataType = v->ListType == ltPVar || v->ListType == ltOVar ? dtBOOL : v->DataType;
        if (v->MemberType == etCallFunction) {
            s.Reach = srNone;  // a called function keeps no value in the data
        } else if (IsAddressedStorage(v->StorageType)) {
            s.Reach = srImage;
            s.Text = FReach.StreamAccessText(*v);
        } else if (FEntry.MemberType != etResource && v->MemberType == etResource &&
                   v->Address.empty()) {
            // The resource's own, which it hands over around the call.
            s.Reach = srResource;
            s.Text = v->Name;
        } else {
            s.Reach = srData;
            s.Text = s.DataType == dtCTUD ? FReach.BlockPartText(FReach.StreamAccessText(*v), "CV")
                                          : FReach.StreamAccessText(*v);
        }
        member.Variables.push_back(std::move(s));
    }
    if (FEntry.Instances)
        for (std::int32_t i = 0; i < FEntry.Instances->Count(); ++i) {
            const TInstanceEntry& instance = *FEntry.Instances->GetInstanceEntry(i);
            if (instance.MemberType == etInstanceFB)
                member.Instances.push_back({FReach.InstanceDataText(instance), instance.TypeName});
        }
    return member;
}

void TCCppOnlinePresentation::RecordOnlineStream(bool noOnline) const {
    if (noOnline) return;
    if (FEntry.MemberType == etTypeProgram || FEntry.MemberType == etTypePrapFB ||
        FEntry.MemberType == etTypeForeignFB)
        RecordStreamType(StreamMember());
}

void TCCppOnlinePresentation::PlanOnlineStream(bool noOnline) {
    FOnlineStream.reset();
    if (noOnline) return;
    TGlobalSettings& g = Globals();
    AskOnlineConnection(*FEntry.MsrList->LanguageDefinitions, LanguageShortCut(g.ProjectLanguage),
                        FEntry.GetName(), FOnlinePort, FOnlineIP);
    // The pre-pass translates the resource before its programs and blocks;
    // the main pass writes it again with all of them recorded.
    if (!g.TaskDataDone) return;
    std::vector<TStreamInstance> programs;
    if (FEntry.Instances)
        for (std::int32_t i = 0; i < FEntry.Instances->Count(); ++i) {
            const TInstanceEntry& instance = *FEntry.Instances->GetInstanceEntry(i);
            if (instance.MemberType == etInstanceProgram)
                programs.push_back(
                    {FReach.ProgramDataText(instance.MemberName), instance.TypeName});
        }
    TStreamPlan plan = PlanStream(StreamMember(), FReach.DataPrefix(), programs,
                                  RecordedStreamTypes(), g.ProjectLanguage);
    if (plan.Length() > MaxStreamLength)
        throw Exception(
            Format("The online presentation stream of RESOURCE \"%s\" would be %d "
                   "bytes long: it exceeds the allowed length of %d bytes.",
                   FEntry.GetName(), plan.Length(), static_cast<int>(MaxStreamLength)));
    g.NumberOfBytesInStream = plan.Length();
    FOnlineStream = std::move(plan);
}

void TCCppOnlinePresentation::WriteOnlineStream() const {
    if (FOnlineStream) WriteStream(*FOnlineStream, FOnlinePort, FOnlineIP, *FEntry.Implementation);
}

}  // namespace zelk
