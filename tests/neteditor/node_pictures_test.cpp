// Node pictures: the bytes of a bitmap file of at most 4096 bytes, loaded
// from a file or a stream, compared, and answered to the nodes by field type.

#include "neteditor/surface/node_pictures.h"

#include "neteditor/bitmap_bytes.h"
#include "neteditor/net_panel.h"
#include "projectdb/temp_folder.h"
#include "shared/interaction/scripted_user_interaction.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zelk {
namespace {

// Loads pictures made by BitmapBytes through files in a temporary folder or through string
// streams, and reads back what was kept. A load either replaces the picture or answers false with
// a message box and leaves the old picture in place, which is why one loaded image serves for
// several refused loads. TImageItem joins such an image to its path and field type, and TImages
// lists the items among which the panel searches. Boxes records the messages, so it is cleared
// wherever an earlier one could be taken for a new one.
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps line-end bytes from being translated. The stream is a temporary and closes
    // at the end of the statement, so the file is complete before anyone loads it.
    std::ofstream(path, std::ios::binary) << Text(bytes);
}

class NodePicturesTest : public ::testing::Test {
protected:
    TScriptedUserInteraction Boxes;
    test::TTempFolder Folder;
};

TEST_F(NodePicturesTest, FilesUpTo4kAreTakenLargerOnesRefusedUnread) {
    TPetriImage image;
    EXPECT_TRUE(image.Empty());
    // An empty image reports a width of 64; a loaded one reports its own, 5 by 3 below.
    EXPECT_EQ(image.Width(), 64);
    // The last argument sets the total size, so this small picture fills the limit exactly. The
    // one further down has 4097 bytes, a single byte too many.
    const std::vector<std::uint8_t> full = BitmapBytes(5, 3, 0x00ff00, 0xff0000, 4096);
    ASSERT_EQ(full.size(), 4096u);
    WriteFile(Folder.File("tank.bmp"), full);
    EXPECT_TRUE(image.LoadFromFile(Folder.File("tank.bmp")));
    EXPECT_EQ(image.Picture().Data, full);
    EXPECT_EQ(image.ImageName(), "tank.bmp");
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_TRUE(Boxes.Shown().empty());

    std::vector<std::uint8_t> over = BitmapBytes(2, 2, 0, 0, 4097);
    WriteFile(Folder.File("pump.bmp"), over);
    EXPECT_FALSE(image.LoadFromFile(Folder.File("pump.bmp")));
    ASSERT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(Boxes.Shown()[0].Text, "Sorry, only 4k available!");
    EXPECT_EQ(Boxes.Shown()[0].Caption, "Error");
    EXPECT_EQ(image.Picture().Data, full);
    EXPECT_EQ(image.ImageName(), "tank.bmp");

    // The same limit holds for a stream.
    std::istringstream stream(Text(over));
    EXPECT_FALSE(image.LoadFromStream(stream));
    EXPECT_EQ(Boxes.LastText(), "Sorry, only 4k available!");
    EXPECT_EQ(image.Picture().Data, full);

    // Saved and loaded again, the bytes are the same.
    std::ostringstream saved;
    image.SaveToStream(saved);
    EXPECT_EQ(saved.str(), Text(full));
    std::ostringstream none;
    // An empty image writes nothing at all, not even a header.
    TPetriImage().SaveToStream(none);
    EXPECT_TRUE(none.str().empty());
}

TEST_F(NodePicturesTest, BytesThatAreNoBitmapFileAreRefused) {
    const std::vector<std::uint8_t> good = BitmapBytes(4, 4, 0x00ff00, 0xff0000);
    // The header stays as it was, but the last 8 bytes of pixel data are gone.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 8);
    std::vector<std::uint8_t> noDepth = good;
    // Offset 28 of a bitmap file holds the bits per pixel, and the format has no depth of 7.
    noDepth[28] = 7;
    std::vector<std::uint8_t> huge = good;
    // The width starts at offset 18 with its low byte first, so two bytes of 0xff make 65535.
    huge[18] = 0xff;
    huge[19] = 0xff;  // 65535 pixels a row in a file of 100 bytes
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {'n', 'o'}, std::vector<std::uint8_t>(200, 'x'), cut, noDepth, huge};
    TPetriImage image;
    // A valid picture goes in first, so that each refused load has something it could wrongly
    // destroy.
    std::istringstream first(Text(good));
    ASSERT_TRUE(image.LoadFromStream(first));
    for (std::size_t i = 0; i < bad.size(); ++i) {
        Boxes.ClearShown();
        std::istringstream stream(Text(bad[i]));
        EXPECT_FALSE(image.LoadFromStream(stream)) << i;
        EXPECT_EQ(Boxes.LastText(), "The picture is no bitmap file!") << i;
        EXPECT_EQ(image.Picture().Data, good) << i;
    }
    Boxes.ClearShown();
    // A missing file is reported with a box as well; its wording is not fixed here.
    EXPECT_FALSE(image.LoadFromFile(Folder.File("missing.bmp")));
    EXPECT_EQ(Boxes.Shown().size(), 1u);
    EXPECT_EQ(image.Picture().Data, good);
}

TEST_F(NodePicturesTest, EqualComparesTheBytes) {
    const auto loaded = [](const std::vector<std::uint8_t>& bytes) {
        TPetriImage image;
        std::istringstream stream(Text(bytes));
        // The result is not checked here, but failed loads would leave the images empty and thus
        // equal, which the row comparing a with other would show.
        image.LoadFromStream(stream);
        return image;
    };
    const TPetriImage a = loaded(BitmapBytes(3, 3, 0x123456, 0));
    const TPetriImage same = loaded(BitmapBytes(3, 3, 0x123456, 0));
    const TPetriImage other = loaded(BitmapBytes(3, 3, 0x654321, 0));
    const TPetriImage empty, alsoEmpty;
    // Null counts as an empty picture: it equals an empty image and differs from a loaded one.
    const struct {
        const TPetriImage* left;
        const TPetriImage* right;
        bool equal;
    } cases[] = {{&a, &same, true},         {&a, &other, false},   {&empty, &alsoEmpty, true},
                 {&empty, &a, false},       {&a, &empty, false},   {&empty, nullptr, true},
                 {&a, nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.left->Equal(c.right), c.equal) << (c.left - &a) << " " << (c.right - &a);
}

TEST_F(NodePicturesTest, TheCommandLineNamesTheFileAndItsDataName) {
    WriteFile(Folder.File("valve.bmp"), BitmapBytes(6, 2, 0, 0));
    TImageItem item;
    EXPECT_EQ(item.Width, 64);
    // Setting the path loads the file at once, and the item takes its size from the picture: 64
    // becomes 6.
    item.SetCommandLine(Folder.File("valve.bmp"));
    EXPECT_FALSE(item.Image().Empty());
    EXPECT_EQ(item.ImageName(), "valve.bmp");
    EXPECT_EQ(item.Width, 6);
    EXPECT_EQ(item.Height, 2);
    EXPECT_EQ(item.Image().GetImageDataName(), "valve");

    // A path that names no file is only kept.
    TImageItem copy;
    copy.Left = 3;
    copy.SetKindOf(ft_Condition);
    copy.SetCommandLine(Folder.File("gone.bmp"));
    EXPECT_TRUE(copy.Image().Empty());
    EXPECT_EQ(copy.CommandLine(), Folder.File("gone.bmp"));
    // Assign takes over every field checked below, defaults included: Left goes from 3 back to 0
    // and the field type back to unspecified.
    copy.Assign(item);
    EXPECT_EQ(copy.ImageName(), "valve.bmp");
    EXPECT_EQ(copy.KindOf(), ft_not_specified);
    EXPECT_EQ(copy.Left, 0);
    EXPECT_FALSE(copy.Image().Empty());

    TPetriImage names;
    // The name is cut from the path text alone, so none of these files need exist. Both kinds of
    // slash end the folder part, and only the last extension is dropped.
    for (const auto& [path, name] : std::vector<std::pair<std::string, std::string>>{
             {"C:\\Bilder\\tank.bmp", "tank"}, {"/pics/tank", "tank"}, {"", ""},
             {"a.b.bmp", "a.b"}}) {
        names.SetCommandLine(path);
        EXPECT_EQ(names.GetImageDataName(), name) << path;
    }
}

TEST_F(NodePicturesTest, ThePanelAnswersWithTheFirstItemOfTheFieldType) {
    TNetPanel panel;
    TImages images;
    images.add().SetKindOf(ft_Operation);
    std::istringstream stream(Text(BitmapBytes(2, 2, 0, 0)));
    // This reference is used after another add(), so TImages must keep its items in place while it
    // grows.
    TImageItem& condition = images.add();
    condition.SetKindOf(ft_Condition);
    ASSERT_TRUE(condition.Image().LoadFromStream(stream));
    images.add().SetKindOf(ft_Condition);
    EXPECT_EQ(panel.GetPicture(ft_Condition), nullptr);
    panel.SetNetImages(&images);
    // The addresses are compared: the panel answers with the item's own picture and not with a
    // copy.
    EXPECT_EQ(panel.GetPicture(ft_Condition), &condition.Image().Picture());
    EXPECT_EQ(panel.PictureEvent()(ft_Condition), &condition.Image().Picture());
    // An empty first item of its kind has nothing to show.
    EXPECT_EQ(panel.GetPicture(ft_Operation), nullptr);
    EXPECT_EQ(panel.GetPicture(ft_start), nullptr);
    // Three items were added, so index 3 is one past the end and answers null.
    EXPECT_EQ(images.GetItem(3), nullptr);
    // The images are declared after the panel and destroyed before it, so the panel lets go of
    // them here.
    panel.SetNetImages(nullptr);
    EXPECT_EQ(panel.GetPicture(ft_Condition), nullptr);
}

}  // namespace
}  // namespace zelk
