/*
 * Lets AESTables compute its lookup tables and then check them. CreateAESTables(true) fills the
 * tables, and CreateAESTables(false) compares them with what they should hold and returns false on
 * a difference, so filling has to come first.
 */
#include "lang/AESTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using lang::AESTables;

TEST(AESTables, CreatedTablesPassTheirCheck)
{
    const std::unique_ptr<AESTables> tables(new AESTables());
    ASSERT_TRUE(tables->CreateAESTables(true));
    EXPECT_TRUE(tables->CreateAESTables(false));
    // Entries the standard lists: the S-box of 0 and 0x53, the inverse of 0x53, the fourth round constant.
    EXPECT_EQ(0x63, tables->byte_sub[0]);
    EXPECT_EQ(0xED, tables->byte_sub[0x53]);
    // The two substitutions undo each other: 0x53 goes to 0xED and back.
    EXPECT_EQ(0x53, tables->inv_byte_sub[0xED]);
    EXPECT_EQ(0xCA, tables->gf2_8_inv[0x53]);
    EXPECT_EQ(0x08u, tables->Rcon[4]);
}

TEST(AESTables, CheckFindsADamagedEntryInEveryTable)
{
    // An XOR with a nonzero value changes any entry. The plain assignments of 1 work only because
    // those entries hold something else.
    const std::function<void(AESTables&)> damages[] = {
        [](AESTables& t) { t.gf2_8_inv[0] = 1; },     [](AESTables& t) { t.gf2_8_inv[200] ^= 1; },
        [](AESTables& t) { t.byte_sub[17] ^= 0x40; }, [](AESTables& t) { t.inv_byte_sub[255] ^= 1; },
        [](AESTables& t) { t.Rcon[0] = 1; },          [](AESTables& t) { t.Rcon[59] ^= 1; },
        [](AESTables& t) { t.T[2][9] ^= 1u << 31; },  [](AESTables& t) { t.T[7][128] ^= 1; },
        [](AESTables& t) { t.I[0][0] ^= 1; },         [](AESTables& t) { t.I[5][77] ^= 0x100; },
    };
    for (size_t i = 0; i < sizeof damages / sizeof damages[0]; ++i)
    {
        SCOPED_TRACE(i);
        // Fresh tables for each round, so that a failed check can come only from this round's
        // damage.
        const std::unique_ptr<AESTables> tables(new AESTables());
        ASSERT_TRUE(tables->CreateAESTables(true));
        damages[i](*tables);
        EXPECT_FALSE(tables->CreateAESTables(false));
    }
}

} // namespace
