#pragma once
// What the pickers and small dialogs of the frames do, without windows:
// three pickers that replace a key stored in a row by the key of another
// CONFIGURATION, ACCESS or MEMBER row, the list of the structure fields of a
// member, and the choice of one entry of a keyed list. The opener sets the
// inputs, shows the dialog and reads the result after OK; a result that was
// not accepted stays empty, so Cancel leaves the opener's row as it was.

#include "projectdb/project_data_set.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/records/access_record.h"
#include "projectdb/records/configuration_record.h"
#include "projectdb/records/data_set_row.h"
#include "projectdb/records/member_record.h"
#include "projectui/data_module_ref.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelk {

// Reported (kind flInfo) when a picker finds no active transaction.
inline constexpr char NoSessionText[] = "No ZELK - Session available....";

// A picker over the rows of one data set: the rows shown, the current one
// chosen with OK.
class TKeyPicker : public TDataModuleRef {
public:
    using TDataModuleRef::TDataModuleRef;
    virtual ~TKeyPicker() = default;

    // The rows the grid shows; nullptr before they are shown.
    virtual TProjectDataSet* DataSet() const = 0;
    // The data set's column of the key and of the name shown beside it.
    virtual TDataSetColumn KeyField() const = 0;
    virtual TDataSetColumn NameField() const = 0;
    // The current row's key and name as texts; empty without a current row.
    std::string CurrentKeyText() const;
    std::string CurrentNameText() const;

protected:
    std::string CurrentText(const TDataSetColumn& field) const;
};

// A picker over one of the component's data sets whose result is the
// SERIALNO of the chosen row.
class TSerialNoPicker : public TKeyPicker {
public:
    using TKeyPicker::TKeyPicker;

    void SetOldSerialNo(std::int32_t key) { FOldSerialNo = key; }
    std::int32_t OldSerialNo() const { return FOldSerialNo; }
    // The current row becomes the result; without a row nothing is chosen.
    virtual void Accept();

    std::optional<std::int32_t> ChosenKey;

    // nullptr until the rows are shown.
    TProjectDataSet* DataSet() const override { return FShown ? &ComponentDataSet() : nullptr; }

protected:
    virtual TProjectDataSet& ComponentDataSet() const = 0;

    std::int32_t FOldSerialNo = -1;
    bool FShown = false;
};

// Replaces a configuration key (the resource table frame's). Works on the
// component's CONFIGURATION data set.
class TSelectConfiguration final : public TSerialNoPicker {
public:
    using TSerialNoPicker::TSerialNoPicker;

    // Every configuration, the row of the value to be replaced current (the
    // last row when no row has it). Without an active transaction it
    // reports NoSessionText with the sender and shows nothing (false).
    bool Show(void* sender);
    // The result also takes the row's name.
    void Accept() override;
    // Closes the data set and puts its one-row statement back.
    void Close();

    std::string ChosenName;

    TDataSetColumn KeyField() const override { return TConfigurationColumns::Key; }
    TDataSetColumn NameField() const override { return TConfigurationColumns::Name; }

private:
    TProjectDataSet& ComponentDataSet() const override;
};

// Replaces an access key (the variables table frame's). Works on the
// component's ACCESS data set.
class TSelectAccess final : public TSerialNoPicker {
public:
    using TSerialNoPicker::TSerialNoPicker;

    // The one access row of the value to be replaced.
    void Show();
    // Every access row.
    void Search();

    TDataSetColumn KeyField() const override { return TAccessColumns::Key; }
    TDataSetColumn NameField() const override { return TAccessColumns::VarName; }

private:
    TProjectDataSet& ComponentDataSet() const override;
};

// Replaces a member key (the variables table frame's), in a query of its
// own: members with the name of their resource, so only members that have
// a resource.
class TSelectMember final : public TKeyPicker {
public:
    using TKeyPicker::TKeyPicker;

    // The key as the opener's cell holds it; a text that is no number names
    // no member.
    void SetOldSerialNo(const std::string& key) { FOldSerialNo = key; }
    const std::string& OldSerialNo() const { return FOldSerialNo; }

    // The member of the value to be replaced.
    void Show();
    // Every member.
    void Search();
    // The result is the text of the key edit.
    void Accept(const std::string& keyText) { ChosenKey = keyText; }

    std::optional<std::string> ChosenKey;

    TProjectDataSet* DataSet() const override { return FQuery.get(); }
    TDataSetColumn KeyField() const override { return TMemberColumns::Key; }
    TDataSetColumn NameField() const override { return TMemberColumns::Name; }

private:
    void Select(bool all);

    std::string FOldSerialNo;
    std::unique_ptr<TProjectDataSet> FQuery;
};

// The structure fields a member uses: for every VARIABLES row of the member
// its access variable's name, data type and address, in access key order.
class TStructInstances final : public TDataModuleRef {
public:
    using TDataModuleRef::TDataModuleRef;

    std::string InstanceName;
    std::string TypeName;
    std::int32_t MemberKey = -1;

    // Without an active transaction (one is started when a project is
    // connected) it reports NoSessionText with the sender and raises
    // EDatabaseError "Access Variable not active!".
    void Show(void* sender);
    // Reads the rows again.
    void ActivateStructQuery();

    TProjectDataSet* DataSet() const { return FQuery.get(); }

private:
    std::unique_ptr<TProjectDataSet> FQuery;
};

// One entry of a list the opener fills (a text with its key), chosen with
// OK.
class TKeyedChoice {
public:
    std::vector<TKeyedName> Entries;
    // Index of the entry the user picked; -1 for none.
    int ItemIndex = -1;

    void Accept() { Chosen = Current(); }
    std::optional<TKeyedName> Chosen;

private:
    std::optional<TKeyedName> Current() const;
};

}  // namespace zelk
