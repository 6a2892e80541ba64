#pragma once

#include "lang/Array.h"
#include "lang/String.h"
#include "world/base/Handle.h"
#include "world/items/ItemType.h"
#include "world/levels/LevelLayout.h"

namespace Containers
{
class DataDictionary;
}

namespace zq
{

struct GameState;

// Captures the game state as a level layout and builds it back, edits layouts, and reads and writes
// them as level and solution files. Files come from other players too: reading refuses every file
// that would not fit the layout's fixed capacity or would break the world it is applied to.
class LevelLayoutUtils
{
public:
    // Layouts and the game state
    // Fills a newly constructed layout; objects beyond the layout's capacity are left out.
    static void Get(LevelLayout& layout, const GameState& state);
    // Loads the layout into a state whose world is empty; creates no bodies and no joints. False, with
    // the state unchanged, for a layout that the world cannot take (see IsValid).
    static bool Apply(GameState& state, const LevelLayout& layout);
    // Counts within capacity, item types 1 to 42, one item per handle slot, finite numbers, linked items
    // of item types, ties and snaps that both partners inside the layout record, goal handles within
    // their lists.
    static bool IsValid(const LevelLayout& layout);

    // Editing layouts
    // The linked item of a truck, radio controller, trapdoor, trapdoor lever or helicopter; 0 otherwise.
    static Handle GetRelatedItem(const LevelLayout& layout, Handle handle);
    static void StripItemsOfType(LevelLayout& out, const LevelLayout& in, ItemType::Enum type);
    // out is in without the item of drop; the result is out's item of find, or null.
    static LevelLayoutItem* StripItemHandle(LevelLayout& out, const LevelLayout& in, Handle drop,
                                            Handle find);
    // Frees every attachment, within each item's attachment count, whose partner is objectIndex.
    static void CleanAttachments(LevelLayout& layout, int objectIndex);

    // Level and solution files
    // A new dictionary owned by the caller, keys in the file's order.
    static Containers::DataDictionary* GetDictionary(const LevelLayout& layout);
    // True once the file has replaced the previous one; a failed write leaves the previous file.
    static bool SavePlist(const lang::String& path, const LevelLayout& layout);
    // Reads a level or solution file into a newly constructed layout and converts older formats. Texts
    // and goal handle lists are cut to their fields. False for a file that cannot be read, a newer
    // format, a count beyond its capacity, a missing required key, or a layout that IsValid refuses;
    // the layout may then hold some of the file's values and is to be discarded.
    static bool LoadPlist(const lang::String& path, LevelLayout& layout, int levelIndex, bool fromAssets);
    // The same for the bytes of a level file that came from elsewhere, so that they are known to load
    // before they are stored.
    static bool ReadPlist(const lang::Array<unsigned char>& fileBytes, LevelLayout& layout, int levelIndex);
    // Loads the level at the path name without extension, or its solution when there is one, into the
    // game state. False, with the game state unchanged, when the level file is refused; false after
    // the rebuild when the layout cannot be applied.
    static bool LoadLevel(GameState* state, const lang::String& pathName, int levelIndex, bool fromAssets);
};

} // namespace zq
