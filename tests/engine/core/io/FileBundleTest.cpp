/*
 * Checks an index that maps file names to a bundle name, an offset and a size, filled either by
 * addFile or from a text asset. The parsing tests write the index into the fixture's asset folder,
 * let parseIndex read it through the host renderer, and compare the result as a map built by
 * entriesOf. Failure tests check both the exception message and what the index still holds
 * afterwards.
 */
#include "io/FileBundle.h"

#include "AssetHostFixture.h"
#include "io/DataCorruptedException.h"
#include "io/IOException.h"
#include "lang/Exception.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace
{

using FileBundleIndex = test::AssetHostFixture;

// Copies the index into a sorted map of standard types, so that comparisons do not depend on the
// bundle's iteration order.
std::map<std::string, std::tuple<std::string, int, int>> entriesOf(const io::FileBundle& bundle)
{
    std::map<std::string, std::tuple<std::string, int, int>> entries;
    for (io::FileBundle::Iterator it = bundle.begin(); it != bundle.end(); ++it)
    {
        entries[it.key().c_str()] = {it.value().bundle.c_str(), it.value().offset, it.value().size};
    }
    return entries;
}

TEST(FileBundle, LooksUpAddedFilesAndRefusesOthers)
{
    io::FileBundle bundle;
    EXPECT_FALSE(bundle.containsFile(lang::String("Data/a.pvr")));
    EXPECT_EQ(bundle.begin(), bundle.end());

    bundle.addFile(lang::String("Data/a.pvr"), lang::String("Data/one.bundle"), 0, 2048);
    // Adding the same name again replaces the whole entry, so the lookups below see the second
    // bundle, offset and size.
    bundle.addFile(lang::String("Data/a.pvr"), lang::String("Data/two.bundle"), 16, 32);
    EXPECT_TRUE(bundle.containsFile(lang::String("Data/a.pvr")));
    EXPECT_EQ("Data/two.bundle", std::string(bundle.getBundle(lang::String("Data/a.pvr")).c_str()));
    EXPECT_EQ(16, bundle.getOffset(lang::String("Data/a.pvr")));
    EXPECT_EQ(32, bundle.getSize(lang::String("Data/a.pvr")));

    // Lookups need the exact name as added: "a.pvr" does not find "Data/a.pvr". Each getter is
    // wrapped separately so that one throwing does not hide the others.
    const std::function<void()> lookups[] = {
        [&] { bundle.getBundle(lang::String("a.pvr")); },
        [&] { bundle.getOffset(lang::String("a.pvr")); },
        [&] { bundle.getSize(lang::String("a.pvr")); },
    };
    for (const auto& lookup : lookups)
    {
        try
        {
            lookup();
            ADD_FAILURE() << "found a file that is not in the index";
        }
        catch (const lang::Exception& error)
        {
            EXPECT_STREQ("File not found in bundle", error.getMessage().format().c_str());
        }
    }
}

TEST_F(FileBundleIndex, ParsesRecordsJoinedToBaseDirectory)
{
    // Commas and newlines both separate fields, and runs of them count as one, so the blank line
    // and the stray commas are skipped. Each record is four fields: bundle, file, offset and size.
    assets.write("Data/index.txt", "one.bundle,a.pvr,0,2048\n\n,two.bundle,,b.pvr,2048,100\n"
                                   "one.bundle,a.pvr,4096,7\nthree.bundle,c.pvr,x,12");
    io::FileBundle bundle;
    bundle.parseIndex(lang::String("Data/index.txt"), lang::String("Textures"));
    // The later a.pvr record replaces the first, and the offset "x" reads as 0. The base directory
    // is put before both the file and the bundle names, but not before the path of the index
    // itself.
    const std::map<std::string, std::tuple<std::string, int, int>> expected = {
        {"Textures/a.pvr", {"Textures/one.bundle", 4096, 7}},
        {"Textures/b.pvr", {"Textures/two.bundle", 2048, 100}},
        {"Textures/c.pvr", {"Textures/three.bundle", 0, 12}}};
    EXPECT_EQ(expected, entriesOf(bundle));
    EXPECT_FALSE(bundle.containsFile(lang::String("a.pvr")));
}

TEST_F(FileBundleIndex, ZeroByteEndsIndex)
{
    // The explicit length carries the text past its embedded zero: 20 + 1 + 20 = 41 bytes. The
    // second record is complete, so its absence shows that parsing stopped at the zero.
    assets.write("index.txt", std::string("one.bundle,a.pvr,0,8\0two.bundle,b.pvr,8,8", 41));
    io::FileBundle bundle;
    bundle.parseIndex(lang::String("index.txt"), lang::String(""));
    EXPECT_EQ(1u, entriesOf(bundle).size());
    EXPECT_TRUE(bundle.containsFile(lang::String("a.pvr")));
}

TEST_F(FileBundleIndex, MalformedIndexIsCorruptedAndKeepsEarlierRecords)
{
    struct Case
    {
        const char* text;
        size_t recordsKept;
    };
    // An index with no fields at all is refused, and so is one that ends partway through a record.
    // In the last case the first record is already stored when the second turns out to lack its
    // size, so one entry remains.
    const Case cases[] = {{"", 0},
                          {",\n,", 0},
                          {"one.bundle,a.pvr,0", 0},
                          {"one.bundle", 0},
                          {"one.bundle,a.pvr,0,8\ntwo.bundle,b.pvr,8", 1}};
    for (const Case& c : cases)
    {
        // Names the index text in any failure of this round.
        SCOPED_TRACE(c.text);
        assets.write("index.txt", c.text);
        io::FileBundle bundle;
        try
        {
            bundle.parseIndex(lang::String("index.txt"), lang::String("Data"));
            ADD_FAILURE() << "accepted";
        }
        catch (const io::DataCorruptedException& error)
        {
            EXPECT_EQ("FileBundle corrupted", messageOf(error));
        }
        EXPECT_EQ(c.recordsKept, entriesOf(bundle).size());
    }
}

TEST_F(FileBundleIndex, MissingIndexFailsToOpen)
{
    io::FileBundle bundle;
    try
    {
        bundle.parseIndex(lang::String("Data/none.txt"), lang::String("Data"));
        ADD_FAILURE() << "opened a missing index";
    }
    catch (const io::IOException& error)
    {
        // The message quotes the path as it was passed in, without the base directory.
        EXPECT_EQ("Failed to open Data/none.txt", messageOf(error));
    }
}

} // namespace
