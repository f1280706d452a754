// The online presentation stream of C and C++ resources in the build: a
// datagram holds at most 1460 bytes, so a resource whose values need more
// stops the build, naming itself and the length, instead of sending a cut
// datagram. (What the datagram holds is read back by the live display's
// reader in tests/runtimelink/qt/c_cpp_stream_test.cpp.)

#include "shared/interaction/scripted_user_interaction.h"
#include "translator/memory_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zelk {
namespace {

using namespace fixtures;

// The resource Res runs P1 of the program Big, whose window holds its
// statics: as many DINTs as fit the bytes, and a BYTE for the rest; the
// header takes 16 bytes.
bool BuildWithBytes(TMemoryCompiler& compiler, TLanguage language, int bytes) {
    Globals().Reset();
    Globals().ProjectLanguage = language;
    compiler.EchoLanguages.clear();
    TMemoryMember& res = compiler.Add("Res", 1, etResource, 0, 1, 0);
    res.Language = strLanguage[language];
    res.LanguageDefinitions =
        "[" + LanguageShortCut(language) + "]\r\nPortLabel=4951\r\nIP=10.0.0.7\r\n";
    res.Instances = [] {
        auto instances = std::make_unique<TInstancesDict>();
        instances->Add(std::make_unique<TInstanceEntry>("P1", "Big", "", "", 3, 2, 0,
                                                        etInstanceProgram, 1, "", false, false,
                                                        false));
        return instances;
    };
    compiler.Add("P1", 2, etInstanceProgram, 1, 3, 1);
    compiler.Add("Big", 3, etTypeProgram, 1, 3, 2).Variables = [bytes](TMsrList& list) {
        for (int i = 0; i < bytes; i += 4) {
            const TDataType type = bytes - i >= 4 ? dtDINT : dtBYTE;
            list.AddMsr("v" + std::to_string(i), "", "", "", "", ioLocalStatic, type,
                        strDataType[type], list.GetNextLocalVarKey(), etNotSpecified);
        }
    };
    return compiler.TranslateTree(1, 1, true, false, "");
}

TEST(CCppStream, ADatagramOfMoreThan1460BytesStopsTheBuild) {
    for (TLanguage language : {Lng_C, Lng_Cpp}) {
        SCOPED_TRACE(strLanguage[language]);
        TScriptedUserInteraction ui;
        {
            TMemoryCompiler compiler;
            ASSERT_TRUE(BuildWithBytes(compiler, language, 1460 - 16))
                << testing::PrintToString(compiler.Texts(flError));
            const std::string& code = compiler.Member(1).Implementation;
            EXPECT_NE(code.find("BYTE OnlPres[1460] = {0};"), std::string::npos);
            EXPECT_NE(code.find("ioplc_stream_address(\"10.0.0.7\", 4951);"), std::string::npos);
            const auto infos = compiler.Texts(flInfo);
            EXPECT_NE(std::find(infos.begin(), infos.end(), "Length of stream: 1460 Bytes"),
                      infos.end());
        }
        TMemoryCompiler compiler;
        EXPECT_FALSE(BuildWithBytes(compiler, language, 1460 - 16 + 1));
        const auto errors = compiler.Texts(flError);
        EXPECT_NE(std::find(errors.begin(), errors.end(),
                            "Exception Raised: The online presentation stream of RESOURCE \"Res\" "
                            "would be 1461 bytes long: it exceeds the allowed length of 1460 "
                            "bytes."),
                  errors.end())
            << testing::PrintToString(errors);
    }
    Globals().Reset();
}

}  // namespace
}  // namespace zelk
