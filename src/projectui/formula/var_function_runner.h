#pragma once
// The variable function dialog as its openers (the variables table view and
// the formula builder start dialog) get it: the plain dialog or, on screen,
// its window, with the help contexts of its controls.

#include "projectui/access/access_table.h"
#include "projectui/formula/var_function.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace zelk {

// The help contexts of the variable function dialog's controls in the
// order btnGlobalHelp, edStatement, edMeasurement, edVarName, edgenerated,
// edVarAddress, GroupBox1, cbStorageType, btnFormula.
using TVarFunctionHelp = std::array<std::int32_t, 9>;
inline constexpr TVarFunctionHelp OpVarHelpContexts = {168, 174, 172, 173, 171, 170, 90, 177, 83};
inline constexpr TVarFunctionHelp PVarHelpContexts = {184, 211, 209, 210, 206, 205, 92, 207, 83};

class IVarFunctionRunner {
public:
    virtual ~IVarFunctionRunner() = default;
    virtual TVarFunction& Dialog() = 0;
    virtual void SetHelpContexts(const TVarFunctionHelp& contexts) = 0;
    // Shows the dialog modally; true with OK.
    virtual bool ShowModal() = 0;
};

// The plain dialog over an access table frame of its own: showing it runs
// its show step and cancels.
class TPlainVarFunction : public IVarFunctionRunner {
public:
    TPlainVarFunction() { FDialog.SetFrame(&FFrame); }
    TVarFunction& Dialog() override { return FDialog; }
    void SetHelpContexts(const TVarFunctionHelp& contexts) override { FHelp = contexts; }
    bool ShowModal() override;

protected:
    TVarFunctionHelp FHelp{};

private:
    TAccessTable FFrame;
    TVarFunction FDialog;
};

std::unique_ptr<IVarFunctionRunner> CreatePlainVarFunction();

// Points the dialog at a member's operation (ltOVar) or process variable
// (ltPVar): its kind, member, resource and list indicator, the caption and
// the help contexts of the kind.
void SetVarFunctionRow(IVarFunctionRunner& runner, TListType kind, std::int32_t memberKey,
                       const std::string& memberName, std::int32_t resourceKey,
                       std::int32_t listIndicator);

}  // namespace zelk
