/*
 * Checks last-in, first-out order and that pop() on an empty stack leaves the size at 0.
 */
#include "lang/Stack.h"

#include <gtest/gtest.h>

TEST(Stack, GivesBackTheLastPushedFirst)
{
    lang::Stack<int> stack;
    stack.push(1);
    stack.push(2);
    EXPECT_EQ(2, stack.size());
    EXPECT_EQ(2, stack.top());
    stack.pop();
    EXPECT_EQ(1, stack.top());
    stack.pop();
    EXPECT_EQ(0, stack.size());
    stack.pop();
    EXPECT_EQ(0, stack.size());
}
