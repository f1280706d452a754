/*
 * Reads the resources with their configurations through the linked data module's work data set and
 * places the cursor on the key to be replaced; btnOKClick later takes the key from wherever that
 * cursor stands.
 */
#include "projectdb/dialogs/resource_selection.h"

namespace zelk {

namespace {

constexpr char ResourcesSql[] =
    "SELECT Resource.SERIALNO, Resource.NAME RESDESCRIPTION, Configuration.NAME CONFDESCRIPTION\n"
    "FROM RESOURCE Resource\n"
    "   INNER JOIN CONFIGURATION Configuration\n"
    "   ON  (Resource.CONFIGURATIONKEY = Configuration.SERIALNO)";

}  // namespace

void TResourceSelection::FormShow(void* sender) {
    TDBZelkData& data = GetDataModule();
    FResources.reset();
    if (!data.InTransaction()) {
        data.DoOnMessages(flInfo, "No ZELK - Session available....", sender);
        return;
    }
    FResources = data.Sets().CreateWorkDataSet();
    if (!FResources)
        return;
    FResources->SetSelectSQL(ResourcesSql);
    FResources->Open();
    if (!FResources->Locate("SERIALNO", KeyToReplace))
        FResources->Last();
}

void TResourceSelection::btnOKClick() {
    // Without a data set, or with a negative record number, SelectedResource keeps its former
    // value.
    if (FResources && FResources->RecNo() >= 0)
        SelectedResource = FResources->AsInteger("SERIALNO");
}

}  // namespace zelk
