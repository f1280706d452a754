#pragma once
// What the resource selection window does, without the window: it reads the
// resources of the open project with the names of their configurations,
// starts on the resource of the key to be replaced, and gives the key of
// the resource the user chose. The window
// (projectdb/qt/select_resource_form.h) shows the rows and their cursor.

#include "projectdb/data_module_link.h"
#include "projectdb/db_zelk_data.h"
#include "projectdb/project_data_set.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// SetDataModule links the component (GetDataModule raises without one).
class TResourceSelection : public TDataModuleLink {
public:

    // The key to be replaced, as text (the window shows it).
    std::string KeyToReplace;

    // The window is shown. In the component's open transaction the rows
    // are read (SERIALNO, RESDESCRIPTION, CONFDESCRIPTION) and the cursor
    // stops on the first row whose SERIALNO, as text, is KeyToReplace, else
    // on the last row. Without one the component reports "No ZELK -
    // Session available...." as information with the sender, and there are
    // no rows.
    void FormShow(void* sender);
    // The rows with their cursor; nullptr while none were read.
    TProjectDataSet* Resources() const { return FResources.get(); }
    // OK: the SERIALNO of the current row becomes the selected resource.
    void btnOKClick();

    // The key of the chosen resource; -1 until one is chosen.
    std::int32_t SelectedResource = -1;

private:
    std::unique_ptr<TProjectDataSet> FResources;
};

}  // namespace zelk
