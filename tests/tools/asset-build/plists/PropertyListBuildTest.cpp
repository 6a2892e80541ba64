/*
 * Checks how a source path maps to its path in the built tree: .xml becomes .plist, except inside
 * a folder named XML, and a _solution file maps to an empty path.
 */
#include "asset-build/plists/PropertyListBuild.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::PropertyListBuild;

TEST(PropertyListBuild, NamesEachSourceAsTheGameReadsIt)
{
    // Common/XMLish shows that the folder must be named exactly XML, not merely start with it.
    const struct
    {
        const char* source;
        const char* tree;
    } cases[] = {
        {"Common/Game/GameItems.plist", "Common/Game/GameItems.plist"},
        {"Levels/00_Classroom/0_Location.xml", "Levels/00_Classroom/0_Location.plist"},
        {"Levels/00_Classroom/classroom_bridge.xml", "Levels/00_Classroom/classroom_bridge.plist"},
        {"Levels/00_Classroom/classroom_bridge_solution.xml", ""},
        {"Common/XML/GameScene.xml", "Common/XML/GameScene.xml"},
        {"XML/Dialogs.xml", "XML/Dialogs.xml"},
        {"Common/XMLish/a.xml", "Common/XMLish/a.plist"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PropertyListBuild::treePath(c.source), c.tree) << c.source;
    }
}

} // namespace
