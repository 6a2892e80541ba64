/*
 * Checks how pf::DeviceID turns the host's UTF-16 answers into a C string for the hash and a byte
 * array for the id. Answers are set on the host through the fixture, and the host log shows which
 * calls arrived.
 */
#include "pf/DeviceID.h"

#include "support/ActivityFixture.h"
#include "support/HostLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using DeviceIDTest = test::ActivityFixture;

struct HashCase
{
    const char* name;
    std::u16string hash;
    std::string text;
};

TEST_F(DeviceIDTest, TheHashKeepsTheLowByteOfEachUnitUpTo127)
{
    const std::u16string sha1 = u"3f786850e387550fdab836ed7e6dc881de23001b";
    std::u16string longHash;
    for (int i = 0; i < 200; ++i)
        longHash += static_cast<char16_t>(u'a' + i % 26);
    // U+0141 narrows to 0x41, which is 'A', while U+0100 narrows to 0 and so ends the C string
    // after "ab". The 200-unit text is cut to its first 127.
    const HashCase cases[] = {
        {"hex text", sha1, "3f786850e387550fdab836ed7e6dc881de23001b"},
        {"a unit with a zero low byte ends it", u"ab\u0100c", "ab"},
        {"other units narrowed", u"a\u0141b", "aAb"},
        {"200 units", longHash, std::string(longHash.begin(), longHash.begin() + 127)},
        {"empty", u"", ""},
    };
    const pf::DeviceID id;
    for (const HashCase& c : cases)
    {
        setAnswer("uniqueIdHash", c.hash);
        EXPECT_EQ(std::string(id.getDeviceIDHash().c_str()), c.text) << c.name;
    }
    // One host call for each of the five cases: the hash is asked for anew, not cached.
    EXPECT_EQ(test::hostLog("getUniqueIdHash").size(), 5u);
}

TEST_F(DeviceIDTest, TheIdIsOneByteForEveryUnit)
{
    const pf::DeviceID id;
    setAnswer("uniqueId", u"");
    EXPECT_EQ(id.getDeviceID().size(), 0);
    // Unlike in the hash, a zero low byte is kept here, because the array carries its own size:
    // four units give four bytes.
    setAnswer("uniqueId", u"A\u0100\u0141z");
    const lang::Array<unsigned char> bytes = id.getDeviceID();
    EXPECT_EQ(std::vector<unsigned char>(bytes.data(), bytes.data() + bytes.size()),
              (std::vector<unsigned char>{'A', 0, 0x41, 'z'}));
    EXPECT_EQ(test::hostLog(), (std::vector<std::string>{"getUniqueId", "getUniqueId"}));
}

TEST_F(DeviceIDTest, LeavesNoLocalReferenceBehind)
{
    const pf::DeviceID id;
    // A JNI local reference lasts until it is deleted or its native frame ends, so one left behind
    // per call would pile up.
    for (int i = 0; i < 40; ++i)
    {
        id.getDeviceIDHash();
        id.getDeviceID();
    }
}

} // namespace
