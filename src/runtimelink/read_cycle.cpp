// The read cycle of a resource and its access to the records of the online
// data file.

#include "runtimelink/resource.h"

#include "shared/exception.h"
#include "shared/format.h"

namespace zelk {

bool TResource::ReadData() {
    if (FInCycle) return false;
    FInCycle = true;
    struct TCycleEnd {
        bool& InCycle;
        ~TCycleEnd() { InCycle = false; }
    } end{FInCycle};

    FPreviousHeader = LoggingRecord.Header;
    FPreviousData.assign(LoggingRecord.Data.begin(), LoggingRecord.Data.end());
    LoggingRecord.Header.TimeStamp = NowAsDateTime();
    bool read = false;
    try {
        read = ReadOnlineData();
    } catch (...) {
        RestoreLogging();
        throw;
    }
    if (!read) {
        RestoreLogging();
        return true;
    }
    FLoggedRecord = -1;
    if (FLogging) {
        OnlineFile->AddDataContainer(LoggingRecord);
        FLoggedRecord = LoggingRecord.Header.Sequence;
    }
    if (FVisuOnline) CopyLoggingToVisu();
    return true;
}

void TResource::RestoreLogging() {
    LoggingRecord.Header = FPreviousHeader;
    LoggingRecord.Data.swap(FPreviousData);
}

bool TResource::ReadOnlineData() {
    try {
        // The resource and the programs come first among the instances.
        for (std::int32_t i = 0; i < Instances.Count(); ++i) {
            const TInstance& instance = *Instances.GetInstances(i);
            if (instance.MemberType != etTypeProgram && instance.MemberType != etResource) break;
            if (instance.SizeInBit <= 0) continue;
            for (TProvider* p : {InProvider.get(), OutProvider.get(), MemProvider.get()})
                if (p) p->ReadFromHardware(i);
        }
        for (std::int32_t i = 0; i < Providers.Count(); ++i)
            Providers.GetProvider(i)->ReadFromHardware(-1);
        return true;
    } catch (const EHWLinkData& e) {
        DoOnMessages(flError, e.Message());
        DoOnMessages(flInfo, "disabel hardwarelink");
        SetLogging(false);
        SetVisuOnline(false);
    } catch (const EHWLink& e) {
        DoOnMessages(flError, e.Message());
    }
    return false;
}

void TResource::CopyLoggingToVisu() {
    DisplayRecord.Header = LoggingRecord.Header;
    DisplayRecord.Data = LoggingRecord.Data;
    FShownRecord = FLoggedRecord;
    FRecordedCycle = false;
    DoOnNewVisuDataAvail();
}

void TResource::SetVisuSequence(std::int32_t index) {
    SetVisuOnline(false);
    // The display record's own sequence number may be that of a record it
    // does not hold (a cycle not logged), so what it holds is kept apart.
    if (index < 0 || index >= GetDataCount() || index == FShownRecord) return;
    TDataContainer record;
    record.Header = DisplayRecord.Header;
    record.Header.Sequence = index;
    record.Data.resize(DisplayRecord.Data.size());
    try {
        OnlineFile->ReadDataContainer(record);
    } catch (const std::exception& e) {
        DoOnMessages(flError, Format("The recorded cycle %d cannot be shown: %s", index, e.what()));
        return;
    }
    DisplayRecord = std::move(record);
    FShownRecord = index;
    FRecordedCycle = true;
    DoOnNewVisuDataAvail();
}

void TResource::SaveVisuData() {
    RequireWritable();
    if (!FLogging) {
        OnlineFile->AddDataContainer(DisplayRecord);
        FShownRecord = DisplayRecord.Header.Sequence;
    }
    DoOnNewVisuDataAvail();
}

std::int32_t TResource::GetDataCount() const {
    // Opened for reading only, the file grows with the records another
    // live display logs.
    if (FReadOnly) OnlineFile->Refresh();
    return OnlineFile->GetCount(cntData);
}

void TResource::DeleteLoggedData(std::int32_t from, std::int32_t to) {
    RequireWritable();
    OnlineFile->DeleteDataContainers(from, to);
    // The records after the deleted ones are numbered anew.
    FShownRecord = FLoggedRecord = -1;
}

void TResource::ReadHardware(std::int32_t index, TStringList& list) {
    list.SetText(OnlineFile->ReadHardware(index).Text);
}

void TResource::ChangeHardware(std::int32_t index, const TStringList& list) {
    RequireWritable();
    OnlineFile->ChangeHardware(index, list.Text());
    InitHardware();
}

void TResource::ReadPrapType(std::int32_t key, TStringList& list1, TStringList& list2,
                             TStringList& list3) {
    const TTypeContainer type = OnlineFile->ReadPrapType(key);
    list1.SetText(type.Text1);
    list2.SetText(type.Text2);
    list3.SetText(type.Text3);
}

}  // namespace zelk
