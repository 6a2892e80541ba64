/*
 * Collects files in an AssetTree and writes them to a temporary folder, checking that unchanged
 * files are left alone and that a path can be added once.
 */
#include "assetbuild/AssetTree.h"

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

    // The report alone could be wrong about the disk; an unchanged time shows that the file was
    // not written again.
    const auto stamp = std::filesystem::last_write_time(temp.file("Common/a.plist"));
    report = tree.write(temp.path());
    EXPECT_EQ(report.written, 0);
    EXPECT_EQ(report.unchanged, 2);
    EXPECT_EQ(std::filesystem::last_write_time(temp.file("Common/a.plist")), stamp);

    // The change is made on disk behind the tree's back, so write() has to compare with the file's
    // present bytes to notice it.
    temp.write("Common/a.plist", "other");
    report = tree.write(temp.path());
    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(test::TempDir::read(temp.file("Common/a.plist")), "first");
    EXPECT_FALSE(std::filesystem::exists(temp.file("Common/a.plist.tmp")));
}

TEST(AssetTree, RefusesTwoFilesUnderOnePath)
{
    AssetTree tree;
    tree.add("Common/a.plist", "x");
    EXPECT_EQ(buildErrorOf([&] { tree.add("Common/a.plist", "y"); }), "two sources make Common/a.plist");
}

} // namespace
