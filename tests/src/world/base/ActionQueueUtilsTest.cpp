/*
 * Checks that a new Action carries no leftover data and that ActionQueueUtils::Add fills a queue
 * of fixed size in order, ignoring what comes after it is full.
 */
#include "world/base/ActionQueueUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

void ExpectEmptyPayload(const Action& action)
{
    EXPECT_FLOAT_EQ(action.position.x, 0.0f);
    EXPECT_FLOAT_EQ(action.position.y, 0.0f);
    // The integer view is enough: a float whose bits are all zero is 0.0 as well.
    for (const Action::Word& word : action.words)
    {
        EXPECT_EQ(word.intValue, 0);
    }
}

TEST(Action, EveryConstructorClearsThePayload)
{
    const Action plain;
    EXPECT_EQ(plain.type, 0);
    EXPECT_EQ(plain.handle, 0u);
    ExpectEmptyPayload(plain);

    const Action typed(ActionType::GoalComplete);
    EXPECT_EQ(typed.type, ActionType::GoalComplete);
    EXPECT_EQ(typed.handle, 0u);
    ExpectEmptyPayload(typed);

    const Action forItem(ActionType::BreakItem, 0x14002000u);
    // The bare number pins the value of BreakItem, not only its name.
    EXPECT_EQ(forItem.type, 12);
    EXPECT_EQ(forItem.handle, 0x14002000u);
    ExpectEmptyPayload(forItem);
}

TEST(ActionQueueUtils, FullQueueDropsFurtherActionsAndKeepsTheOrder)
{
    ActionQueue queue;
    EXPECT_EQ(queue.count, 0);
    // One action more than fits, each numbered by its turn. The last one must vanish without
    // overwriting an earlier one.
    for (int i = 0; i < ActionQueue::MaxActions + 1; ++i)
    {
        Action action(ActionType::PlaySound);
        action.words[0].intValue = i;
        action.words[1].floatValue = 0.2f;
        ActionQueueUtils::Add(queue, action);
    }
    ASSERT_EQ(queue.count, ActionQueue::MaxActions);
    for (int i = 0; i < ActionQueue::MaxActions; ++i)
    {
        EXPECT_EQ(queue.actions[i].words[0].intValue, i);
        EXPECT_FLOAT_EQ(queue.actions[i].words[1].floatValue, 0.2f);
    }
}

} // namespace
} // namespace zq
