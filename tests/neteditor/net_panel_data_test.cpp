// The net panel's internal data: a net interface script of at most 4096
// bytes, loaded from a file or a stream, saved, compared, turned into the
// bound model and cleared after asking.

#include "neteditor/net_panel.h"

#include "neteditor/net_panel_fixture.h"
#include "projectdb/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace zelk {
namespace {

// The PRAP script of the fixture as the bytes of a file, padded with blanks
// to the size asked for.
std::string DataScript(std::size_t size = 0) {
    std::string text = Lines(PrapScript).Text();
    if (text.size() < size) text.resize(size, ' ');
    return text;
}

class NetPanelDataTest : public NetPanelFixture {
protected:
    std::string WriteData(const std::string& name, const std::string& bytes) {
        const std::string path = Folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Saved(const TNetPanel& panel) {
        std::ostringstream out;
        panel.Document().SaveToStream(out);
        return out.str();
    }
    test::TTempFolder Folder;
};

TEST_F(NetPanelDataTest, FilesAndStreamsUpTo4kAreTakenLargerOnesRefused) {
    TNetPanel other;
    EXPECT_TRUE(Panel.Document().Empty());
    EXPECT_TRUE(Panel.Document().Equal(&other.Document()));
    EXPECT_FALSE(Panel.Document().Equal(nullptr));
    EXPECT_EQ(Saved(Panel), "");

    const std::string full = DataScript(4096);
    ASSERT_EQ(full.size(), 4096u);
    EXPECT_TRUE(Panel.Document().LoadFromFile(WriteData("mixer.mtx", full)));
    EXPECT_TRUE(Boxes.Shown().empty());
    EXPECT_FALSE(Panel.Document().Empty());
    EXPECT_EQ(Saved(Panel), full);
    EXPECT_FALSE(Panel.Document().Equal(&other.Document()));
    EXPECT_FALSE(other.Document().Equal(&Panel.Document()));

    // What one panel saves, another loads: then both are equal.
    std::istringstream saved(Saved(Panel));
    EXPECT_TRUE(other.Document().LoadFromStream(saved));
    EXPECT_TRUE(Panel.Document().Equal(&other.Document()));
    std::istringstream changed(full.substr(0, 4095) + "x");
    EXPECT_TRUE(other.Document().LoadFromStream(changed));
    EXPECT_FALSE(Panel.Document().Equal(&other.Document()));

    // One byte more is refused, from a file unread; the data stays.
    const struct {
        const char* name;
        std::function<bool()> load;
        std::string box;
    } refusals[] = {
        {"a file",
         [&] { return Panel.Document().LoadFromFile(WriteData("big.mtx", DataScript(4097))); },
         "Sorry, only 4k available!"},
        {"a stream",
         [&] {
             std::istringstream in(DataScript(4097));
             return Panel.Document().LoadFromStream(in);
         },
         "Sorry, only 4k available!"},
        {"a missing file", [&] { return Panel.Document().LoadFromFile(Folder.File("none.mtx")); },
         "Cannot open file " + Folder.File("none.mtx") + "!"},
    };
    for (const auto& r : refusals) {
        Boxes.ClearShown();
        EXPECT_FALSE(r.load()) << r.name;
        ASSERT_EQ(Boxes.Shown().size(), 1u) << r.name;
        EXPECT_EQ(Boxes.Shown()[0].Text, r.box) << r.name;
        EXPECT_EQ(Boxes.Shown()[0].Caption, "Error") << r.name;
        EXPECT_EQ(Saved(Panel), full) << r.name;
    }
}

TEST_F(NetPanelDataTest, TheDataBecomesTheModelAndIsClearedAfterAsking) {
    Bind(knPRAP, {"VERSION = 1.1.1.0", "NETKIND = ZUVI-ZEZ"});
    const std::string file = WriteData("mixer.mtx", DataScript());
    // A name of a file that exists loads it; the bytes stay bytes.
    Panel.SetDataName(file);
    EXPECT_EQ(Panel.Document().InternalDataModel(), file);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 0);
    Panel.LoadInternalData();
    EXPECT_EQ(Panel.Document().GetInterfaceCount(TI_all, 0), 2);
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 2);

    // Clearing asks first: Cancel keeps everything.
    Boxes.Answer(mrCancel);
    Panel.SetDataName("");
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "You`re sure deleting internal Data-Model?");
    EXPECT_EQ(Boxes.Shown()[0].Kind, mtConfirmation);
    EXPECT_EQ(Panel.Document().InternalDataModel(), "");
    EXPECT_EQ(Saved(Panel), DataScript());
    EXPECT_EQ(Panel.Drawing().Transitions.Count(), 2);
    // OK empties the data, the model and the drawing.
    Panel.ClearInternalData();
    EXPECT_TRUE(Panel.Document().Empty());
    EXPECT_EQ(Interface.DataFieldGraph()->Count(), 0);
    EXPECT_EQ(Panel.Drawing().Transitions.Count() + Panel.Drawing().Places.Count(), 0);

    // A name of no file is kept and loads nothing.
    Panel.SetDataName(Folder.File("none.mtx"));
    EXPECT_EQ(Panel.Document().InternalDataModel(), Folder.File("none.mtx"));
    EXPECT_TRUE(Panel.Document().Empty());
}

}  // namespace
}  // namespace zelk
