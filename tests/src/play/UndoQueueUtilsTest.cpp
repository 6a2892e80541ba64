/*
 * Checks how the undo queue moves its two indices, last and position, when snapshots are added,
 * undone and reset; -1 in both means empty.
 */
#include "play/UndoQueueUtils.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

// Snapshots told apart by their level index.
LevelLayout Marked(int mark)
{
    LevelLayout layout;
    layout.levelIndex = mark;
    return layout;
}

// 32 snapshots fit. Adding marks 0 to 32 pushes out mark 0 and moves the rest down one place, so
// slot 0 holds 1 and slot 31 holds 32.
TEST(UndoQueueUtils, The33rdSnapshotDropsTheOldest)
{
    const std::unique_ptr<UndoQueue> queue = std::make_unique<UndoQueue>();
    EXPECT_EQ(queue->last, -1);
    EXPECT_EQ(queue->position, -1);
    for (int i = 0; i < 33; ++i)
    {
        UndoQueueUtils::Add(*queue, Marked(i));
    }
    EXPECT_EQ(queue->last, 31);
    EXPECT_EQ(queue->position, 31);
    EXPECT_EQ(queue->snapshots[0].levelIndex, 1);
    EXPECT_EQ(queue->snapshots[31].levelIndex, 32);
}

TEST(UndoQueueUtils, AnAddAfterAnUndoDropsTheRedoHistory)
{
    const std::unique_ptr<UndoQueue> queue = std::make_unique<UndoQueue>();
    for (int i = 0; i < 3; ++i)
    {
        UndoQueueUtils::Add(*queue, Marked(i));
    }
    // Stands for two undos: the next add goes to slot 1 and cuts off slot 2.
    queue->position = 0;
    UndoQueueUtils::Add(*queue, Marked(7));
    EXPECT_EQ(queue->last, 1);
    EXPECT_EQ(queue->position, 1);
    EXPECT_EQ(queue->snapshots[1].levelIndex, 7);
    UndoQueueUtils::Reset(*queue);
    EXPECT_EQ(queue->last, -1);
    EXPECT_EQ(queue->position, -1);
}

} // namespace
} // namespace zq
