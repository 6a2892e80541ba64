/*
 * Builds the scripts of the tutorial hand for the first levels. A script is an array of steps run
 * in order, each ending itself through endStep; the small helpers append steps, and the larger
 * functions combine them into a tap, a fetch of all items, or a fetch followed by a turn. The
 * level functions supply targets in metres and wrap the script in a TutorialState. Slot positions
 * and item counts are read from the toolbox while the script is built, so the toolbox must be
 * filled beforehand, and later changes to it do not reach the script.
 */
#include "play/tutorial/TutorialScripts.h"

#include "play/toolbox/ToolboxUtils.h"
#include "play/tutorial/CircularPath.h"
#include "play/tutorial/Fadestate.h"
#include "play/tutorial/LinearPath.h"
#include "play/tutorial/Movestate.h"
#include "play/tutorial/Setdragitemstate.h"
#include "play/tutorial/Setimagestate.h"
#include "play/tutorial/Setorientationitemstate.h"
#include "play/tutorial/Setposstate.h"
#include "play/tutorial/TutorialScreen.h"
#include "play/tutorial/Waitstate.h"
#include "shell/GameParams.h"
#include "world/base/Field.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace zq
{
namespace
{

// Metres per second of every straight move.
constexpr float HandSpeed = 1.0f;

typedef lang::Array<TutorialHandState*> Script;

void Move(Script& script, const Vec2& from, const Vec2& to)
{
    // The Movestate takes over the path and deletes it. At this speed a move of 0.5 metres lasts
    // half a second.
    script.add(new Movestate(new LinearPath(HandSpeed, from, to)));
}

void Wait(Script& script, float seconds)
{
    script.add(new Waitstate(seconds));
}

void Image(Script& script, int32_t image)
{
    script.add(new Setimagestate(image));
}

// From where the hand is to the item's toolbox slot, a tap, and the item dragged to its target and let go.
void Carry(Script& script, const Vec2& from, const Vec2& slot, const Vec2& target, int item,
           ItemType::Enum type)
{
    Move(script, from, slot);
    Wait(script, 1.0f);
    // Image and drag steps finish in the update that applies them, so the waits around them are
    // what makes each stage visible.
    Image(script, Hand::ImageTap);
    Wait(script, 1.0f);
    script.add(new Setdragitemstate(item, type));
    Wait(script, 1.0f);
    Move(script, slot, target);
    Wait(script, 1.0f);
    Image(script, Hand::ImagePoint);
    Wait(script, 1.0f);
    // The default index of -1 makes the hand let go of the item.
    script.add(new Setdragitemstate());
    Wait(script, 1.0f);
}

Vec2 HandStart(bool raised)
{
    return {0.75f * Field::Width, raised ? 0.75f * Field::Height : 0.0f};
}

// The fetch script to the shelves' and the books' targets, each list in the order its items are carried.
TutorialState FetchAll(GameState& game, std::initializer_list<Vec2> shelves,
                       std::initializer_list<Vec2> books)
{
    lang::Stack<Vec2> shelfTargets;
    lang::Stack<Vec2> bookTargets;
    // Pushed last to first, because a stack gives back its latest entry first: for targets A, B
    // the pushes are B, A, and the first item carried goes to A.
    for (auto it = std::rbegin(shelves); it != std::rend(shelves); ++it)
    {
        shelfTargets.push(*it);
    }
    for (auto it = std::rbegin(books); it != std::rend(books); ++it)
    {
        bookTargets.push(*it);
    }
    TutorialTargets targets;
    // Only the address of a local stack is stored. That holds because the script is built
    // completely, with the targets copied into its steps, before this function returns.
    targets.put(ItemType::Shelf, &shelfTargets);
    targets.put(ItemType::Book, &bookTargets);
    TutorialState tutorial;
    tutorial.states = fetch_all_items_tutorial(HandStart(false), targets, game);
    tutorial.handSlotCount = ToolboxUtils::GetItemCount(game.world.toolbox);
    return tutorial;
}

} // namespace

bool tutorial_should_run(const GameState& game)
{
    // Level index 0 passes even with an empty toolbox; other levels need at least one item for the
    // hand to fetch.
    return game.location.index == 0 &&
           (ToolboxUtils::GetItemCount(game.world.toolbox) > 0 || game.levelInfo.levelIndex == 0);
}

// Back through the renderer's scale of the screen, its letter-box frame, the start of its viewport and the
// floor band, so that the hand drawn over a point of the field meets what the world draws there.
Vec2 screenToWorld(const Vec2& p)
{
    // Scaling comes first because the frame width, viewport offset and floor height are in the
    // renderer's units, not in native pixels.
    const float units = GameParams::WorldScaleWithFloor;
    return {(p.x * units - GameParams::LetterBoxFrameWidth) * Field::MetresPerPixel,
            (p.y * units + GameParams::LetterBoxViewportYOffset - GameParams::FloorHeightInPixels) *
                Field::MetresPerPixel};
}

Vec2 toolboxIdxToWorld(int slot, const WorldState& world)
{
    const Vec2 centre = ToolboxUtils::GetCenterForSlot(world.toolbox, slot);
    // A slot centre left of the toolbox's position is moved onto it: a relative x of -60 becomes
    // 0, so the hand points at the button itself.
    return screenToWorld(
        {std::max(centre.x, 0.0f) + world.toolbox.positionX, centre.y + world.toolbox.positionY});
}

lang::Array<TutorialHandState*> click_position_tutorial(Vec2 start, Vec2 target, GameState&)
{
    Script script;
    script.add(new Setposstate(start));
    Image(script, Hand::ImagePoint);
    Wait(script, 1.0f);
    script.add(new Fadestate(1.0f, 0.0f, 1.0f));
    Wait(script, 1.0f);
    // The start must equal the point given to Setposstate, or the hand would jump when the move
    // begins.
    Move(script, start, target);
    Wait(script, 1.0f);
    Image(script, Hand::ImageTap);
    Wait(script, 1.0f);
    Image(script, Hand::ImagePoint);
    Wait(script, 1.0f);
    script.add(new Fadestate(1.0f, 1.0f, 0.0f));
    return script;
}

lang::Array<TutorialHandState*> fetch_all_items_tutorial(Vec2 start, TutorialTargets targets, GameState& game)
{
    const Toolbox& toolbox = game.world.toolbox;
    Script script;
    script.add(new Setposstate(start));
    const int itemCount = ToolboxUtils::GetItemCount(toolbox);
    // Before the fade-in, each item index gets one drag step with type 0. The carries below count
    // through the same indexes with j.
    for (int k = 0; k < itemCount; ++k)
    {
        script.add(new Setdragitemstate(k, static_cast<ItemType::Enum>(0)));
    }
    script.add(new Fadestate(1.0f, 0.0f, 1.0f));
    Wait(script, 1.0f);
    // Tracks where the previous carry left the hand, so that the next one continues from there.
    Vec2 cur = start;
    int j = 0;
    for (int s = 0; s < toolbox.slotCount; ++s)
    {
        const ItemType::Enum type = toolbox.slots[s].type;
        const Vec2 p = toolboxIdxToWorld(s, game.world);
        // One carry for each item and not for each slot: a slot with count 2 is visited twice,
        // with two item indexes and two targets.
        for (int c = 0; c < toolbox.slots[s].count; ++c)
        {
            // Stays the target when the type has no stack or its stack has run out.
            Vec2 target = {0.0f, 0.0f};
            if (targets.containsKey(type))
            {
                lang::Stack<Vec2>* const stack = targets.get(type);
                if (stack != nullptr && stack->size() > 0)
                {
                    target = stack->top();
                    // Uses the target up. The stack belongs to the caller, so a second script
                    // needs freshly filled stacks.
                    stack->pop();
                }
            }
            Carry(script, cur, p, target, j, type);
            cur = target;
            ++j;
        }
    }
    script.add(new Fadestate(1.0f, 1.0f, 0.0f));
    Wait(script, 5.0f);
    return script;
}

lang::Array<TutorialHandState*> fetch_item_rotate_tutorial(Vec2 start, const Vec2& position, float sweep,
                                                           GameState& game)
{
    const Vec2 p0 = toolboxIdxToWorld(0, game.world);
    // The item is taken from slot 0 without a check, so the toolbox must hold at least one slot.
    const ItemType::Enum t0 = game.world.toolbox.slots[0].type;
    // The offset of 0.4 equals the radius of the arc below, whose start angle is 0, so the turn
    // begins exactly where this move ends. Changing one means changing the other.
    const Vec2 handle = {position.x + 0.4f, position.y};
    Script script;
    script.add(new Setposstate(start));
    script.add(new Setdragitemstate(0, static_cast<ItemType::Enum>(0)));
    script.add(new Fadestate(1.0f, 0.0f, 1.0f));
    Wait(script, 1.0f);
    Carry(script, start, p0, position, 0, t0);
    Move(script, position, handle);
    Wait(script, 1.0f);
    script.add(new Setorientationitemstate(0, t0));
    Wait(script, 1.0f);
    Image(script, Hand::ImageTap);
    Wait(script, 0.5f);
    // For position (0.48, 1.37) and a sweep of -0.5425 the hand goes from (0.88, 1.37) to about
    // (0.82, 1.16).
    script.add(new Movestate(new CircularPath(1.0f, position, 0.4f, 0.0f, sweep)));
    Wait(script, 0.5f);
    Image(script, Hand::ImagePoint);
    script.add(new Setorientationitemstate());
    Wait(script, 1.0f);
    script.add(new Fadestate(1.0f, 1.0f, 0.0f));
    return script;
}

TutorialState tutorial_chap0_level0(GameState& game)
{
    TutorialState tutorial;
    // The hand taps the play button; without the in-game screen (tools, tests) there is nothing to show.
    const TutorialScreen* const screen = TutorialScreen::Find();
    Vec2 button;
    if (screen == nullptr || !screen->FindPlayButtonCentre(button))
    {
        // The state returned here has been given no steps.
        return tutorial;
    }
    tutorial.states = click_position_tutorial(HandStart(true), screenToWorld(button), game);
    return tutorial;
}

TutorialState tutorial_chap0_level1(GameState& game)
{
    return FetchAll(game, {{0.943f, 0.754f}}, {});
}

TutorialState tutorial_chap0_level2(GameState& game)
{
    return FetchAll(game, {{1.63f, 0.29f}}, {});
}

TutorialState tutorial_chap0_level3(GameState& game)
{
    // The first shelf carried goes to the first point and the second to the other; the order
    // matters, as FetchAll preserves it.
    return FetchAll(game, {{1.329f, 0.335f}, {1.149f, 1.077f}}, {});
}

TutorialState tutorial_chap0_level4(GameState& game)
{
    // Shelf and book have separate lists, so the order of their slots in the toolbox does not
    // affect which target each gets.
    return FetchAll(game, {{0.93f, 0.871f}}, {{2.41f, 1.32f}});
}

TutorialState tutorial_chap0_level5(GameState& game)
{
    return FetchAll(game, {{1.6f, 1.25f}}, {});
}

TutorialState tutorial_chap0_level6(GameState& game)
{
    const float sweep = -0.5425f;
    const Vec2 position = {0.48f, 1.37f};
    TutorialState tutorial;
    tutorial.states = fetch_item_rotate_tutorial(HandStart(false), position, sweep, game);
    // The script carries a single item, with index 0, so the count is fixed here and not taken
    // from the toolbox as in FetchAll.
    tutorial.handSlotCount = 1;
    return tutorial;
}

} // namespace zq
