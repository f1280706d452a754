#pragma once
// TC: the statement writer of the C target. On the shared C/C++ writer it
// gives the access text of a variable as the C entry does, reached through
// the member's data pointer "Data->", and writes the call of a function
// block: its inputs, the call of the block's function on its data, its
// outputs read from the block. The C entry names it as its writer in
// c_writer.cpp.

#include "translator/targets/c_cpp/c_cpp_writer.h"

namespace zelk {

class TC : public TCustom_C_Cpp {
public:
    using TCustom_C_Cpp::TCustom_C_Cpp;

    void WriteFBInvocation(TFunctionBlock& block) override;
    std::string FormatVariablenName(const TMsr& variable) const override;
    std::string DataPrefix() const override { return "Data->"; }
};

} // namespace zelk
