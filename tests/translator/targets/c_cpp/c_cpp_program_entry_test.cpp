// The parts of the C/C++ program entry that the C target replaces and the
// C++ target keeps: the default values and the constants in their C++ form.

#include "translator/targets/c_cpp/c_cpp_program_entry.h"

#include "shared/global_settings.h"
#include "shared/string_list.h"
#include "statemachine/msr_list.h"
#include "translator/targets/c_cpp/c_writer.h"

#include <gtest/gtest.h>

using namespace zelk;

namespace {

// An entry whose access text is the variable's name.
class TNamedEntry : public TProgramEntry_Custom_C_Cpp {
public:
    using TProgramEntry_Custom_C_Cpp::TProgramEntry_Custom_C_Cpp;
    TSprache0Class GetPrapTypeSprachClass() const override { return TSprache0Class::Of<TC>(); }
    std::string ImplementationFileExt() const override { return ".cpp"; }
    std::string DeclarationFileExt() const override { return ".h"; }
    // The address goes out through the reference and the bare name comes back, so the expected
    // lines further down carry no access prefix such as "Data.".
    std::string FormatVariablenName(const TMsr& v, std::string& address) const override {
        address = v.Address;
        return v.Name;
    }
};

TEST(CCppProgramEntry, DefaultValuesAndConstantsInTheirCppForm) {
    Globals().Reset();
    Globals().ProjectLanguage = Lng_Cpp;
    TMsrList list("Member", "", etTypeProgram, "", false, false, false);
    // Incremented before each use, so the variables get the keys 1 to 8 in the order they are
    // declared.
    std::int32_t key = 0;
    // An empty typeName falls back to the standard name of the data type; only the enumeration
    // passes its own, which has to reappear in its cast.
    const auto var = [&](const std::string& name, TStorageType storage, TDataType type,
                         const std::string& initial, const std::string& typeName = "") {
        list.AddMsr(name, "", initial, "c", "", storage, type,
                    typeName.empty() ? strDataType[type] : typeName, ++key, etNotSpecified);
    };
    var("on", ioIn, dtBOOL, "TRUE");
    var("off", ioOut, dtBOOL, "");
    var("count", ioLocalStatic, dtINT, "INT#7");
    var("wait", ioLocalStatic, dtTIME, "T#1s");
    // Without an initial value an enumeration starts at zero, and the zero is cast to the type
    // name: "(Colours)0".
    var("colour", ioLocalStatic, dtEnum, "", "Colours");
    // The timer, the temporary and the constant must leave no line among the default values,
    // although "tmp" and "LIMIT" do have an initial value.
    var("T1", ioLocalStatic, dtTON, "");
    var("tmp", ioLocalTemp, dtINT, "3");
    var("LIMIT", ioConstant, dtINT, "16#10");
    TNamedEntry entry(etTypeProgram, &list, nullptr, "1.0", nullptr);
    entry.WriteDefaultValues();
    // The whole list is compared, so order and absence count too: five lines for eight variables.
    // INT#7 loses its type prefix and T#1s becomes 1000 milliseconds.
    EXPECT_EQ(entry.Implementation->Lines(),
              (std::vector<std::string>{"on = true;", "off = false;", "count = 7;", "wait = 1000;",
                                        "colour = (Colours)0;"}));
    TStringList constants;
    entry.WriteAllConstants(constants);
    EXPECT_EQ(constants.Lines(),
              (std::vector<std::string>{"// Constants", "const INT LIMIT = 0x10; //c"}));
    // The globals outlive the test, so the C++ project language must not stay set for the tests
    // that follow.
    Globals().Reset();
}

} // namespace
