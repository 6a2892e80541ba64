/*
 * An AssetTree collects paths and their bytes in memory, and write makes a folder on disk match
 * them: it writes what differs, leaves equal files alone and removes the rest. The tests read its
 * report of counts and then look at the disk. Refusals arrive as build errors, whose text
 * buildErrorOf returns for comparison.
 */
#include "asset-build/AssetTree.h"

#include "BuildErrorMessage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using assetbuild::AssetTree;
using assetbuildtest::buildErrorOf;

TEST(AssetTree, WritesOnlyTheFilesWhoseBytesChanged)
{
    const test::TempDir temp;
    AssetTree tree;
    tree.add("Common/a.plist", "first");
    tree.add("1024X768/XML/Fonts.xml", "second");
    AssetTree::WriteReport report = tree.write(temp.path());
    EXPECT_EQ(report.written, 2);
    EXPECT_EQ(test::TempDir::read(temp.file("1024X768/XML/Fonts.xml")), "second");

    // The counts could be right even if equal bytes were written again; an unchanged modification
    // time shows the file was left alone.
    const auto stamp = std::filesystem::last_write_time(temp.file("Common/a.plist"));
    report = tree.write(temp.path());
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(report.unchanged, 2);
    EXPECT_EQ(std::filesystem::last_write_time(temp.file("Common/a.plist")), stamp);

    // The new text is five bytes long like the old one, so only comparing the bytes on disk finds
    // the difference, not the size.
    temp.write("Common/a.plist", "other");
    report = tree.write(temp.path());
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(test::TempDir::read(temp.file("Common/a.plist")), "first");
    EXPECT_FALSE(std::filesystem::exists(temp.file("Common/a.plist.tmp")));
}

TEST(AssetTree, RemovesWhatTheTreeNoLongerHoldsAndNothingOutsideIt)
{
    const test::TempDir temp;
    const std::string outside = temp.write("outside.txt", "keep");
    temp.write("tree/Common/a.plist", "first");
    temp.write("tree/Sounds_low/Old.mp3", "old");
    temp.write("tree/Common/Gone/b.plist", "gone");
    // The link sits inside the tree but points out of it, so following it on removal would destroy
    // the outside file.
    std::filesystem::create_symlink(outside, temp.file("tree/Common/link.txt"));
    AssetTree tree;
    tree.add("Common/a.plist", "first");
    const AssetTree::WriteReport report = tree.write(temp.file("tree"));
    EXPECT_EQ(report.unchanged, 1);
    // Old.mp3, b.plist and the link are counted. The two folders they leave empty are removed as
    // well but not counted.
    EXPECT_EQ(report.removed, 3);
    EXPECT_FALSE(std::filesystem::exists(temp.file("tree/Sounds_low")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("tree/Common/Gone")));
    EXPECT_FALSE(std::filesystem::exists(temp.file("tree/Common/link.txt")));
    EXPECT_EQ(test::TempDir::read(outside), "keep");
    EXPECT_EQ(test::TempDir::read(temp.file("tree/Common/a.plist")), "first");
}

TEST(AssetTree, RefusesToFillAFolderThatIsNoAssetTree)
{
    const test::TempDir temp;
    temp.write("notes.txt", "mine");
    AssetTree tree;
    tree.add("Common/a.plist", "x");
    EXPECT_EQ(buildErrorOf([&] { tree.write(temp.path()); }),
              temp.path() +
                  " is not an asset tree (it holds files but no Common folder); give a new or empty folder");
    EXPECT_EQ(test::TempDir::read(temp.file("notes.txt")), "mine");
    // The refusal leaves the tree usable, and a folder that does not exist yet is created.
    EXPECT_EQ(tree.write(temp.file("new")).written, 1);
}

TEST(AssetTree, RefusesTwoFilesUnderOnePath)
{
    AssetTree tree;
    tree.add("Common/a.plist", "x");
    // The clash is reported on adding, before anything is written, and names the shared path.
    EXPECT_EQ(buildErrorOf([&] { tree.add("Common/a.plist", "y"); }), "two sources make Common/a.plist");
}

} // namespace
