#pragma once
// TCpp: the statement writer of the C++ target. On the shared C/C++ writer
// it gives the access text of a variable as the C++ entry does and writes
// the call of a function block. A class member (a PRAP function-block type)
// reaches its data as its member "Data." and runs a block by its Run(); a
// member in C form (a function, a foreign block) reaches its data through
// the pointer "Data->". A block of C form is called as C calls it. The C++
// entry names it as its writer in cpp_writer.cpp.

#include "translator/targets/c_cpp/c_cpp_writer.h"

namespace zelk {

class TCpp : public TCustom_C_Cpp {
public:
    using TCustom_C_Cpp::TCustom_C_Cpp;

    std::string ErsterMerkerHardware() const override { return "keiner0"; }
    std::string LetzterMerkerHardware() const override { return "keiner99"; }
    std::int32_t MaxCounter() const override { return 255; }
    std::int32_t MaxTimer() const override { return 255; }
    std::int32_t MaxParanthesis() const override { return 10; }
    void WriteFBInvocation(TFunctionBlock& block) override;
    std::string FormatVariablenName(const TMsr& variable) const override;
    std::string DataPrefix() const override;
};

} // namespace zelk
